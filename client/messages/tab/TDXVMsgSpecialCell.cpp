#include "client/messages/tab/TDXVMsgSpecialCell.h"

#include <cmath>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/font.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

double textWidth() {
    return TDXTableViewCell::getCellWidth() - 24;
}

// Whole lines the text takes at the card's width; a text of exactly n lines takes n.
int64_t linesOf(TDXDataText& text) {
    // The message's text carries the chat's font; the card draws it in its own.
    text.font = specFromFont(tdxw::theme().font_Content());
    text.numberOfline = 0;
    TDXRichTextView::sizeOfTDXDataText(text, textWidth());
    const double line = tdxw::theme().font_Content().lineHeight();
    return static_cast<int64_t>(std::ceil(text.heightUsed / line - 1e-6));
}

}  // namespace

std::shared_ptr<TDXVMsgSpecialCell> TDXVMsgSpecialCell::initWithStyle(
    pf::UITableViewCellStyle style, const std::string& reuseIdentifier) {
    auto c = std::make_shared<TDXVMsgSpecialCell>(style, reuseIdentifier);
    c->setup();
    return c;
}

double TDXVMsgSpecialCell::getCellHeight(const std::shared_ptr<TDXDataMsg>& msg) {
    auto text = msg ? msg->text() : nullptr;
    const int64_t lines = text ? linesOf(*text) : 0;
    return lines * tdxw::theme().font_Content().lineHeight() + 35 + 18;
}

void TDXVMsgSpecialCell::setup() {
    TDXTableViewCellOne::setup();
    auto& theme = tdxw::theme();
    const double W = getCellWidth();
    setHideLeftIcon(true);
    if (auto icon = iconIfAny()) icon->setHidden(true);
    if (auto t = titleIfAny()) t->removeFromSuperview();
    selectionStyle = pf::UITableViewCellSelectionStyle::None;
    auto* content = contentView();
    auto band = std::make_shared<pf::UIView>(pf::CGRect(0, 0, W, 18));
    band->setBackgroundColor(theme.color_Bg_VC());
    content->addSubview(band);
    auto line = std::make_shared<pf::UIView>(pf::CGRect(0, 18, W, theme.height_Separate()));
    line->setBackgroundColor(theme.color_Separate());
    content->addSubview(line);

    auto title = std::make_shared<TDXRichTextView>();
    title->setRFrame({12, 23, W / 2, 20});
    title->font = theme.font_Title();
    title->textColor = theme.color_Title();
    title->setUserInteractionEnabled(false);
    content->addSubview(title);
    title_ = title;

    auto time = std::make_shared<pf::UILabel>(pf::CGRect(W - 12 - 100, 23, 100, 20));
    time->setFont(theme.font_Content());
    time->setTextColor(theme.color_Content());
    time->setTextAlignment(pf::NSTextAlignment::Right);
    content->addSubview(time);
    time_ = time;

    auto text = std::make_shared<TDXRichTextView>();
    text->setRFrame({12, 48, W - 24, 0});
    text->font = theme.font_Content();
    text->textColor = theme.color_Content();
    text->isAutoPullRefuse = true;
    text->setUserInteractionEnabled(false);
    content->addSubview(text);
    content_ = text;
}

void TDXVMsgSpecialCell::drawContent(const std::shared_ptr<TDXDataText>& text, int64_t lines) {
    auto v = content_.lock();
    if (!v) return;
    v->numberOfline = std::max<int64_t>(lines, 1);
    v->setRFrame({12, 48, textWidth(), lines * tdxw::theme().font_Content().lineHeight()});
    v->redrawViewWithTDXDataText(text);
}

void TDXVMsgSpecialCell::setupData(const std::shared_ptr<TDXDataMsg>& msg) {
    data = msg;
    msg_ = msg;
    if (!msg) return;
    auto text = msg->text();
    const int64_t lines = text ? linesOf(*text) : 0;
    if (auto t = title_.lock()) {
        auto sys = std::dynamic_pointer_cast<TDXDataMsgSystem>(msg);
        t->redrawViewWithTDXDataText(sys ? sys->typeNameText() : nullptr);
    }
    if (auto l = time_.lock()) l->setText(TDXDate::date2StringWithInterval(msg->msgTime(), true));
    if (text && text->needPullText()) {
        drawContent(nullptr, lines);
        std::weak_ptr<TDXVMsgSpecialCell> weak = sharedAs<TDXVMsgSpecialCell>();
        std::weak_ptr<TDXDataMsg> shown = msg;
        text->pullDataWithConfig(
            [weak, shown, lines](bool, const std::shared_ptr<TDXDataText>& done) {
                auto self = weak.lock();
                auto m = shown.lock();
                // A reused cell may show another notice by now.
                if (!self || !m || self->msg_.lock() != m) return;
                self->drawContent(done, lines);
            });
        return;
    }
    drawContent(text, lines);
}
