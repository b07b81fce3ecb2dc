#include "client/contacts/charms/TDXVDisplayContent.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIWindow.h"

namespace {
// "HOT" within the headline, in UTF-16 units.
constexpr size_t kHotFrom = 8;
constexpr size_t kHotLength = 3;
constexpr double kHotPointSize = 25;
constexpr double kLineGap = 10;
}  // namespace

std::shared_ptr<TDXVDisplayContent> TDXVDisplayContent::initWithFrame(const pf::CGRect& frame) {
    auto v = std::make_shared<TDXVDisplayContent>();
    v->setFrame(frame);
    v->setup();
    return v;
}

void TDXVDisplayContent::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = pf::UIScreen::mainScreen().bounds().size.width;

    auto text = std::make_shared<pf::NSMutableAttributedString>(std::string(kHeadline));
    const size_t len = text->length();
    pf::TextAttributes plain;
    plain.font = theme.font_Title_Big();
    plain.foregroundColor = theme.color_666666();
    text->setAttributes(plain, pf::NSRange{0, len});
    pf::TextAttributes hot;
    hot.font = pf::UIFont::systemFontOfSize(kHotPointSize);
    hot.foregroundColor = theme.color_ff9800();
    text->setAttributes(hot, pf::NSRange{kHotFrom, kHotLength});

    headline_ = std::make_shared<pf::UILabel>(pf::CGRect(0, 0, w, kHeadlineHeight));
    headline_->setTextAlignment(pf::NSTextAlignment::Center);
    headline_->setAttributedText(text);
    headline_->setCenter(pf::CGPoint{w / 2 - kCentreShift, headline_->center().y});
    addSubview(headline_);

    const double noteY = headline_->frame().origin.y + kHeadlineHeight + kLineGap;
    note_ = std::make_shared<pf::UILabel>(
        pf::CGRect(0, noteY, w, lineHeightUsed(theme.font_Content())));
    note_->setFont(theme.font_Content());
    note_->setTextColor(theme.color_Content());
    note_->setTextAlignment(pf::NSTextAlignment::Center);
    note_->setText(kNote);
    note_->setCenter(pf::CGPoint{w / 2 + kCentreShift, note_->center().y});
    addSubview(note_);
}
