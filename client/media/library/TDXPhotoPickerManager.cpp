#include "client/media/library/TDXPhotoPickerManager.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/AVAssetExportSession.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

bool hasWord(const std::string& title, const char* word) {
    return title.find(word) != std::string::npos;
}
bool isCameraRoll(const std::string& t) {
    return t == "Camera Roll" || t == "相机胶卷" || t == "所有照片" || t == "All Photos";
}
bool isPhotoStream(const std::string& t) {
    return t == "My Photo Stream" || t == "我的照片流";
}

// Block runners that keep a block's single call on the main queue.
template <class F, class... A>
void onMain(F f, A... a) {
    mainQueue()->async([f = std::move(f), a...]() mutable { f(std::move(a)...); });
}

}  // namespace

TDXPhotoPickerManager& TDXPhotoPickerManager::shareManager() {
    static TDXPhotoPickerManager* manager = new TDXPhotoPickerManager();
    return *manager;
}

TDXPhotoPickerManager::TDXPhotoPickerManager() {
    scale_ = UIScreen::mainScreen().bounds().size.width > 700 ? 1.5 : 2.0;
}

void TDXPhotoPickerManager::setPhotoLibrary(std::shared_ptr<PHPhotoLibrary> library) {
    library_ = std::move(library);
}

PHPhotoLibrary& TDXPhotoPickerManager::library() const {
    return library_ ? *library_ : PHPhotoLibrary::sharedPhotoLibrary();
}

bool TDXPhotoPickerManager::authorizationStatusAuthorized() const {
    return library().authorizationStatus() == PHAuthorizationStatus::Authorized;
}

std::string TDXPhotoPickerManager::getNewAlbumName(const std::string& title) {
    static const std::pair<const char*, const char*> names[] = {
        {"Roll", "相机胶卷"},      {"Stream", "我的照片流"}, {"Added", "最近添加"},
        {"Selfies", "自拍"},       {"shots", "截屏"},        {"Videos", "视频"},
        {"Panoramas", "全景照片"}, {"Favorites", "个人收藏"}};
    for (auto& [word, name] : names)
        if (hasWord(title, word)) return name;
    return title;
}

std::shared_ptr<TDXAlbumModel> TDXPhotoPickerManager::modelWithResult(TDXAssetResult result,
                                                                      const std::string& title) {
    auto album = std::make_shared<TDXAlbumModel>();
    album->name = getNewAlbumName(title);
    album->count = result ? int64_t(result->size()) : 0;
    album->result = std::move(result);
    return album;
}

void TDXPhotoPickerManager::getAllAlbums(bool pickVideo, AlbumsBlock block) {
    const auto wanted = pickVideo ? PHAssetMediaType::Video : PHAssetMediaType::Image;
    std::vector<std::shared_ptr<TDXAlbumModel>> list;
    for (const auto& collection : library().albums()) {
        auto assets = std::make_shared<std::vector<TDXAsset>>();
        for (const auto& a : collection.assets)
            if (a.mediaType == wanted) assets->push_back(std::make_shared<const PHAsset>(a));
        if (assets->empty()) continue;
        const std::string& title = collection.localizedTitle;
        if (hasWord(title, "Deleted") || title == "最近删除") continue;
        // The library lists newest first; the picker reads the sorted list from its end.
        std::stable_sort(
            assets->begin(), assets->end(), [this](const TDXAsset& x, const TDXAsset& y) {
                return sortAscendingByModificationDate ? x->creationDate < y->creationDate
                                                       : x->creationDate > y->creationDate;
            });
        auto album = modelWithResult(assets, title);
        if (isCameraRoll(title))
            list.insert(list.begin(), album);
        else if (isPhotoStream(title) && !list.empty())
            list.insert(list.begin() + 1, album);
        else
            list.push_back(album);
    }
    if (!list.empty() && block) block(std::move(list));
}

void TDXPhotoPickerManager::getDefalutAlbum(
    bool pickVideo, std::function<void(std::shared_ptr<TDXAlbumModel>)> block) {
    getAllAlbums(pickVideo, [block](std::vector<std::shared_ptr<TDXAlbumModel>> albums) {
        std::shared_ptr<TDXAlbumModel> pick = albums.front();
        for (auto& a : albums)
            if (a->name == "相机胶卷") {
                pick = a;
                break;
            }
        if (block) block(pick);
    });
}

void TDXPhotoPickerManager::getAssetsFromResult(const TDXAssetResult& result, bool pickVideo,
                                                ModelsBlock block) {
    if (!result) return;
    std::vector<std::shared_ptr<TDXPhotoModel>> list;
    for (auto it = result->rbegin(); it != result->rend(); ++it) {
        const TDXAsset& a = *it;
        if (!a) continue;
        if (a->mediaType == PHAssetMediaType::Video) {
            if (!pickVideo) continue;
            char secs[32];
            std::snprintf(secs, sizeof secs, "%0.0f", a->duration);
            list.push_back(TDXPhotoModel::modelWithAsset(
                a, TDXPhotoModel::kVideo, getNewTimeFromDurationSecond(std::atoll(secs))));
            continue;
        }
        // Live pictures are not told apart by this library: every picture is a plain one.
        if (pickVideo) continue;
        list.push_back(TDXPhotoModel::modelWithAsset(a, TDXPhotoModel::kPicture, "0:00"));
    }
    if (block) block(std::move(list));
}

CGSize TDXPhotoPickerManager::targetSize(const PHAsset& asset, double w) const {
    const double pw = asset.pixelWidth, ph = asset.pixelHeight;
    const double aspect = ph > 0 ? pw / ph : 1;
    if (aspect > 3.0 || aspect < 0.33) return CGSize{pw * 0.5, ph * 0.5};
    return CGSize{w * scale_, aspect > 0 ? w * scale_ / aspect : w * scale_};
}

void TDXPhotoPickerManager::deliver(const TDXAsset& asset, CGSize target, ImageBlock block) {
    auto lib = library_;
    auto* shared = lib ? lib.get() : &PHPhotoLibrary::sharedPhotoLibrary();
    globalQueue()->async([lib, shared, asset, target, block = std::move(block)] {
        auto full = shared->requestFullImage(*asset);
        if (!full) return;  // an absent picture calls nothing
        std::shared_ptr<UIImage> image = full;
        const double fw = full->pixelWidth(), fh = full->pixelHeight();
        const double tw = std::max(1.0, std::round(target.width));
        const double th = std::max(1.0, std::round(target.height));
        // Fast resizing: only ever shrink, keeping the picture's own proportions.
        if (fw > tw * 1.01 && fh > 0) {
            const double f = std::max(tw / fw, th / fh);
            image = full->scaledToSize(CGSize{std::round(fw * f), std::round(fh * f)}, 1);
        }
        mainQueue()->async([block, image] { block(image, false); });
    });
}

int32_t TDXPhotoPickerManager::getPhotoWithAsset(const TDXAsset& asset, double photoWidth,
                                                 ImageBlock block) {
    if (!asset || !block) return 0;
    deliver(asset, targetSize(*asset, photoWidth), std::move(block));
    return nextRequest_++;
}

int32_t TDXPhotoPickerManager::getPhotoWithAsset(const TDXAsset& asset, ImageBlock block) {
    return getPhotoWithAsset(asset, UIScreen::mainScreen().bounds().size.width, std::move(block));
}

void TDXPhotoPickerManager::getThumbWithAsset(const TDXAsset& asset, double photoWidth,
                                              ImageBlock block) {
    if (!asset || !block) return;
    const double pw = asset->pixelWidth, ph = asset->pixelHeight;
    const double aspect = ph > 0 ? pw / ph : 1;
    deliver(asset, CGSize{photoWidth * scale_, aspect > 0 ? photoWidth / aspect : photoWidth},
            std::move(block));
}

void TDXPhotoPickerManager::getOriginalPhotoWithAsset(
    const TDXAsset& asset, std::function<void(std::shared_ptr<UIImage>)> block) {
    if (!asset || !block) return;
    auto lib = library_;
    auto* shared = lib ? lib.get() : &PHPhotoLibrary::sharedPhotoLibrary();
    globalQueue()->async([lib, shared, asset, block] {
        if (auto image = shared->requestFullImage(*asset)) onMain(block, image);
    });
}

void TDXPhotoPickerManager::getVideoWithAsset(const TDXAsset& asset,
                                              std::function<void(std::string)> block) {
    if (!asset || !block || asset->mediaType != PHAssetMediaType::Video) return;
    block(asset->localIdentifier);
}

void TDXPhotoPickerManager::getPostImageWithAlbumModel(
    const std::shared_ptr<TDXAlbumModel>& album,
    std::function<void(std::shared_ptr<UIImage>)> block) {
    if (!album || !album->result || album->result->empty() || !block) return;
    const TDXAsset& cover =
        sortAscendingByModificationDate ? album->result->back() : album->result->front();
    getPhotoWithAsset(cover, kCoverWidth,
                      [block](std::shared_ptr<UIImage> image, bool) { block(std::move(image)); });
}

void TDXPhotoPickerManager::isAssetExistinLocal(const TDXAsset& asset,
                                                std::function<void(bool)> block) {
    if (!block) return;
    block(asset && fileExists(asset->localIdentifier) &&
          fileSize(asset->localIdentifier).value_or(0) > 0);
}

void TDXPhotoPickerManager::getAssetLength(
    const std::shared_ptr<TDXPhotoModel>& model,
    std::function<void(std::shared_ptr<TDXPhotoModel>)> block) {
    if (!model) return;
    if (block && model->byteLen >= 1) {
        block(model);
        return;
    }
    if (!model->asset) return;
    if (auto size = fileSize(model->asset->localIdentifier)) model->byteLen = int64_t(*size);
    if (block) block(model);
}

uint64_t TDXPhotoPickerManager::getAssetType(const TDXAsset& asset) {
    if (!asset) return TDXPhotoModel::kPicture;
    return asset->mediaType == PHAssetMediaType::Video ? TDXPhotoModel::kVideo
                                                       : TDXPhotoModel::kPicture;
}

std::string TDXPhotoPickerManager::getBytesFromDataLength(int64_t n) {
    char text[48];
    if (n >= 104858)
        std::snprintf(text, sizeof text, "%0.1fM", double(n / 1024) / 1024.0);
    else if (n < 1024)
        std::snprintf(text, sizeof text, "%lldB", static_cast<long long>(n));
    else
        std::snprintf(text, sizeof text, "%0.0fK", double(n) / 1024.0);
    return text;
}

std::string TDXPhotoPickerManager::getNewTimeFromDurationSecond(int64_t s) {
    char text[48];
    const auto ll = [](int64_t v) { return static_cast<long long>(v); };
    if (s <= 9)
        std::snprintf(text, sizeof text, "0:0%lld", ll(std::max<int64_t>(s, 0)));
    else if (s <= 59)
        std::snprintf(text, sizeof text, "0:%lld", ll(s));
    else {
        const int64_t m = s / 60, r = s - 60 * m;
        std::snprintf(text, sizeof text, r > 9 ? "%lld:%lld" : "%lld:0%lld", ll(m), ll(r));
    }
    return text;
}

std::string TDXPhotoPickerManager::picturePath(const std::string& folder, const std::string& md5) {
    if (!TDXDataMedia::isMD5(md5)) return {};
    return folder + "/" + md5;
}

std::string TDXPhotoPickerManager::videoPath(const std::string& folder, const std::string& md5) {
    if (!TDXDataMedia::isMD5(md5)) return {};
    return folder + "/" + md5 + ".mp4";
}

void TDXPhotoPickerManager::writeFileAsync(const std::string& path, const QueuePtr& queue,
                                           std::shared_ptr<const std::string> data,
                                           std::function<void(bool)> complete) {
    queue->async([path, data, complete] {
        // Through a temporary name: a reader never sees half a picture under its MD5.
        const bool ok = !path.empty() && data && writeFileAtomic(path, *data);
        if (complete) mainQueue()->async([complete, ok] { complete(ok); });
    });
}

void TDXPhotoPickerManager::putImageInFolder(
    const std::string& folder, const std::vector<std::shared_ptr<TDXPhotoModel>>& array,
    InfosBlock complete) {
    struct Job {
        std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos;
        std::vector<bool> written;
        size_t left = 0;
        bool notLocal = false, failed = false;
        InfosBlock complete;
    };
    auto job = std::make_shared<Job>();
    job->complete = std::move(complete);
    job->left = array.size();
    job->written.assign(array.size(), false);
    auto finish = [job] {
        if (job->notLocal)
            TDXHUD::showWithType(2, std::string(kNotLocalText));
        else if (job->failed)
            TDXHUD::showWithType(2, std::string(kWriteFailedText));
        std::vector<std::shared_ptr<TDXDataPhotoInfo>> done;
        for (size_t i = 0; i < job->infos.size(); ++i)
            if (job->written[i]) done.push_back(job->infos[i]);
        if (auto c = std::move(job->complete)) c(std::move(done));
    };
    if (array.empty()) {
        mainQueue()->async(finish);
        return;
    }
    createFolder(folder);
    auto queue = makeSerialQueue("output.queue");
    auto lib = library_;
    auto* shared = lib ? lib.get() : &PHPhotoLibrary::sharedPhotoLibrary();
    for (size_t i = 0; i < array.size(); ++i) {
        const auto& model = array[i];
        auto info = std::make_shared<TDXDataPhotoInfo>();
        info->isRaw = model->isRaw;
        info->asset = model->asset;
        job->infos.push_back(info);
        if (info->asset)
            getPhotoWithAsset(
                info->asset, kThumbWidth,
                [info](std::shared_ptr<UIImage> image, bool) { info->thumb = image; });
        auto asset = info->asset;
        globalQueue()->async([=] {
            auto bytes = asset ? shared->requestImageData(*asset) : std::nullopt;
            (void)lib;
            if (!bytes || bytes->empty()) {
                // No bytes on the phone: a failed pick, never an empty file passed for a picture.
                mainQueue()->async([job, finish] {
                    job->notLocal = true;
                    if (--job->left == 0) finish();
                });
                return;
            }
            const std::string md5 =
                md5Hex(ByteView(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
            const std::string path = picturePath(folder, md5);
            auto data = std::make_shared<const std::string>(std::move(*bytes));
            writeFileAsync(path, queue, data, [job, finish, info, md5, path, i](bool ok) {
                if (ok) {
                    info->md5 = md5;
                    info->fullPath = path;
                    job->written[i] = true;
                } else {
                    std::fprintf(stderr, "%s %s\n", kWriteFailedText, path.c_str());
                    job->failed = true;
                }
                if (--job->left == 0) finish();
            });
        });
    }
}

void TDXPhotoPickerManager::getVideoOutputPathWithAsset(const TDXAsset& asset,
                                                        const std::string& savePath,
                                                        InfoBlock block) {
    if (!asset || asset->mediaType != PHAssetMediaType::Video) {
        if (block) onMain(block, std::shared_ptr<TDXDataPhotoInfo>());
        return;
    }
    startExportVideoWithVideoAsset(asset->localIdentifier, asset, savePath, std::move(block));
}

void TDXPhotoPickerManager::startExportVideoWithVideoAsset(const std::string& videoPath,
                                                           const TDXAsset& asset,
                                                           const std::string& savePath,
                                                           InfoBlock block) {
    auto fail = [block] {
        TDXHUD::showWithType(2, std::string(kExportFailedText));
        if (block) block(nullptr);
    };
    auto source = AVURLAsset::assetWithPath(videoPath);
    auto session = AVAssetExportSession::exportSessionWithAsset(
        source, AVAssetExportSession::Preset::MediumQuality);
    if (!session) {
        std::fprintf(stderr, "No supported file types 视频类型暂不支持导出\n");
        mainQueue()->async(fail);
        return;
    }
    createFolder(savePath);
    // A name of this export's own: two exports into one folder never meet, and the final
    // name is taken only by a complete film.
    static std::atomic<uint64_t> serial{0};
    const std::string temp =
        savePath + "/temp-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".mp4";
    removeTree(temp);
    session->outputURL = temp;
    session->exportAsynchronously([session, temp, savePath, asset, block, fail] {
        if (session->status() != AVAssetExportSession::Status::Completed) {
            removeTree(temp);
            mainQueue()->async(fail);
            return;
        }
        const std::string md5 = getFileMD5WithPath(temp);
        const std::string final = TDXPhotoPickerManager::videoPath(savePath, md5);
        if (final.empty() || std::rename(temp.c_str(), final.c_str()) != 0) {
            removeTree(temp);
            mainQueue()->async(fail);
            return;
        }
        auto info = std::make_shared<TDXDataPhotoInfo>();
        info->md5 = md5;
        info->fullPath = final;
        info->asset = asset;
        if (auto frame = AVAssetImageGenerator::firstFrame(final)) {
            const double w = frame->size().width, h = frame->size().height;
            const double f = w > 0 ? std::min(1.0, kThumbWidth * 2 / w) : 1;
            info->thumb = frame->scaledToSize(CGSize{std::round(w * f), std::round(h * f)}, 1);
        }
        mainQueue()->async([block, info] {
            if (block) block(info);
        });
    });
}

std::vector<uint8_t> TDXPhotoPickerManager::getImageData(const std::shared_ptr<UIImage>& image) {
    if (!image || image->pixelWidth() <= 0) return {};
    bool alpha = false;
    for (int y = 0; y < image->pixelHeight() && !alpha; y += std::max(1, image->pixelHeight() / 16))
        for (int x = 0; x < image->pixelWidth() && !alpha;
             x += std::max(1, image->pixelWidth() / 16))
            alpha = image->pixelColor(x, y).alpha < 0.999;
    return alpha ? image->pngData() : image->jpegData(1.0);
}

bool TDXPhotoPickerManager::createFolder(const std::string& path) {
    return makeDirectories(path);
}

bool TDXPhotoPickerManager::deleteForder(const std::string& path) {
    return fileExists(path) && removeTree(path);
}

bool TDXPhotoPickerManager::deleteFiles(const std::string& path) {
    if (!deleteForder(path)) return false;
    return makeDirectories(path);
}

std::string TDXPhotoPickerManager::getFileMD5WithPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return {};
    char chunk[8192];
    while (in) {
        in.read(chunk, sizeof chunk);
        if (in.bad()) return {};
        if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), chunk, size_t(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1) return {};
    std::string hex;
    char two[3];
    for (unsigned i = 0; i < len; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

void TDXPhotoPickerManager::showInView(UIView& view, const std::string& info) {
    if (alert_) return;
    const CGRect screen = UIScreen::mainScreen().bounds();
    auto label = std::make_shared<UILabel>(
        CGRect((screen.size.width - 150) / 2, (screen.size.height - 94) / 2, 150, 30));
    label->setBackgroundColor(UIColor(0, 0, 0, 0.7));
    label->setText(info);
    auto& theme = TDXThemeConfig::sharedInstance();
    label->setFont(theme.font_Content());
    label->setTextColor(theme.color_ffffff());
    label->setTextAlignment(NSTextAlignment::Center);
    label->layer().cornerRadius = 3;
    label->layer().masksToBounds = true;
    view.addSubview(label);
    alert_ = label;
    const uint64_t mine = ++alertGeneration_;
    mainQueue()->after(fromSeconds(1.0), [this, mine] {
        if (mine == alertGeneration_) dismissAlert();
    });
}

void TDXPhotoPickerManager::dismissAlert() {
    if (alert_) alert_->removeFromSuperview();
    alert_.reset();
}

void TDXPhotoPickerManager::showLoadingInView(UIView& view) {
    if (imgV_) return;
    const CGRect screen = UIScreen::mainScreen().bounds();
    auto v = std::make_shared<UIImageView>(
        CGRect((screen.size.width - 80) / 2, (screen.size.height - 80) / 2, 80, 80));
    v->layer().cornerRadius = 3;
    v->layer().masksToBounds = true;
    v->setBackgroundColor(UIColor(0, 0, 0, 0.5));
    char name[32];
    for (int i = 1; i <= 15; ++i) {
        std::snprintf(name, sizeof name, "refresh_loading%03d", i);
        if (auto image = imageWithFileName(name)) v->animationImages.push_back(image);
    }
    v->animationDuration = 1.0;
    v->animationRepeatCount = 0x7FFFFFFF;
    v->startAnimating();
    view.addSubview(v);
    imgV_ = v;
}

void TDXPhotoPickerManager::removeLodingView() {
    if (imgV_) {
        imgV_->stopAnimating();
        imgV_->removeFromSuperview();
    }
    imgV_.reset();
}
