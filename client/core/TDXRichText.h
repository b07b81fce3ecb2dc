// Rich-text runs: pieces of a display string that need more than the text's font and colour
// (element names, coloured parts, expression images, web links, phone numbers). Each marks its
// characters in the attributed string under "TDXRichTextAttribute"; the analysers find them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXDataPartion.h"
#include "platform/graphics/attributed_string.h"

class TDXDataText;
namespace pf {
class CGContext;
}

// A part's colour word (alpha in the top byte) as a colour.
pf::UIColor TDXRichColor(TDXColor c);

class TDXRichTextBase : public std::enable_shared_from_this<TDXRichTextBase> {
public:
    static constexpr const char* kAttribute = "TDXRichTextAttribute";
    enum TextType : int32_t { kBase = 0, kURL = 2, kExpression = 4, kHtml = 8, kNumber = 16 };

    virtual ~TDXRichTextBase() = default;

    bool isResponseTouch = false;
    bool isHandler = false;
    bool isHLight = false;
    int32_t textType = kBase;
    int32_t actionType = 0;
    std::string originalText;
    std::optional<pf::UIFont> originalFont;
    int64_t code = 0;
    std::optional<pf::UIColor> textColor;
    bool isDrawAsyc = false;
    pf::NSRange range{0, 0};

    // Marks the run in the attributed string (subclasses also colour or replace characters).
    virtual void replaceTextWithAttributedString(pf::NSMutableAttributedString& a);
    // Draws what the run adds itself; true when it drew.
    virtual bool drawRunWithRect(pf::CGContext& ctx, const pf::CGRect& rect) { return false; }
    void drawHLightBackground(const pf::CGRect& rect, pf::CGContext& ctx) const;

protected:
    void mark(pf::NSMutableAttributedString& a);
};

using TDXRun = std::shared_ptr<TDXRichTextBase>;
using TDXRunList = std::vector<TDXRun>;

// The run of an element or coloured part.
class TDXRichTextURL : public TDXRichTextBase {
public:
    TDXRichTextURL() {
        textType = kURL;
        isResponseTouch = true;
    }
    void replaceTextWithAttributedString(pf::NSMutableAttributedString& a) override;
    // Cuts the parts of a text into runs, rewriting the parts' texts (expression codes become
    // one space each).
    static void analyzeTextObjEx(TDXDataText* text, TDXRunList& runs);
    static std::string analyzeText(const TDXPartion& part, TDXRunList& runs);
    // Element runs go before the expression runs.
    static void inserRunUrl(TDXRunList& runs, const TDXRun& run);
};

class TDXRichTextHtml : public TDXRichTextBase {
public:
    TDXRichTextHtml() {
        textType = kHtml;
        isResponseTouch = true;
    }
    void replaceTextWithAttributedString(pf::NSMutableAttributedString& a) override;
    static std::string analyzeText(const std::string& text, TDXRunList& runs);
    static bool isMediaUrl(const std::string& text, std::string* result = nullptr);
    static std::string appendHttp(const std::string& text);
    // The address to open for a link found in text: only http and https are allowed.
    static std::optional<std::string> openableUrl(const std::string& text);
    bool isHtml = false;
};

class TDXRichTextNumber : public TDXRichTextBase {
public:
    TDXRichTextNumber() {
        textType = kNumber;
        isResponseTouch = true;
    }
    void replaceTextWithAttributedString(pf::NSMutableAttributedString& a) override;
    static std::string analyzeText(const std::string& text, TDXRunList& runs);
    static bool isValidNumber(const std::string& text);
};

// A picture standing in for characters: one space with a placeholder box.
class TDXRichTextImage : public TDXRichTextBase {
public:
    void replaceTextWithAttributedString(pf::NSMutableAttributedString& a) override;
    std::string colorReplace;
    std::string orientation;
};

class TDXRichTextExpression : public TDXRichTextImage {
public:
    TDXRichTextExpression() { textType = kExpression; }
    bool drawRunWithRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

    // Replaces each known expression code ("[name]" or "[name,tint,orientation]") by one space
    // and appends a run for it; at most 100 per string.
    static std::string analyzeText(const std::string& text, TDXRunList& runs, int64_t location = 0);
    // The sticker dictionaries (image name -> expression code) by file name; the settings layer
    // installs the loader.
    static std::function<std::map<std::string, std::string>(const std::string&)>& expPlistLoader();
    // Draws an expression image by name into a rectangle; the image layer installs it.
    static std::function<bool(pf::CGContext&, const std::string& name, const pf::CGRect&)>&
    imageDrawer();
    static constexpr int kMaxRuns = 100;
};
