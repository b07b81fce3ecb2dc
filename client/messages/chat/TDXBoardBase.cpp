#include "client/messages/chat/TDXBoardBase.h"

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {
const char kBoardCodeKey = 0;
}  // namespace

uint64_t viewCode(const pf::UIView& view) {
    auto v = view.associated<uint64_t>(&kBoardCodeKey);
    return v ? *v : 0;
}

void setViewCode(pf::UIView& view, uint64_t code) {
    view.setAssociatedObject(&kBoardCodeKey, std::make_shared<uint64_t>(code));
}

TDXBoardBase::~TDXBoardBase() {
    stopObservingMenu();
}

void TDXBoardBase::setup(const pf::CGRect& frame,
                         const std::shared_ptr<TDXBoardBaseDelegate>& target, const TDXMsg& message,
                         const std::shared_ptr<TDXData>& receiver) {
    setFrame(frame);
    delegate = target;
    msg = message;
    msgReceiver = receiver;
    setBackgroundColor(std::nullopt);
    std::weak_ptr<TDXBoardBase> self = sharedAs<TDXBoardBase>();
    auto press = std::make_shared<pf::UILongPressGestureRecognizer>([self](auto& g) {
        if (auto b = self.lock()) b->handleLongPress(g);
    });
    press->minimumPressDuration = 0.4;
    addGestureRecognizer(press);
    auto twice = std::make_shared<pf::UITapGestureRecognizer>([self](auto&) {
        if (auto b = self.lock()) b->handleDoubleTap();
    });
    twice->numberOfTapsRequired = 2;
    addGestureRecognizer(twice);
    addGestureRecognizer(std::make_shared<pf::UITapGestureRecognizer>([self](auto&) {
        if (auto b = self.lock()) b->handleSingleTap();
    }));
}

double TDXBoardBase::needHeightForBoard(TDXDataMsg& m, const std::shared_ptr<TDXData>& r) {
    m.contentWidth = static_cast<float>(needWidthForBoard(m, r));
    return 23;
}

double TDXBoardBase::needWidthForBoard(TDXDataMsg&, const std::shared_ptr<TDXData>&) {
    return 195;
}

double TDXBoardBase::getBoardActionWidth(const std::string& title) {
    const double n = static_cast<double>(pf::utf16Length(title));
    return (n - 1) * TDXChatMetrics::lineOf(TDXThemeConfig::sharedInstance().font_Chat_Desc()) + 22;
}

void TDXBoardBase::setNeedsRebuild() {
    needsRebuild_ = true;
    setNeedsLayout();
}

void TDXBoardBase::layoutSubviews() {
    if (!needsRebuild_) return;
    needsRebuild_ = false;
    rebuildContent();
}

void TDXBoardBase::rebuildContent() {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    deltaY = 11.5;
    const double w = frame().size.width;
    frameRightAction = pf::CGRect(w - 33.5, 11.5, 22, 22);
}

void TDXBoardBase::setBoardStyle(int8_t style) {
    auto& t = TDXThemeConfig::sharedInstance();
    color_oprdesc =
        (style == 4 || style == 6) ? pf::UIColor::whiteColor() : colorWithARGBString("#484848");
    color_desc = pf::UIColor::whiteColor();
    color_separator = "#ffffff";
    boardStyle_ = style;
    struct Row {
        const char *title, *action, *attach, *cell;
    };
    static const Row rows[] = {
        {"#ff6600", "#ffffff", "board_attach_white", "board_cell_white"},
        {"#5ed3a9", "#96e2c7", "board_attach_green", "board_cell_green"},
        {"#ff5974", "#ff93a5", "board_attach_red", "board_cell_red"},
        {"#474747", "#989898", "board_attach_black", "board_cell_black"},
        {"#14b9d6", "#66d1e4", "board_attach_cyan", "board_cell_cyan"},
        {"#bcbcbc", "#e4e4e4", "board_attach_gray", "board_cell_gray"},
    };
    if (style >= 1 && style <= 6) {
        const Row& r = rows[style - 1];
        color_title = r.title;
        color_action_bg = colorWithARGBString(r.action);
        imgAttach = r.attach;
        imgCell_bg = r.cell;
        if (style == 1) {
            color_separator = "#d7d7d7";
            color_desc = colorWithARGBString("#484848");
        }
        return;
    }
    color_title = colorToString(t.color_Chat_Sub());
    color_action_bg = t.color_Badge();
    color_desc = t.color_Chat_Title();
    color_oprdesc = t.color_Chat_Title();
    color_separator = colorToString(t.color_Separate());
}

void TDXBoardBase::setIsHLight(bool on) {
    if (on == isHLight_) return;
    isHLight_ = on;
    if (auto m = message(); m && m->isResponseHighLightContent()) setNeedsRebuild();
    if (auto d = delegateRef()) d->boardHighLightChanged(on);
}

void TDXBoardBase::drawLine(pf::CGRect rect, bool span) {
    auto& t = TDXThemeConfig::sharedInstance();
    if (span) rect.origin.y += (5 - t.height_Separate()) / 2;
    auto line = std::make_shared<pf::UIView>(rect);
    line->setBackgroundColor(t.color_Separate());
    addSubview(line);
}

double TDXBoardBase::drawFish(bool showName) {
    auto m = message();
    if (!m) return 11.5;
    auto& media = m->media();
    double y = 11.5;
    auto fish = media->fishName();
    if (showName) {
        const double line =
            TDXChatMetrics::lineOf(TDXThemeConfig::sharedInstance().font_Chat_Desc());
        auto label = std::make_shared<pf::UILabel>(pf::CGRect(11.5, 11.5, 100, line));
        if (m->msgType == 45) {
            auto t = TDXDataText::initWithText("吃货鱼");
            if (fish) {
                t->font = fish->font;
                t->color = fish->color;
            }
            setDataText(*label, t);
        } else {
            setDataText(*label, fish);
        }
        addSubview(label);
        y = 11.5 + line;
    }
    auto icon =
        std::make_shared<pf::UIImageView>(pf::CGRect((frame().size.width - 45) / 2, y, 45, 45));
    setImageDataText(*icon, fish);
    addSubview(icon);
    return y + 45;
}

void TDXBoardBase::actionClick(pf::UIControl& button) {
    if (delegateRef()) actionStart(button, {});
}

void TDXBoardBase::actionStart(pf::UIControl& button, const std::any& config) {
    auto m = message();
    if (m) m->isOnAction = true;
    if (auto* b = dynamic_cast<pf::UIButton*>(&button)) updateActionBtnStyle(*b, false);
    if (auto d = delegateRef()) d->actionBoard(button.tag(), config);
}

void TDXBoardBase::updateActionBtnStyle(pf::UIButton& button, bool canOpr) {
    const int64_t tag = button.tag();
    if (tag == 4 || tag == 5 || tag == 8) return;
    auto m = message();
    if (!m) return;
    bool active = canOpr && !m->isOnAction && !m->flagOperated;
    if (m->msgClass == 2 && m->msgType == 42 && tag != 19 && tag != 22) {
        auto* room = dynamic_cast<TDXDataMsgRoom*>(m.get());
        active = active && !(room && room->flagOperated_Poker);
    }
    if (tag == 27) active = !m->flagOperated_1;
    if (tag == 24) active = true;
    if (active && m->isSendBySelf()) active = m->isSendSuccess();
    if (tag == 19 || tag == 36) active = true;

    auto& t = TDXThemeConfig::sharedInstance();
    const double h = button.frame().size.height;
    const double corner = action_Corner > 0 ? action_Corner : h / 2;
    const pf::UIColor fill = color_action_bg.value_or(t.color_Btn_Blue());
    double border = 0;
    if (action_Boarder_Width != 0)
        border = action_Boarder_Width;
    else if (color_action_border)
        border = t.height_Separate();
    button.removeAllActions(pf::UIControlEventTouchUpInside);
    if (active) {
        customStyleWithColor(button, fill, corner, border, color_action_border);
        button.addTarget(sharedAs<TDXBoardBase>(), &TDXBoardBase::actionClick,
                         pf::UIControlEventTouchUpInside);
        button.setEnabled(true);
    } else {
        customStyleWithColor(button, t.color_Btn_Disabled(), corner);
        button.setEnabled(false);
    }
}

bool TDXBoardBase::isOneToOne() const {
    return TDXChatMetrics::isPlayerReceiver(msgReceiver.lock());
}

void TDXBoardBase::handleSingleTap() {
    auto m = message();
    if (!m || m->isRelatedMsg) return;
    const bool content = m->dispType() == 0;
    const bool eventOpens =
        (m->msgClass == 10 && m->msgType == 41) || (m->msgClass == 18 && m->msgType == 49);
    if (!content && !eventOpens) return;
    if (auto d = delegateRef()) d->actionWithFullBoard();
}

void TDXBoardBase::handleDoubleTap() {
    auto m = message();
    if (!m || m->isRelatedMsg || !m->drawIcon()) return;
    if (isHLight_) resignFirstResponder();
    if (m->isSendBySelf() || isOneToOne()) return;
    auto code = TDXCode::dataWithCode(m->msgSender);
    if (code && code->type() == 0)
        if (auto d = delegateRef()) d->chatSpecial(true);
}

bool TDXBoardBase::canSendFish(TDXDataMsg& m) const {
    if (m.isSendBySelf()) return false;
    if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(msgReceiver.lock())) {
        auto account = TDXClientEnv::loginAccount();
        const uint64_t own = account ? account->accountCode : 0;
        const uint64_t family = account ? account->familyCode : 0;
        if (p->playerCode == own || p->playerCode == family) return false;
    }
    if (m.msgClass == 2 && (m.msgType == 35 || m.msgType == 39 || m.msgType == 42)) return false;
    if (m.msgClass == 29) return false;
    if (m.msgClass == 200 && m.msgType == 56) return false;
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    return !(issuer && issuer->hideChatFish);
}

std::vector<TDXMenuItem> TDXBoardBase::menuItems() {
    std::vector<TDXMenuItem> items;
    auto m = message();
    if (!m) return items;
    auto title = [](const char* key) { return TDXBundle::localizedString(key); };
    std::weak_ptr<TDXBoardBase> self = sharedAs<TDXBoardBase>();
    auto item = [&](std::string t, const char* action, void (TDXBoardBase::*method)()) {
        items.push_back({std::move(t), action, [self, method] {
                             if (auto b = self.lock()) ((*b).*method)();
                         }});
    };
    if (canSendFish(*m))
        item(title("actSendFish"), "actionSendFish", &TDXBoardBase::actionSendFish);
    if (m->msgStatus & TDXDataMsg::kStatusFailed)
        item(title("actResend"), "actionResend", &TDXBoardBase::actionResend);
    if (m->dispType() == 0) {
        const int8_t mc = m->mediaClass();
        if ((mc == TDXDataMedia::kLink || mc == TDXDataMedia::kText) && !m->isSecret)
            item(title("actCopy"), "actionCopy", &TDXBoardBase::actionCopy);
        if (mc == TDXDataMedia::kVoice) {
            auto settings = TDXAppSettings::sharedInstance();
            const bool micro = settings && settings->isMicro;
            item(title(micro ? "actPlayLoud" : "actPlayMicro") + title("actPlay"),
                 "actionChangeVoiceMode", &TDXBoardBase::actionChangeVoiceMode);
        }
        if (!m->isSecret)
            item(title("actTransmit"), "actionTransend", &TDXBoardBase::actionTransend);
    }
    bool revoke = m->canDelServer();
    if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(msgReceiver.lock()))
        revoke = revoke && p->playerCode != TDXClientEnv::loginAccountCode();
    if (revoke) item(title("actRevoke"), "actionDeleteServer", &TDXBoardBase::actionDeleteServer);
    item(title("actDelete"), "actionDelete", &TDXBoardBase::actionDelete);
    return items;
}

void TDXBoardBase::handleLongPress(pf::UIGestureRecognizer& g) {
    becomeFirstResponder();
    if (g.state() != pf::UIGestureRecognizerState::Began) return;
    auto m = message();
    if (!m || m->isRelatedMsg || m->isSending()) return;
    if (m->msgClass == 200 && (m->msgType == 54 || m->msgType == 55)) return;
    auto& menu = TDXRichTextMenu::shared();
    menu.menuItems = menuItems();
    menu.setTargetRect(pf::CGRect(0, 4, bounds().size.width, bounds().size.height - 8),
                       sharedView());
    stopObservingMenu();
    std::weak_ptr<TDXBoardBase> self = sharedAs<TDXBoardBase>();
    menuShowToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        TDXRichTextMenu::kWillShow, nullptr, [self](const pf::Notification&) {
            if (auto b = self.lock()) b->handleMenuWillShow();
        });
    menu.setMenuVisible(true, true);
    menu.update();
    setIsHLight(true);
}

void TDXBoardBase::handleMenuWillShow() {
    stopObservingMenu();
    std::weak_ptr<TDXBoardBase> self = sharedAs<TDXBoardBase>();
    menuHideToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        TDXRichTextMenu::kWillHide, nullptr, [self](const pf::Notification&) {
            if (auto b = self.lock()) b->handleMenuWillHide();
        });
    setIsHLight(true);
}

void TDXBoardBase::handleMenuWillHide() {
    stopObservingMenu();
    setIsHLight(false);
}

void TDXBoardBase::stopObservingMenu() {
    auto& center = pf::NotificationCenter::defaultCenter();
    if (menuShowToken_) center.removeObserver(menuShowToken_);
    if (menuHideToken_) center.removeObserver(menuHideToken_);
    menuShowToken_ = menuHideToken_ = 0;
}

bool TDXBoardBase::canPerformAction(const std::string& action) const {
    for (const char* a : {"actionSendFish", "actionResend", "actionCopy", "actionChangeVoiceMode",
                          "actionTransend", "actionDeleteServer", "actionDelete"})
        if (action == a) return true;
    return false;
}

void TDXBoardBase::performAction(const std::string& action) {
    for (auto& item : menuItems())
        if (item.action == action && item.handler) return item.handler();
}

bool TDXBoardBase::resignFirstResponder() {
    auto& menu = TDXRichTextMenu::shared();
    if (menu.isMenuVisible()) {
        menu.setMenuVisible(false, true);
        menu.update();
    } else {
        setIsHLight(false);
    }
    return UIView::resignFirstResponder();
}

bool TDXBoardBase::richTextViewTouchEndRun(TDXRichTextView&, const TDXRun& run) {
    if (auto d = delegateRef()) d->actionRichRun(run);
    return true;
}

void TDXBoardBase::actionTransend() {
    if (auto d = delegateRef()) d->actionMenuOpr(kMenuTransmit);
}

void TDXBoardBase::actionResend() {
    if (auto d = delegateRef()) d->actionMenuOpr(kMenuResend);
}

void TDXBoardBase::actionDelete() {
    if (auto d = delegateRef()) d->actionMenuOpr(kMenuDelete);
    resignFirstResponder();
}

void TDXBoardBase::actionDeleteServer() {
    if (auto d = delegateRef()) d->actionMenuOpr(kMenuRevoke);
    resignFirstResponder();
}

void TDXBoardBase::actionChangeVoiceMode() {
    if (auto d = delegateRef()) d->actionMenuOpr(kMenuVoiceMode);
    resignFirstResponder();
}

void TDXBoardBase::actionSendFish() {
    if (auto d = delegateRef()) d->actionMenuOpr(kMenuSendFish);
    resignFirstResponder();
}

void TDXBoardBase::actionCopy() {
    if (auto m = message()) {
        std::string text;
        if (m->isAT && m->hasText())
            text = m->text()->showText();
        else if (m->mediaClass() == TDXDataMedia::kLink)
            text = m->media()->urlLink;
        else
            text = m->media()->text;
        pf::UIPasteboard::generalPasteboard().setString(text);
    }
    resignFirstResponder();
}

void TDXBoardBase::dispose() {
    imgBackground.reset();
    imgMedia.reset();
    btnOpr.reset();
    color_desc.reset();
    color_oprdesc.reset();
}
