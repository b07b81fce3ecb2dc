// The picture drawer: turns a player's omen statistics into drawn profile pictures, one
// picture type per call, drawn offscreen on the caller's thread. Also the canvas operations
// and drawing procedures the pictures share, and the screen facts they size themselves by.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"

class TDXTLV;

using TDXPictureImage = std::shared_ptr<pf::UIImage>;

// Picture types: exact values, never combined as bits.
namespace TDXPictureType {
constexpr int32_t Tidemar = 1;
constexpr int32_t Wuxing = 2;  // the five-element data kind, not a picture
constexpr int32_t Animals = 4;
constexpr int32_t StarAtlas = 8;
constexpr int32_t Tree = 16;
constexpr int32_t Surname = 32;
constexpr int32_t Baiyuan = 64;
constexpr int32_t Diagram = 128;
constexpr int32_t Baifu = 256;
constexpr int32_t Baifen = 790;
constexpr int32_t Baigao = 791;
constexpr int32_t Baiyang = 792;
constexpr int32_t Baigong = 793;
constexpr int32_t Taste = 4096;
constexpr int32_t BailuChina = 8192;
constexpr int32_t Baiheng = 16384;
constexpr int32_t Baiqiao = 32768;
constexpr int32_t WorldMap = 65536;  // offered by the list, drawn by the map view
}  // namespace TDXPictureType

// Tags of the omen records the pictures read.
namespace TDXOmenTag {
constexpr uint16_t Surname = 18;
constexpr uint16_t Animals = 19;
constexpr uint16_t StarAtlas = 20;
constexpr uint16_t Taste = 22;
constexpr uint16_t Tree = 23;
constexpr uint16_t Consumption = 24;
constexpr uint16_t Blessing = 25;
constexpr uint16_t Tidemar = 698;
constexpr uint16_t Wuxing = 1281;
}  // namespace TDXOmenTag

// What the entry returns: the images under their keys, each present only when drawn.
struct TDXPictureResult {
    static constexpr const char* kMain = "picture_main";
    static constexpr const char* kOther = "picture_other";
    static constexpr const char* kArray = "picture_array";

    std::map<std::string, TDXPictureImage> images;      // kMain, kOther
    std::optional<std::vector<TDXPictureImage>> array;  // kArray

    bool empty() const { return images.empty() && !array; }
    // nullptr when the key is missing.
    TDXPictureImage image(const std::string& key) const;
};

// Images placed by rectangles held as text: one-entry maps from NSStringFromCGRect of the
// rectangle to the image.
using TDXPlacedImages = std::vector<std::map<std::string, TDXPictureImage>>;

// "{{x, y}, {w, h}}", and back; text that is not a rectangle reads as the zero rectangle.
std::string NSStringFromCGRect(const pf::CGRect& rect);
pf::CGRect CGRectFromString(std::string_view text);

// One omen record: little-endian integers at fixed offsets. A number that does not lie
// wholly inside the record reads as 0, so a short record never reads past its end.
class TDXOmenRecord {
public:
    TDXOmenRecord() = default;
    explicit TDXOmenRecord(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    uint8_t u8(size_t offset) const { return static_cast<uint8_t>(le(offset, 1)); }
    uint16_t u16(size_t offset) const { return static_cast<uint16_t>(le(offset, 2)); }
    uint32_t u32(size_t offset) const { return static_cast<uint32_t>(le(offset, 4)); }
    int32_t i32(size_t offset) const { return static_cast<int32_t>(u32(offset)); }
    uint64_t u64(size_t offset) const { return le(offset, 8); }
    int64_t i64(size_t offset) const { return static_cast<int64_t>(u64(offset)); }

private:
    uint64_t le(size_t offset, size_t width) const {
        if (offset > bytes_.size() || bytes_.size() - offset < width) return 0;
        uint64_t v = 0;
        for (size_t i = width; i-- > 0;) v = (v << 8) | bytes_[offset + i];
        return v;
    }
    std::vector<uint8_t> bytes_;
};

class TDXPictureDrawer {
public:
    using Image = TDXPictureImage;
    using Surnames = std::vector<std::optional<std::string>>;  // surName of each record, in order
    using TLVPtr = std::shared_ptr<const TDXTLV>;

    // The entry: draws the pictures of one type. Synchronous on the caller's thread; safe to
    // call from several threads at once. Unknown types give an empty result.
    static TDXPictureResult imageWithPictureType(int32_t pictureType, TLVPtr dataOmen,
                                                 TLVPtr dataWuxing, Surnames surname);

    // initWithPicType:dataOmen:dataWuxing:surnames:
    TDXPictureDrawer(int32_t picType, TLVPtr dataOmen, TLVPtr dataWuxing, Surnames surnames);

    int32_t pictureType() const { return pictureType_; }
    void setPictureType(int32_t t) { pictureType_ = t; }
    const TLVPtr& dataOmen() const { return dataOmen_; }
    void setDataOmen(TLVPtr d) { dataOmen_ = std::move(d); }
    const TLVPtr& dataWuxing() const { return dataWuxing_; }
    void setDataWuxing(TLVPtr d) { dataWuxing_ = std::move(d); }
    const Surnames& surnames() const { return surnames_; }
    void setSurnames(Surnames s) { surnames_ = std::move(s); }

    // ---- Pictures. Each opens and ends its own image context; nullptr: nothing drawn.

    // Fish emblem (type 1).
    Image getTidemarImage() const;
    // Draws the image into rect turned by angle about the context's current origin; the
    // context is unchanged afterwards.
    void drawImageWithContext(pf::CGContext& context, pf::CGFloat angle, const Image& image,
                              const pf::CGRect& rect) const;

    // Zodiac (4), star atlas (8) and the count list both show second.
    Image drawAnimalsDiagram() const;
    Image drawStarAtlasDiagram() const;
    Image drawHoroscopeData() const;
    // One ring of twelve dots into the current canvas.
    void drawPoints(double radius, pf::CGPoint center, double offset, int32_t count) const;

    // Light (64).
    Image drawBaiyuan() const;

    // Blessings (256): one image per blessing record; nullopt when a record is broken.
    std::optional<std::vector<Image>> drawBaifu() const;

    // Surname (32).
    Image drawSurnamePicture() const;

    // Consumption diagram and solar terms (128).
    Image drawDiagram() const;
    Image drawSolorTerms() const;

    // Tree (16). drawBranchWithPoints overwrites the caller's points when it mirrors them.
    Image drawTreeDiagram() const;
    void drawBranchWithPoints(pf::CGPoint* points, int32_t pointsCount) const;

    // China road (8192), and the road diagram no type reaches.
    Image drawBailuChina() const;
    Image drawFullScreenPictureWithImage(const Image& image) const;
    Image drawRoadDiagram() const;
    Image drawRoad(pf::CGSize size) const;
    Image drawButtonImageWithTitle(const std::string& title, pf::CGSize buttonSize) const;

    // Diamond (16384).
    Image drawBaihengDiagram() const;
    Image drawBaiheng() const;
    Image drawEightangle(pf::CGSize size) const;

    // School (790).
    Image drawBaifen() const;

    // Continents (791).
    Image drawBaigao() const;
    Image golfData() const;

    // Bridge (32768).
    Image drawBaiqiaoDiagram() const;
    Image drawBridge(bool reflection) const;
    Image bradgeOval() const;

    // Words (792).
    Image drawBaiyang() const;
    Image wordDataWithImage(const Image& image, const std::string& word,
                            const pf::UIColor& color) const;

    // Taste (4096).
    Image drawTasteDiagram() const;
    Image drawHeaderWithType(int64_t type, int64_t type2) const;

    // Merits (793), and the second layout no type reaches.
    Image drawBaigong() const;
    Image drawNewBaigong() const;

    // ---- Canvas helpers. "Current canvas" is pf::UIGraphicsGetCurrentContext().

    // Turns later drawing by angle about point (translate, rotate, translate back); the
    // graphics state is neither saved nor restored.
    void rotateCanvasWithPoint(pf::CGPoint point, pf::CGFloat angle) const;
    // The same about the centre of size.
    void rotateCanvas(pf::CGSize size, pf::CGFloat angle) const;
    // A copy of the image turned about its centre on a canvas of the same size.
    Image imageWithImage(const Image& image, pf::CGFloat rotateAngle) const;
    // The aspect fit of an image size into the screen (the tablet reference area on a tablet).
    pf::CGRect getFrameWithImageSize(pf::CGSize imageSize) const;
    // Binary digits, most significant first, padded at the front to minLength; none for <= 0.
    std::vector<int> int2Binary(int32_t value, int32_t minLength) const;

    // ---- Drawing procedures several pictures share.

    // Fills shape with copies of image at its own size in points, upright, the first copy's
    // top-left at rect's top-left. A missing image draws nothing.
    static void fillWithImagePattern(pf::CGContext& context, const pf::UIBezierPath& shape,
                                     const pf::CGRect& rect, const Image& image);
    // A string drawn into a rectangle with attributes: wrapped to its width from its top-left
    // and cut at its edges; the first line shows even when the rectangle is shorter than it.
    static void drawString(pf::CGContext& context, const std::string& text,
                           const pf::TextAttributes& attributes, const pf::CGRect& rect);
    // Height of text laid out from the line fragment origin within width.
    static pf::CGFloat labelHeight(const std::string& text, const pf::TextAttributes& attributes,
                                   pf::CGFloat width);
    // Draws text clipped to box, in (box x, box y + (box height - height) / 2, width, height).
    static void drawLabelInBox(pf::CGContext& context, const std::string& text,
                               const pf::TextAttributes& attributes, const pf::CGRect& box,
                               pf::CGFloat height, pf::CGFloat width);
    static void drawLabelInBox(pf::CGContext& context, const std::string& text,
                               const pf::TextAttributes& attributes, const pf::CGRect& box,
                               pf::CGFloat height) {
        drawLabelInBox(context, text, attributes, box, height, box.size.width);
    }
    // One placed image entry, and each entry drawn clipped to its rectangle: stretched into it,
    // or tiled from its top-left corner when tiled is set.
    static std::map<std::string, Image> placedImage(const pf::CGRect& rect, const Image& image);
    static void drawPlacedImages(pf::CGContext& context, const TDXPlacedImages& images, bool tiled);

    // An image asset by name from the app's resources (imageNamed:); nullptr when none.
    static Image imageNamed(const std::string& name);

    // ---- Screen facts.

    // The pad idiom.
    static bool isTablet();
    // The main screen's mode is 320 x 480 or 640 x 960 pixels.
    static bool isSmallScreen();
    // The main screen's bounds size in points.
    static pf::CGSize mainScreenSize();
    // The tablet's fixed reference size.
    static constexpr pf::CGSize kTabletSize{414, 768};

    // Writes one line to the console (standard error), as the pictures report missing data.
    static void consoleLine(const std::string& line);

    // ---- Random choices: uniform 32-bit numbers, unseeded. Tests may replace the source
    // (nullptr restores the default); the source must be safe to call from any thread.
    static uint32_t random();
    static void setRandomSource(uint32_t (*source)());

    // Reads the first element of tag from buffer through a cursor of its own, so a draw never
    // moves the caller's read position; nullopt when the buffer or the element is missing.
    static std::optional<std::vector<uint8_t>> recordWithTag(const TLVPtr& buffer, uint16_t tag);
    // Every element of tag, in buffer order.
    static std::vector<std::vector<uint8_t>> recordsWithTag(const TLVPtr& buffer, uint16_t tag);

private:
    int32_t pictureType_ = 0;
    TLVPtr dataOmen_;
    TLVPtr dataWuxing_;
    Surnames surnames_;
};
