// The display text nearly every screen shows: an ordered list of parts with drawing settings and
// the layout state of its view. Names, addresses and icons it lacks come from process-wide caches
// or are pulled through the command classes, which the feature layers plug in as name sources.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/core/TDXDataPartion.h"
#include "client/core/TDXDataSign.h"
#include "platform/base/json_fwd.h"

class TDXData;
class TDXDataError;
class TDXRichTextBase;
class TDXAttLabel;
namespace pf {
class NSMutableAttributedString;
}

// A rectangle where a touchable run was drawn, in the drawing's view coordinates.
struct TDXRunRect {
    double x = 0, y = 0, width = 0, height = 0;
    std::shared_ptr<TDXRichTextBase> run;
};

// One cache entry: a name or icon of an element under a key type and a context element.
struct TDXCacheEntry {
    uint64_t code = 0;
    uint32_t pType = 0;
    std::variant<std::string, std::shared_ptr<const TDXBytes>> value;
    uint64_t ele = 0;
};

// A reverse-geocoded place.
struct TDXPlace {
    std::string desc;   // the detailed address
    std::string group;  // street, or the district without street
    std::string country, province, city, subLocality, countryCode;
};

// What the display texts ask of the feature layers and the platform. Every source is optional:
// a missing one finds nothing. Completions run on the main queue.
struct TDXNameSources {
    using Found =
        std::function<void(std::shared_ptr<TDXData> record, std::optional<std::string> name)>;
    // Player display name (room, token, player, show type, fetch mode).
    std::function<void(uint64_t player, uint8_t showType, Found)> playerDispName;
    std::function<void(uint64_t room, uint8_t getType, Found)> roomName;
    std::function<void(uint64_t player, uint64_t room, uint32_t token, uint8_t getType, Found)>
        roomMemberName;
    std::function<void(uint64_t player, uint64_t community, uint8_t getType, Found)> liveName;
    std::function<void(uint64_t org, uint64_t player, uint8_t getType, Found)> workerName;
    // Entity: record, name, seal string, company type.
    struct Entity {
        std::shared_ptr<TDXData> record;
        std::string name;
        std::optional<std::string> sealString;
        uint8_t comType = 0;
    };
    std::function<void(uint64_t code, uint8_t getType, std::function<void(std::optional<Entity>)>)>
        entity;
    std::function<std::string(uint16_t role, uint8_t comType)> workRoleName;
    // Land coordinate (longitude, latitude in millionths of a degree).
    std::function<void(uint64_t land, uint8_t getType,
                       std::function<void(std::optional<std::pair<int32_t, int32_t>>)>)>
        walkLocation;
    // Walking team: picture bytes and name.
    std::function<void(
        uint64_t team, uint8_t picType, uint8_t getType,
        std::function<void(std::shared_ptr<const TDXBytes>, std::optional<std::string>,
                           const std::shared_ptr<TDXDataError>&)>)>
        walkTeam;
    // Element image: record, name, image bytes, result.
    struct Image {
        std::shared_ptr<TDXData> record;
        std::string name;
        std::shared_ptr<const TDXBytes> imageData;
    };
    std::function<void(
        uint64_t code, uint8_t getType, uint32_t dlType, bool sign, uint8_t style,
        std::function<void(std::optional<Image>, const std::shared_ptr<TDXDataError>&)>)>
        elementImage;
    // Placemark cache and reverse geocoding.
    std::function<std::optional<std::string>(int32_t lon, int32_t lat)> cachedAddress;
    std::function<void(int32_t lon, int32_t lat, std::function<void(std::optional<TDXPlace>)>)>
        geocode;
    std::function<void(int32_t lon, int32_t lat, uint64_t land, const TDXPlace&)> storeAddress;
    // Seal expression name of a seal number; empty for none.
    std::function<std::string(uint8_t seal)> signName;
    // The edition hides seals.
    std::function<bool()> hideSign;
    // The development running mode shows coordinates while an address is pulled.
    std::function<int()> runingMode;
};

class TDXDataText : public std::enable_shared_from_this<TDXDataText> {
public:
    using PullBlock = std::function<void(bool ok, const std::shared_ptr<TDXDataText>& text)>;

    TDXDataText();
    static std::shared_ptr<TDXDataText> init() { return std::make_shared<TDXDataText>(); }
    static std::shared_ptr<TDXDataText> initWithText(const std::string& text,
                                                     std::optional<TDXColor> color = std::nullopt);
    static std::shared_ptr<TDXDataText> initWithCode(uint64_t code, const std::string& text,
                                                     std::optional<TDXColor> color = std::nullopt);
    static std::shared_ptr<TDXDataText> initWithCode(uint64_t code, uint32_t pType,
                                                     uint64_t eleCode, const std::string& text,
                                                     std::optional<TDXColor> color = std::nullopt);
    // A new text holding copies of the given text's parts and its main settings.
    static std::shared_ptr<TDXDataText> initWithDataText(const std::shared_ptr<TDXDataText>& text);
    // A new text of default settings and no parts.
    std::shared_ptr<TDXDataText> copy() const { return std::make_shared<TDXDataText>(); }

    // Keyed archiving: only the part list is kept (under "array"); a restored text has the
    // default settings. Inline views are not archived.
    void encodeWithCoder(pf::Json& coder) const;
    static std::shared_ptr<TDXDataText> initWithCoder(const pf::Json& coder);
    std::optional<std::string> archivedData() const;
    // nullptr for bytes that are not an archive.
    static std::shared_ptr<TDXDataText> unarchiveData(std::string_view bytes);

    // Builders.
    void addText(const std::string& text, std::optional<TDXColor> color = std::nullopt);
    void addTextEx(const std::string& text, std::optional<TDXColor> color = std::nullopt) {
        addText(text, color);
    }
    void insertText(const std::string& text, std::optional<TDXColor> color = std::nullopt);
    void addCode(uint64_t code, uint32_t pType, uint64_t eleCode, const std::string& text,
                 std::optional<TDXColor> color = std::nullopt);
    void addCode(uint64_t code, const std::string& text,
                 std::optional<TDXColor> color = std::nullopt);
    void addCodeLand(uint64_t code, const std::string& text,
                     std::optional<TDXColor> c = std::nullopt) {
        addCode(code, TDXDataPartion::kLand, 0, text, c);
    }
    void addCodeLive(uint64_t code, const std::string& text,
                     std::optional<TDXColor> c = std::nullopt) {
        addCode(code, TDXDataPartion::kLand, 0, text, c);
    }
    void addCodePaper(uint64_t code, const std::string& text,
                      std::optional<TDXColor> c = std::nullopt) {
        addCode(code, TDXDataPartion::kPaper, 0, text, c);
    }
    void addFishSeal(uint64_t code, const std::string& text,
                     std::optional<TDXColor> c = std::nullopt) {
        addCode(code, TDXDataPartion::kFishSeal, 0, text, c);
    }
    void addEntitySeal(uint64_t code, const std::string& text,
                       std::optional<TDXColor> c = std::nullopt) {
        addCode(code, TDXDataPartion::kEntitySeal, 0, text, c);
    }
    void addCodeWalkTeam(uint64_t code, const std::string& text,
                         std::optional<TDXColor> c = std::nullopt) {
        addCode(code, TDXDataPartion::kWalkTeam, 0, text, c);
    }
    void addFish(uint64_t code, const std::string& text,
                 std::optional<TDXColor> color = std::nullopt);
    void addCodeCompany(uint64_t code, const std::string& text,
                        std::optional<TDXColor> color = std::nullopt);
    void addCodeWorkRole(uint64_t org, uint32_t role, std::optional<TDXColor> color = std::nullopt);
    void addLocationLon(int32_t lon, int32_t lat, bool needDetail, const std::string& text,
                        std::optional<TDXColor> color = std::nullopt);
    void addView(std::shared_ptr<void> view);
    void addButton(int64_t tag, const std::string& title, std::optional<TDXColor> txtColor,
                   std::optional<TDXFontSpec> font, std::optional<TDXColor> bgColor, double corner,
                   std::optional<TDXColor> borderColor = std::nullopt, double borderWidth = 0);
    void addLabel(int64_t tag, const std::string& title, std::optional<TDXColor> txtColor,
                  std::optional<TDXFontSpec> font, std::optional<TDXColor> bgColor, double corner,
                  std::optional<TDXColor> borderColor = std::nullopt, double borderWidth = 0);
    void addImage(const std::string& name, TDXSize size = {}, uint8_t alignment = 1);
    void addTextPartion(const TDXPartion& part);
    void addDataText(const std::shared_ptr<TDXDataText>& text);
    void updateWithMsgText(const std::shared_ptr<TDXDataText>& text);
    void removeAllText();

    static uint32_t getTypeFromCode(uint64_t code);

    // Display strings; each included part records its UTF-16 range.
    std::string showText() { return getDisplayText(false); }
    std::string showNoPlaceText() { return getDisplayText(true); }
    std::string getDisplayText(bool noPlace);
    TDXPartion partion(TDXRange range) const;

    bool isEmpty() const { return array.empty(); }
    uint64_t dataCode() const { return array.empty() ? 0 : array.front()->code; }
    bool isSpecialView() const;
    bool hideSpecial() const;
    bool hadAnalyzed() const { return attString != nullptr; }
    double lineSpace() const;
    void setLineSpace(double v) { lineSpace_ = v; }
    double widthSupport() const;
    void setWidthSupport(double v) { widthSupport_ = v; }
    void setRFrame(double x, double y, double width, double height);
    bool isNeedMorelines() const { return numberOfline < numberOflineDrawed; }
    // Forgets the frame and the layout so the next draw lays the text out again.
    void cleanPullTag();
    // Drops the layout cache.
    void clearLayout() { attString.reset(); }

    // Names and icons.
    bool needPullText() const;
    void checkDataPulled();
    void pullDataWithConfig(PullBlock block);
    bool needPullIcon();
    void pullIconWithConfig(PullBlock block);
    uint32_t imgDlType() const;
    // Name of the picture to show while the icon is unknown (with the size suffix when it
    // exists), or empty when the text has icon bytes.
    std::string defaultIconName(const std::function<bool(const std::string&)>& imageExists = {});
    bool checkNickName(const TDXPartion& part);
    bool isPullingIcon() const { return isPullingIcon_; }

    // Settings.
    uint8_t iconSize = 0;
    uint8_t showNameType = 4;
    uint8_t imgStyle = 0;
    uint8_t getType = 4;
    bool parseExp = true;
    bool hideAllSpecial = false;
    bool showPrex = false;
    bool hasCheckSpecial = false;
    uint32_t roomToken = 0;
    int32_t parseType = 0;
    std::vector<TDXPartion> array;
    std::shared_ptr<TDXData> dataPulled;
    std::shared_ptr<const TDXBytes> dataIcon;
    uint64_t elementCode = 0;
    std::optional<TDXFontSpec> font;
    std::optional<TDXColor> color;
    double heightSupport = 0;
    double widthUsed = 0;
    double heightUsed = 0;
    int64_t textAlignment = 0;
    int64_t numberOfline = 1;
    int64_t numberOflineDrawed = 0;
    double deltaTime = 5.0;
    TDXPoint original;
    // Layout cache: the analysed text with its run attributes; absent forces a new layout.
    std::shared_ptr<pf::NSMutableAttributedString> attString;
    // Runs of the last analysis, and where the touchable ones were last drawn.
    std::vector<std::shared_ptr<TDXRichTextBase>> mArrRichTextRuns;
    std::vector<TDXRunRect> mDicRichTextRunRect;
    std::optional<std::string> textAnalyzed;
    // Line breaks of the last measuring, kept for drawing at the same width.
    std::shared_ptr<void> layoutLines;
    // The label that lays out a text with embedded views; built once and shown by its views.
    std::shared_ptr<TDXAttLabel> attLabel;
    // Coloured lines of the last drawing, reused while nothing that shows changes.
    std::shared_ptr<void> drawnLines;

    // Theme defaults for new texts (the configuration layer sets them).
    static TDXFontSpec& defaultFont();
    static TDXColor& defaultColor();
    static double& chatTitlePointSize();

    // Name sources installed by the feature layers.
    static TDXNameSources& sources();

    // Caches (process-wide, each list under its own lock).
    static void setCacheData(const TDXPartion& part, bool isName);
    static void getCacheData(const TDXPartion& part, bool isName);
    static void updateCacheData(uint64_t code, uint64_t eleCode, uint32_t pType,
                                std::optional<std::variant<std::string, TDXBytes>> data,
                                bool isName);
    static void setCacheData(const std::vector<TDXCacheEntry>& entries, const TDXPartion& part);
    static void setCacheSealSign(const std::optional<TDXDataSign>& sign);
    static std::optional<TDXDataSign> getSealSign(uint64_t code);
    static bool getNOIcon(const TDXPartion& part);
    static void setNOIcon(const TDXPartion& part, bool ext);
    static void cleanCache(uint32_t pType, uint64_t code, uint64_t eleCode, bool isName);
    static uint32_t getCachePartionType(const TDXPartion& part, bool isName);
    static size_t cacheCount(const TDXPartion& part, bool isName);
    static void cleanSelf();

private:
    void notify(const PullBlock& block);
    void pullPart(const TDXPartion& part, const PullBlock& block);
    void pullDataPlayerName(const TDXPartion& part, uint8_t showType,
                            std::function<void(bool)> done);
    void pullData5Element(const TDXPartion& part, std::function<void(bool)> done);
    void pullDataRoomWorkerName(const TDXPartion& part, std::function<void(bool)> done);
    void pullDataLocation(const TDXPartion& part, std::function<void(bool)> done);
    void pullDataIcon(const TDXPartion& part, std::function<void(bool)> done);
    void pullViaPlayerCopy(const TDXPartion& part, const PullBlock& block);
    TDXPartion firstCodedPart() const;

    bool isPullingIcon_ = false;
    double lineSpace_ = 0;
    double widthSupport_ = 0;
};

using TDXText = std::shared_ptr<TDXDataText>;
