#include "client/messages/tab/TDXVSysMsgCell.h"

#include <cstdio>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/font.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

std::string messageTime(const TDXDataMsg& msg) {
    return TDXDate::date2StringWithInterval(msg.msgTime(), true);
}

std::shared_ptr<pf::UIView> hairline(const pf::CGRect& frame) {
    auto v = std::make_shared<pf::UIView>(frame);
    v->setBackgroundColor(tdxw::theme().color_Separate());
    return v;
}

}  // namespace

void TDXVSysMsgCell::setup() {
    TDXTableViewCellTwo::setup();
    auto& theme = tdxw::theme();
    setHideLeftIcon(true);
    if (auto icon = iconIfAny()) icon->setHidden(true);
    auto time = std::make_shared<pf::UILabel>(pf::CGRect(getCellWidth() - 12 - 140, 0, 140, 20));
    time->setTextAlignment(pf::NSTextAlignment::Right);
    time->setTextColor(theme.color_Content());
    time->setFont(theme.font_13());
    contentView()->addSubview(time);
    time_ = time;
}

void TDXVSysMsgCell::layoutSubviews() {
    TDXTableViewCellTwo::layoutSubviews();
    auto time = time_.lock();
    auto title = titleIfAny();
    if (!time || !title) return;
    pf::CGRect f = time->frame();
    f.origin.y = title->frame().origin.y;
    time->setFrame(f);
}

void TDXVSysMsgCell::setupData(const std::shared_ptr<TDXDataMsg>& msg) {
    dataMsg = msg;
    data = msg;
    if (!msg) return;
    auto sys = std::dynamic_pointer_cast<TDXDataMsgSystem>(msg);
    txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(sys ? sys->typeName : ""));
    txtVSecond()->redrawViewWithTDXDataText(msg->text());
    if (auto t = time_.lock()) t->setText(messageTime(*msg));
}

double TDXVMessageNoticeCell::getCellHeight() {
    return TDXTableViewCellTwo::getCellHeight() + 27 + 18;
}

void TDXVMessageNoticeCell::setup() {
    TDXTableViewCellBase::setup();
    auto& theme = tdxw::theme();
    const double W = getCellWidth();
    selectionStyle = pf::UITableViewCellSelectionStyle::None;
    auto* content = contentView();
    auto band = std::make_shared<pf::UIView>(pf::CGRect(0, 0, W, 18));
    band->setBackgroundColor(theme.color_Bg_VC());
    content->addSubview(band);
    content->addSubview(hairline({0, 18, W, theme.height_Separate()}));
    auto label = [&](const pf::CGRect& frame, const std::string& text, pf::NSTextAlignment a) {
        auto l = std::make_shared<pf::UILabel>(frame);
        l->setFont(theme.font_Content());
        l->setTextColor(theme.color_Content());
        l->setTextAlignment(a);
        l->setText(text);
        content->addSubview(l);
        return l;
    };
    desc_ = label({12, 18, W / 2, 27}, "好友请求", pf::NSTextAlignment::Left);
    time_ = label({W / 2 - 12, 18, W / 2, 27}, "18:30", pf::NSTextAlignment::Right);
    content->addSubview(
        hairline({12, 45 - theme.height_Separate(), W - 24, theme.height_Separate()}));
    auto two = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
        pf::UITableViewCellStyle::Default, "Notice");
    two->setFrame({0, 45, W, TDXTableViewCellTwo::getCellHeight()});
    two->selectionStyle = pf::UITableViewCellSelectionStyle::None;
    auto btn = two->btnRightOpr();
    btn->setHidden(true);
    btn->setTitle("同意", pf::UIControlStateNormal);
    two->setSeparateBottomX(0.1);
    content->addSubview(two);
    two_ = two;
}

void TDXVMessageNoticeCell::showButton(const std::string& title, bool enabled,
                                       const pf::UIColor& titleColor, const pf::UIColor& bg) {
    auto two = two_.lock();
    if (!two) return;
    auto b = two->btnRightOpr();
    b->setHidden(false);
    b->setEnabled(enabled);
    b->setTitle(title, pf::UIControlStateNormal);
    for (unsigned state : {pf::UIControlStateNormal, pf::UIControlStateDisabled})
        b->setTitleColor(titleColor, state);
    b->setBackgroundColor(bg);
}

void TDXVMessageNoticeCell::setupData(const std::shared_ptr<TDXDataMsg>& msg) {
    data = msg;
    auto two = two_.lock();
    if (!two || !msg) return;
    auto& theme = tdxw::theme();
    const auto white = theme.color_ffffff();
    two->data = msg;
    two->setUserInteractionEnabled(true);
    auto b = two->btnRightOpr();
    b->setHidden(true);
    b->setEnabled(false);
    auto sender = msg->msgSenderName();
    auto showIcon = [&](const std::shared_ptr<TDXDataText>& t) {
        setImageDataText(*two->imgVIcon(), t);
        two->txtVTitle()->redrawViewWithTDXDataText(t);
    };
    showIcon(sender);
    two->txtVSecond()->redrawViewWithTDXDataText(msg->text());
    auto desc = desc_.lock();
    if (auto t = time_.lock()) t->setText(messageTime(*msg));
    auto setDesc = [&](const std::string& text) {
        if (desc) desc->setText(text);
    };
    const bool done = msg->flagOperated != 0;
    const uint8_t type = msg->msgType;

    if (auto f = std::dynamic_pointer_cast<TDXDataMsgSysFriend>(msg)) {
        setDesc(f->typeName);
        if (type == 32)
            showButton(done ? "已同意" : "同意", !done, done ? theme.color_999999() : white,
                       done ? white : theme.color_16a8ef());
        else if (type == 33)
            showButton("聊天", true, white, theme.color_Btn_Orange());
        return;
    }
    if (auto t = std::dynamic_pointer_cast<TDXDataMsgSysTower>(msg)) {
        setDesc(t->typeName);
        two->setUserInteractionEnabled(false);
        return;
    }
    if (auto s = std::dynamic_pointer_cast<TDXDataMsgSysShop>(msg)) {
        setDesc(type == 37 ? "商户充鱼" : "道具商城");
        setImageDataText(*two->imgVIcon(), nullptr);
        two->imgVIcon()->setImage(
            imageWithFileName(s->imgIcon.empty() ? "ic_default_af" : s->imgIcon));
        two->txtVTitle()->redrawViewWithTDXDataText(
            type == 37 ? TDXDataText::initWithCode(s->productID, "")
                       : TDXDataText::initWithText(s->typeName));
        return;
    }
    if (auto g = std::dynamic_pointer_cast<TDXDataMsgSysGift>(msg)) {
        setDesc(g->typeName);
        if (g->dataGift)
            showIcon(TDXDataText::initWithCode(g->dataGift->giftCode, g->dataGift->name));
        two->setUserInteractionEnabled(false);
        return;
    }
    if (auto w = std::dynamic_pointer_cast<TDXDataMsgSysWork>(msg)) {
        setDesc(w->typeName);
        if (w->codeText) showIcon(w->codeText);
        if (type == 100)
            showButton(done ? "已同意" : "同意", !done, white,
                       done ? theme.color_Btn_Disabled() : theme.color_Btn_Blue());
        return;
    }
    if (auto p = std::dynamic_pointer_cast<TDXDataMsgSysPool>(msg)) {
        setDesc("钓鱼消息");
        showIcon(TDXDataText::initWithCode(p->master, ""));
        auto text = msg->text();
        if (text && text->needPullText()) {
            std::weak_ptr<TDXTableViewCellTwo> weak = two;
            text->pullDataWithConfig([weak](bool ok, const std::shared_ptr<TDXDataText>& t) {
                if (auto c = weak.lock(); ok && c) c->txtVSecond()->redrawViewWithTDXDataText(t);
            });
        }
        return;
    }
    auto s = std::dynamic_pointer_cast<TDXDataMsgSystem>(msg);
    if (!s) return;
    if (s->msgClass == 12 && type == 41) {
        setDesc("系统消息");
        two->txtVTitle()->redrawViewWithTDXDataText(msg->text());
        two->txtVSecond()->redrawViewWithTDXDataText(TDXDataText::initWithText("  "));
    } else if (s->msgClass == 12) {
        setDesc(s->typeName);
        two->txtVSecond()->numberOfline = 2;
    } else if (s->msgClass == 2) {
        setDesc("游戏消息");
        two->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText("文档更新中..."));
        char line[48];
        std::snprintf(line, sizeof line, "class:%d type:%d", s->msgClass, type);
        two->txtVSecond()->redrawViewWithTDXDataText(TDXDataText::initWithText(line));
    } else if (s->msgClass == 200 && (type == 50 || type == 37)) {
        setDesc(s->typeName);
        if (s->dataRoom) showIcon(TDXDataText::initWithCode(s->dataRoom->code, ""));
        if (type == 50)
            showButton(done ? "已同意" : "同意", !done, white,
                       done ? pf::UIColor::clearColor() : theme.color_Btn_Blue());
    } else if (s->msgClass == 200 && type == 51) {
        setDesc(s->typeName);
        if (s->dataPlayer) showIcon(TDXDataText::initWithCode(s->dataPlayer->playerCode, ""));
        showButton(done ? "已同意" : "同意", !done, white,
                   done ? theme.color_Btn_Disabled() : theme.color_Btn_Blue());
    } else {
        auto t = s->typeNameText();
        setDesc(t ? t->showText() : "");
    }
}
