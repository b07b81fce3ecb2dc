// The one door of the photo-library picker family to the phone's library: albums and their
// items, pictures at a width, thumbnails, full-size pictures, video files and album covers,
// sizes, copies of picked pictures named by their MD5, the export of a picked video, and the
// texts, toast, loading animation and folder helpers the picker screens share.
//
// Results arrive through blocks on the main queue; an empty block is not called. Pictures
// are decoded off the main queue. Copies and exports end exactly once, with their results or
// an error, never leaving a half-written file under a final name.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/media/library/TDXPhotoModel.h"
#include "platform/dispatch/queue.h"

namespace pf {
class UIImage;
class UIImageView;
class UILabel;
class UIView;
}  // namespace pf

class TDXPhotoPickerManager {
public:
    using ImageBlock = std::function<void(std::shared_ptr<pf::UIImage> image, bool isDegraded)>;
    using AlbumsBlock = std::function<void(std::vector<std::shared_ptr<TDXAlbumModel>>)>;
    using ModelsBlock = std::function<void(std::vector<std::shared_ptr<TDXPhotoModel>>)>;
    // Picked copies in the order asked, without the ones that could not be written.
    using InfosBlock = std::function<void(std::vector<std::shared_ptr<TDXDataPhotoInfo>>)>;
    // The exported video, or null when the export failed.
    using InfoBlock = std::function<void(std::shared_ptr<TDXDataPhotoInfo>)>;

    // Shown when a picked picture's data is not on the phone, or a copy cannot be written.
    static constexpr const char* kNotLocalText = "图片未从iCloud同步";
    static constexpr const char* kWriteFailedText = "写入失败";
    static constexpr const char* kExportFailedText = "视频导出失败";
    // The grid's width in points of a picture asked for a copy's thumbnail and album covers.
    static constexpr double kThumbWidth = 160;
    static constexpr double kCoverWidth = 80;

    static TDXPhotoPickerManager& shareManager();
    // The library read; the user's library unless a test sets its own.
    void setPhotoLibrary(std::shared_ptr<pf::PHPhotoLibrary> library);
    pf::PHPhotoLibrary& library() const;

    bool sortAscendingByModificationDate = false;
    // Points to pixels: 2, or 1.5 on screens wider than 700 points (read when first made).
    double scaleFactor() const { return scale_; }

    bool authorizationStatusAuthorized() const;

    // Albums that hold items of the wanted kind, camera roll first; no call when there are none.
    void getAllAlbums(bool pickVideo, AlbumsBlock block);
    // The camera roll, else the first album; no call when there is none.
    void getDefalutAlbum(bool pickVideo, std::function<void(std::shared_ptr<TDXAlbumModel>)> block);
    // The album's items as records, newest first when sorted ascending.
    void getAssetsFromResult(const TDXAssetResult& result, bool pickVideo, ModelsBlock block);

    std::shared_ptr<TDXAlbumModel> modelWithResult(TDXAssetResult result, const std::string& title);
    static std::string getNewAlbumName(const std::string& title);

    // Picture requests return their number (0 when nothing will come).
    int32_t getPhotoWithAsset(const TDXAsset& asset, double photoWidth, ImageBlock block);
    int32_t getPhotoWithAsset(const TDXAsset& asset, ImageBlock block);  // full screen width
    void getThumbWithAsset(const TDXAsset& asset, double photoWidth, ImageBlock block);
    void getOriginalPhotoWithAsset(const TDXAsset& asset,
                                   std::function<void(std::shared_ptr<pf::UIImage>)> block);
    // The playable file of a video item.
    void getVideoWithAsset(const TDXAsset& asset, std::function<void(std::string path)> block);
    void getPostImageWithAlbumModel(const std::shared_ptr<TDXAlbumModel>& album,
                                    std::function<void(std::shared_ptr<pf::UIImage>)> block);
    void isAssetExistinLocal(const TDXAsset& asset, std::function<void(bool)> block);
    void getAssetLength(const std::shared_ptr<TDXPhotoModel>& model,
                        std::function<void(std::shared_ptr<TDXPhotoModel>)> block);
    static uint64_t getAssetType(const TDXAsset& asset);
    // The pixel size a picture of `photoWidth` points is asked at: very long or tall pictures
    // at half their size, others at the width times the scale factor.
    pf::CGSize targetSize(const pf::PHAsset& asset, double photoWidth) const;

    static std::string getBytesFromDataLength(int64_t n);
    static std::string getNewTimeFromDurationSecond(int64_t s);

    // Copies the items' own bytes into `folder` under their MD5, one write at a time. A copy
    // that cannot be made is left out of the result and the user is told once.
    void putImageInFolder(const std::string& folder,
                          const std::vector<std::shared_ptr<TDXPhotoModel>>& array,
                          InfosBlock complete);
    // Writes `data` to `path` through a temporary file on `queue` (one write at a time on it);
    // `complete` gets the outcome on the main queue.
    static void writeFileAsync(const std::string& path, const pf::QueuePtr& queue,
                               std::shared_ptr<const std::string> data,
                               std::function<void(bool)> complete);
    // Exports a picked video to "<folder>/<md5>.mp4" at 640x480; `block` is called once.
    void getVideoOutputPathWithAsset(const TDXAsset& asset, const std::string& savePath,
                                     InfoBlock block);
    void startExportVideoWithVideoAsset(const std::string& videoPath, const TDXAsset& asset,
                                        const std::string& savePath, InfoBlock block);

    static std::vector<uint8_t> getImageData(const std::shared_ptr<pf::UIImage>& image);
    static bool createFolder(const std::string& path);
    static bool deleteForder(const std::string& path);
    static bool deleteFiles(const std::string& path);
    // Streams the file in 8 KiB chunks; empty on any read failure.
    static std::string getFileMD5WithPath(const std::string& path);
    // "<folder>/<md5>" and "<folder>/<md5>.mp4": empty unless `md5` is 32 hexadecimal digits.
    static std::string picturePath(const std::string& folder, const std::string& md5);
    static std::string videoPath(const std::string& folder, const std::string& md5);

    // A one-second toast; one at a time (a second one meanwhile is dropped).
    void showInView(pf::UIView& view, const std::string& info);
    void dismissAlert();
    pf::UILabel* alert() const { return alert_.get(); }
    void showLoadingInView(pf::UIView& view);
    void removeLodingView();
    pf::UIImageView* imgV() const { return imgV_.get(); }

private:
    TDXPhotoPickerManager();
    void deliver(const TDXAsset& asset, pf::CGSize target, ImageBlock block);

    std::shared_ptr<pf::PHPhotoLibrary> library_;
    double scale_ = 2;
    std::atomic<int32_t> nextRequest_{1};
    std::shared_ptr<pf::UILabel> alert_;
    std::shared_ptr<pf::UIImageView> imgV_;
    uint64_t alertGeneration_ = 0;
};
