#include "client/messages/tab/TDXVMsgUniverseCell.h"

#include <algorithm>
#include <cstdio>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr double kHeaderTop = 18, kHeaderBottom = 45, kIconTop = 55;

double avatarSide() {
    return tdxw::isLargeScreen() ? 43 : 40;
}
double columnX() {
    return tdxw::isLargeScreen() ? 67 : 64;
}
double columnWidth() {
    return TDXTableViewCell::getCellWidth() - 36 - avatarSide() - 55;
}
double titleLine() {
    return tdxw::theme().font_Title().lineHeight();
}
double contentLine() {
    return tdxw::theme().font_Content().lineHeight();
}

bool isNetCatch(const TDXDataMsg& m) {
    return m.msgClass == 2 && m.msgType == 32;
}

// The text the card measures and draws, in the card's font (the message's own text carries
// the chat's): a join application shows its reason instead.
std::shared_ptr<TDXDataText> cardText(const std::shared_ptr<TDXDataMsg>& msg) {
    if (msg->msgClass == 200 && msg->msgType == 51 && !msg->msgDesc.empty())
        return TDXDataText::initWithText(msg->msgDesc);
    auto t = msg->text();
    if (t) t->font = specFromFont(tdxw::theme().font_Content());
    return t;
}

std::shared_ptr<TDXDataText> codeText(uint64_t code, const std::string& preset = {}) {
    return TDXDataText::initWithCode(code, preset);
}

std::shared_ptr<pf::UIView> separator(const pf::CGRect& frame) {
    auto v = std::make_shared<pf::UIView>(frame);
    v->setBackgroundColor(tdxw::theme().color_Separate());
    return v;
}

// The word after "捞得你的：" by the kind of thing the net caught.
const char* caughtWord(uint64_t objCode) {
    switch (TDXCode(objCode).type()) {
        case 0:
            return "个人资料";
        case 7:
            return "资讯";
        case 5:
            return "群资料";
        case 2:
            return "商家";
        default:
            return "物品";
    }
}

}  // namespace

std::shared_ptr<TDXVMsgUniverseCell> TDXVMsgUniverseCell::initWithStyle(
    pf::UITableViewCellStyle style, const std::string& reuseIdentifier) {
    auto c = std::make_shared<TDXVMsgUniverseCell>(style, reuseIdentifier);
    c->setup();
    return c;
}

double TDXVMsgUniverseCell::getCellHeight(const std::shared_ptr<TDXDataMsg>& msg) {
    if (!msg) return 0;
    double h = 10;
    if (auto text = cardText(msg)) {
        text->numberOfline = 0;
        TDXRichTextView::sizeOfTDXDataText(*text, columnWidth());
        h = std::max(h, text->heightUsed);
    }
    if (isNetCatch(*msg)) h += titleLine() + 12;
    return h + (tdxw::isLargeScreen() ? 98 : 95);
}

void TDXVMsgUniverseCell::setup() {
    TDXTableViewCell::setup();
    auto& theme = tdxw::theme();
    const double W = getCellWidth(), A = avatarSide(), C = columnWidth(), x = columnX();
    selectionStyle = pf::UITableViewCellSelectionStyle::None;
    auto* content = contentView();
    content->setBackgroundColor(theme.color_ffffff());

    auto band = std::make_shared<pf::UIView>(pf::CGRect(0, 0, W, kHeaderTop));
    band->setBackgroundColor(theme.color_Bg_VC());
    content->addSubview(band);
    content->addSubview(separator({0, kHeaderTop, W, theme.height_Separate()}));
    content->addSubview(
        separator({12, kHeaderBottom - theme.height_Separate(), W - 24, theme.height_Separate()}));

    auto label = [&](const pf::CGRect& frame, pf::NSTextAlignment align) {
        auto l = std::make_shared<pf::UILabel>(frame);
        l->setFont(theme.font_Content());
        l->setTextColor(theme.color_Content());
        l->setTextAlignment(align);
        content->addSubview(l);
        return l;
    };
    const double headerH = kHeaderBottom - kHeaderTop;
    auto name = label({12, kHeaderTop, W / 2, headerH}, pf::NSTextAlignment::Left);
    labName_ = name;
    auto time = label({W / 2 - 12, kHeaderTop, W / 2, headerH}, pf::NSTextAlignment::Right);
    labTime_ = time;

    auto rich = [&](const pf::CGRect& frame, const pf::UIFont& font, const pf::UIColor& color) {
        auto v = std::make_shared<TDXRichTextView>();
        v->setRFrame(frame);
        v->setFrame(frame);
        v->font = font;
        v->textColor = color;
        // The card pulls names itself, so it can tell the list when the height changed.
        v->isAutoPullRefuse = true;
        v->setUserInteractionEnabled(false);
        content->addSubview(v);
        return v;
    };
    const double nameY = kHeaderTop + (headerH - contentLine()) / 2;
    auto header =
        rich({12, nameY, W * 2 / 3, contentLine()}, theme.font_Content(), theme.color_Content());
    auto title = rich({x, kIconTop, C, titleLine()}, theme.font_Title(), theme.color_Title());
    txtContent_ = rich({x, kIconTop + titleLine() + 5, C, contentLine()}, theme.font_Content(),
                       theme.color_Content());
    auto addr = rich({12, kIconTop + A + 10, W - 24, titleLine()}, theme.font_Title(),
                     theme.color_Content());
    for (auto& line : {header, title, addr}) line->numberOfline = 1;
    txtName_ = header;
    txtTitle_ = title;
    txtAddr_ = addr;

    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(12, kIconTop, A, A));
    icon->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
    icon->setUserInteractionEnabled(true);
    std::weak_ptr<TDXVMsgUniverseCell> weak = sharedAs<TDXVMsgUniverseCell>();
    icon->addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
            if (auto self = weak.lock()) self->handleElementClicked();
        }));
    content->addSubview(icon);
    icon_ = icon;

    auto count = label({x + C - 60, kIconTop, 60, titleLine()}, pf::NSTextAlignment::Center);
    count->setBackgroundColor(theme.color_d7d7d7());
    count->layer().cornerRadius = 3;
    count->setClipsToBounds(true);
    labCount_ = count;

    auto btn = std::make_shared<pf::UIButton>(
        pf::CGRect(W - 12 - 55, tdxw::isLargeScreen() ? 65.5 : 64, 55, 22));
    btn->setTitleFont(theme.font_11());
    btn->setTitleColor(theme.color_ffffff(), pf::UIControlStateNormal);
    btn->layer().cornerRadius = 3;
    btn->setClipsToBounds(true);
    btn->addTarget(sharedAs<TDXVMsgUniverseCell>(), &TDXVMsgUniverseCell::btnClicked,
                   pf::UIControlEventTouchUpInside);
    content->addSubview(btn);
    btnOpr_ = btn;

    auto bottom = separator({12, 0, W - 12, 0.5});
    content->addSubview(bottom);
    bottom_ = bottom;
}

void TDXVMsgUniverseCell::setHeader(const std::string& plain) {
    if (auto l = labName_.lock()) {
        l->setHidden(false);
        l->setText(plain);
    }
    if (auto r = txtName_.lock()) r->setHidden(true);
}

void TDXVMsgUniverseCell::setHeaderRich(const std::shared_ptr<TDXDataText>& text) {
    if (auto l = labName_.lock()) l->setHidden(true);
    if (auto r = txtName_.lock()) {
        r->setHidden(false);
        r->redrawViewWithTDXDataText(text ? text : TDXDataText::init());
    }
}

void TDXVMsgUniverseCell::setTitle(const std::shared_ptr<TDXDataText>& text) {
    auto t = txtTitle_.lock();
    if (!t) return;
    t->redrawViewWithTDXDataText(text);
    if (!text || !text->needPullText()) return;
    std::weak_ptr<TDXVMsgUniverseCell> weak = sharedAs<TDXVMsgUniverseCell>();
    std::weak_ptr<TDXDataMsg> shown = msg_;
    text->pullDataWithConfig([weak, shown](bool ok, const std::shared_ptr<TDXDataText>& pulled) {
        auto self = weak.lock();
        auto m = shown.lock();
        if (!ok || !self || !self->shows(m.get())) return;
        if (auto t = self->txtTitle_.lock()) t->redrawViewWithTDXDataText(pulled);
    });
}

void TDXVMsgUniverseCell::setContent(const std::shared_ptr<TDXDataText>& text, bool pulled) {
    auto v = txtContent_.lock();
    if (!v) return;
    auto t = text ? text : TDXDataText::init();
    const double line = contentLine();
    const int64_t lines = static_cast<int64_t>(t->heightUsed / line + 1);
    t->numberOfline = lines;
    v->numberOfline = lines;
    const pf::CGRect f = v->rFrame();
    v->setRFrame({f.origin.x, f.origin.y, columnWidth(), lines * line});
    v->redrawViewWithTDXDataText(t);
    if (pulled || t->isEmpty() || !t->needPullText()) return;
    std::weak_ptr<TDXVMsgUniverseCell> weak = sharedAs<TDXVMsgUniverseCell>();
    std::weak_ptr<TDXDataMsg> shown = msg_;
    t->pullDataWithConfig([weak, shown](bool ok, const std::shared_ptr<TDXDataText>& done) {
        auto m = shown.lock();
        if (!ok || !m) return;
        // The pulled text belongs to the notice whatever the cell shows now.
        m->setText(done);
        auto self = weak.lock();
        if (!self || !self->shows(m.get())) return;
        done->numberOfline = 0;
        TDXRichTextView::sizeOfTDXDataText(*done, columnWidth());
        self->setContent(done, true);
        if (auto d = self->delegateRefresh.lock()) d->msgCellNeedReload(*self);
    });
}

void TDXVMsgUniverseCell::showButton(const std::string& pending, const std::string& handled,
                                     bool handledClear, bool handledWhite) {
    auto b = btnOpr_.lock();
    auto m = msg_.lock();
    if (!b || !m) return;
    auto& theme = tdxw::theme();
    const bool done = m->flagOperated != 0;
    b->setHidden(false);
    b->setEnabled(!done);
    b->setTitle(done ? handled : pending, pf::UIControlStateNormal);
    // A handled notice's button is disabled, and keeps the title colour it is given.
    for (unsigned state : {pf::UIControlStateNormal, pf::UIControlStateDisabled})
        b->setTitleColor(theme.color_ffffff(), state);
    b->setBackgroundColor(done ? theme.color_Btn_Disabled() : theme.color_Btn_Blue());
    if (done && handledClear) b->setBackgroundColor(pf::UIColor::clearColor());
    if (done && handledWhite) {
        b->setBackgroundColor(theme.color_ffffff());
        for (unsigned state : {pf::UIControlStateNormal, pf::UIControlStateDisabled})
            b->setTitleColor(theme.color_999999(), state);
    }
}

void TDXVMsgUniverseCell::setupData(const std::shared_ptr<TDXDataMsg>& msg) {
    data = msg;
    msg_ = msg;
    if (!msg) return;
    if (auto b = btnOpr_.lock()) {
        b->setEnabled(msg->flagOperated == 0);
        b->setHidden(true);
    }
    if (auto c = labCount_.lock()) c->setHidden(true);
    if (auto a = txtAddr_.lock()) a->setHidden(true);
    const double h = getCellHeight(msg);
    if (auto line = bottom_.lock()) line->setFrame({12, h - 0.5, getCellWidth() - 12, 0.5});
    if (auto icon = icon_.lock()) {
        icon->setImage(imageWithFileName("ic_default_player"));
        setImageDataText(*icon, msg->msgSenderName());
    }
    setTitle(msg->msgSenderName());
    if (auto t = txtContent_.lock()) {
        const pf::CGRect f = t->rFrame();
        t->setRFrame({columnX(), kIconTop + titleLine() + 5, columnWidth(), f.size.height});
    }
    setContent(cardText(msg), false);
    if (auto l = labTime_.lock())
        l->setText(TDXDate::date2StringWithInterval(msg->msgTime(), true));
    bindKind(msg);
}

void TDXVMsgUniverseCell::bindKind(const std::shared_ptr<TDXDataMsg>& msg) {
    auto& theme = tdxw::theme();
    const uint8_t type = msg->msgType;
    auto icon = icon_.lock();
    auto showIcon = [&](const std::shared_ptr<TDXDataText>& text) {
        if (icon) setImageDataText(*icon, text);
        setTitle(text);
    };
    auto plain = [](const std::shared_ptr<TDXDataText>& t) { return t ? t->showText() : ""; };

    if (auto f = std::dynamic_pointer_cast<TDXDataMsgSysFriend>(msg)) {
        setHeader(f->typeName);
        if (type == 32) {
            showButton("同意", "已同意", false, true);
            if (auto b = btnOpr_.lock(); b && f->flagOperated == 0)
                b->setBackgroundColor(theme.color_16a8ef());
        } else if (type == 33) {
            showButton("聊天", "聊天", false, false);
            if (auto b = btnOpr_.lock()) {
                b->setEnabled(true);
                b->setBackgroundColor(theme.color_Btn_Orange());
            }
        }
        // Seal results, charm failures and recommendations offer nothing to answer here.
        return;
    }
    if (auto s = std::dynamic_pointer_cast<TDXDataMsgSysShop>(msg)) {
        setHeader(type == 37 ? "商户充鱼" : "道具商城");
        if (icon) {
            setImageDataText(*icon, nullptr);
            icon->setImage(imageWithFileName(s->imgIcon.empty() ? "ic_default_af" : s->imgIcon));
        }
        setTitle(type == 37 ? codeText(s->productID) : TDXDataText::initWithText(s->typeName));
        return;
    }
    if (auto g = std::dynamic_pointer_cast<TDXDataMsgSysGift>(msg)) {
        setHeader(g->typeName);
        if (g->dataGift) showIcon(codeText(g->dataGift->giftCode, g->dataGift->name));
        return;
    }
    if (auto w = std::dynamic_pointer_cast<TDXDataMsgSysWork>(msg)) {
        if (type == 103 || type == 106 || type == 107 || type == 114)
            setHeaderRich(w->typeNameText);
        else
            setHeader(w->typeName);
        if (w->codeText) showIcon(w->codeText);
        if (type == 100 || type == 111 || type == 113 || type == 115 || type == 117)
            showButton("同意", "已同意", false, false);
        return;
    }
    if (auto p = std::dynamic_pointer_cast<TDXDataMsgSysPool>(msg)) {
        setHeader("钓鱼消息");
        showIcon(codeText(p->master));
        return;
    }
    auto s = std::dynamic_pointer_cast<TDXDataMsgSystem>(msg);
    if (!s) {
        if (auto l = labName_.lock()) l->setHidden(true);
        if (auto r = txtName_.lock()) r->setHidden(true);
        return;
    }
    switch (s->msgClass) {
        case 12:
            if (type == 41) {
                setHeader("系统消息");
                // A copy: the content lays the same text out in another font.
                setTitle(TDXDataText::initWithDataText(s->text()));
            } else {
                setHeader(plain(s->typeNameText()));
            }
            return;
        case 2:
            if (type == 32) {
                setHeader("鱼网消息");
                auto text =
                    TDXDataText::initWithText(std::string("捞得你的：") + caughtWord(s->objCode));
                text->numberOfline = 0;
                TDXRichTextView::sizeOfTDXDataText(*text, columnWidth());
                setContent(text, true);
                if (auto a = txtAddr_.lock()) {
                    auto addr = TDXDataText::initWithText("地址：");
                    addr->addCodeLand(s->landCode, "");
                    a->setHidden(false);
                    a->redrawViewWithTDXDataText(addr);
                }
                if (auto c = labCount_.lock()) {
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%ug", s->count);
                    c->setText(buf);
                    c->setHidden(false);
                }
            } else if (type == 50) {
                setHeader("道具");
                showIcon(codeText(s->objCode, "鱼车获得"));
            } else {
                setHeader("游戏消息");
            }
            return;
        case 200:
            setHeaderRich(s->typeNameText());
            if (type == 51) {
                if (s->dataPlayer) showIcon(codeText(s->dataPlayer->playerCode));
                if (!s->msgDesc.empty()) {
                    auto reason = TDXDataText::initWithText(s->msgDesc);
                    reason->numberOfline = 0;
                    TDXRichTextView::sizeOfTDXDataText(*reason, columnWidth());
                    reason->heightUsed = std::min(reason->heightUsed, contentLine() * 2 - 1);
                    setContent(reason, true);
                }
                showButton("同意", "已同意", false, false);
            } else {
                if (type == 50 && icon) setImageDataText(*icon, codeText(s->invitorCode));
                if (s->dataRoom) setTitle(codeText(s->dataRoom->code));
                if (type == 50) showButton("同意", "已同意", true, false);
            }
            return;
        case 27: {
            if (type == 36)
                setHeaderRich(s->typeNameText());
            else
                setHeader(plain(s->typeNameText()));
            uint64_t code = s->msgSender;
            if (type == 32 || type == 34 || type == 35)
                code = s->entityCode ? s->entityCode : s->media()->entityCode();
            else if (type == 33)
                code = s->associationCode;
            showIcon(codeText(code));
            if (type == 32) showButton("去偷菜", "去偷菜", false, false);
            if (type == 34) showButton("晒", "晒", false, false);
            if (type == 36) showButton("接受", "接受", false, false);
            return;
        }
        case 28:
            setHeader("钱包消息");
            return;
        case 202:
            setHeader(plain(s->typeNameText()));
            showIcon(codeText(s->media()->entityCode()));
            if (type == 32) {
                if (s->textOther) {
                    s->textOther->numberOfline = 0;
                    TDXRichTextView::sizeOfTDXDataText(*s->textOther, columnWidth());
                    setContent(s->textOther, true);
                }
                showButton("接受", "已接受", false, false);
            }
            return;
        case 30:
            setHeaderRich(s->typeNameText());
            if (type == 39) {
                if (s->dataSec) setTitle(TDXDataText::initWithText(s->dataSec->title));
            } else if (type != 32) {
                auto live = TDXDataText::init();
                live->addCodeLive(s->landCode, "");
                setTitle(live);
            }
            if (type == 32) showButton("同意", "已同意", false, false);
            return;
        default:
            setHeader(plain(s->typeNameText()));
            return;
    }
}

void TDXVMsgUniverseCell::btnClicked(pf::UIControl&) {
    if (auto d = delegateCell.lock()) d->cellItemOperation(*this);
}

void TDXVMsgUniverseCell::handleElementClicked() {
    if (auto d = delegateCell.lock()) d->cellElementClicked(*this);
}
