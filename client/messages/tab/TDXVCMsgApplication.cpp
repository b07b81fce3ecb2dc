#include "client/messages/tab/TDXVCMsgApplication.h"

#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr uint8_t kClassFriend = 1;
constexpr uint8_t kTypeInvite = 50, kTypeApply = 51;
constexpr uint8_t kOprApprove = 132, kOprAccept = 131;

TDXThemeConfig& appTheme() {
    return TDXThemeConfig::sharedInstance();
}

}  // namespace

TDXApplicationSources& TDXVCMsgApplication::sources() {
    static TDXApplicationSources s;
    return s;
}

TDXVCMsgApplication::Kind TDXVCMsgApplication::kind() const {
    const uint8_t cls = dataMsg ? dataMsg->msgClass : 0;
    const uint8_t type = dataMsg ? dataMsg->msgType : 0;
    if (cls == kClassFriend) return Kind::FriendRequest;
    if (type == kTypeApply) return Kind::JoinApplication;
    if (type == kTypeInvite) return Kind::RoomInvitation;
    return Kind::JoinRoom;
}

uint64_t TDXVCMsgApplication::sessionCode() const {
    return dataSession ? dataSession->targetCode : 0;
}

void TDXVCMsgApplication::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupData();
}

void TDXVCMsgApplication::setLoading(bool on) {
    loading_ = on;
    TDXNavigationItem::setLoading(navigationItem(), on);
}

void TDXVCMsgApplication::addHeader(const std::string& title, const std::string& line) {
    auto& t = appTheme();
    const double w = view()->bounds().size.width;
    auto section = std::make_shared<pf::UIView>(pf::CGRect(0, height_, w, 70));
    section->setBackgroundColor(t.color_ffffff());
    auto name = std::make_shared<pf::UILabel>(pf::CGRect(12, 12, w - 24, 22));
    name->setFont(t.font_Title());
    name->setText(title);
    section->addSubview(name);
    auto second = std::make_shared<pf::UILabel>(pf::CGRect(12, 38, w - 24, 20));
    second->setFont(t.font_13());
    second->setTextColor(t.color_Content());
    second->setText(line);
    section->addSubview(second);
    view()->addSubview(section);
    height_ += 70;
}

void TDXVCMsgApplication::setupData() {
    height_ = 64;
    setLoading(true);
    auto weak = weakMe();
    auto& src = sources();
    switch (kind()) {
        case Kind::FriendRequest: {
            TDXNavigationItem::setNewTitle(navigationItem(), std::string("好友请求"));
            height_ += 20;
            dataPlayer.playerCode = dataMsg->msgSender;
            if (!src.playerBasic) return setLoading(false);
            src.playerBasic(dataPlayer.playerCode,
                            [weak](auto player, bool ok, const std::string& err) {
                                auto me = weak.lock();
                                if (!me) return;
                                if (!player || !ok) {
                                    me->setLoading(false);
                                    TDXHUD::showWithText(err);
                                    return;
                                }
                                me->dataPlayer.tidemarID = player->tidemarID;
                                me->dataPlayer.nickName = player->nickName;
                                me->addHeader(player->nickName, player->tidemarID);
                                me->addHeader(me->textHis, std::string());
                                auto& src = sources();
                                auto decide = [weak](uint8_t relation, bool ok) {
                                    auto me = weak.lock();
                                    if (!me) return;
                                    // Only a check that succeeded may call the request answered; a
                                    // failed one leaves the button to the server's answer when it
                                    // is pressed.
                                    const bool friends = ok && relation == 0;
                                    me->strBtnTitle = friends ? "已同意" : "同意";
                                    if (me->dataMsg) me->dataMsg->flagOperated = friends ? 1 : 0;
                                    if (friends) me->markHandled(false);
                                    if (!friends && ok && relation == 1) me->buildReply();
                                    me->buildButton(!friends);
                                    me->setLoading(false);
                                };
                                if (src.isMyFriend)
                                    src.isMyFriend(me->dataPlayer.playerCode, decide);
                                else
                                    decide(0, false);
                            });
            return;
        }
        case Kind::JoinApplication:
        case Kind::RoomInvitation: {
            const bool apply = kind() == Kind::JoinApplication;
            TDXNavigationItem::setNewTitle(navigationItem(),
                                           std::string(apply ? "申请加群" : "邀请进群"));
            if (!dataRoom) dataRoom = TDXApplicationSources::Room{};
            if (!apply) {
                dataRoom->code = dataMsg->msgSender;
                addHeader(dataRoom->name, std::string());
                buildButton(dataMsg->flagOperated == 0);
                setLoading(false);
                return;
            }
            height_ += 20;
            addHeader(dataPlayer.nickName, dataPlayer.tidemarID);
            buildButton(true);
            if (!src.isMember) return setLoading(false);
            src.isMember(*dataRoom, dataPlayer.playerCode, [weak](bool member, bool ok) {
                auto me = weak.lock();
                if (!me) return;
                me->setLoading(false);
                if (!member || !ok) return;
                me->strBtnTitle = "已同意申请";
                me->markHandled(true);
                me->setBtnState(false);
            });
            return;
        }
        case Kind::JoinRoom: {
            TDXNavigationItem::setNewTitle(navigationItem(), std::string("加入群"));
            const uint64_t code = dataRoom ? dataRoom->code : 0;
            if (!src.room) return setLoading(false);
            src.room(code, [weak](auto room, bool ok, const std::string& err) {
                auto me = weak.lock();
                if (!me) return;
                if (!room || !ok) {
                    me->setLoading(false);
                    TDXHUD::showWithText(err);
                    return;
                }
                const uint8_t flag = me->dataRoom ? me->dataRoom->flag : 0;
                me->dataRoom = *room;
                me->dataRoom->flag = flag;
                me->addHeader(room->name, "(共" + std::to_string(room->memberCount) + "人)");
                auto account =
                    AppDelegate::shared() ? AppDelegate::shared()->loginAccount() : nullptr;
                auto decide = [weak](bool member, bool ok) {
                    auto me = weak.lock();
                    if (!me) return;
                    if (member && ok) me->dataRoom->flag = 1;
                    me->strBtnTitle = me->dataRoom->flag != 0 ? "已加入" : "加入";
                    me->buildButton(me->dataRoom->flag != 1);
                    me->setLoading(false);
                };
                if (sources().isMember)
                    sources().isMember(*me->dataRoom, account ? account->accountCode() : 0, decide);
                else
                    decide(false, false);
            });
            return;
        }
    }
}

void TDXVCMsgApplication::buildButton(bool enabled) {
    if (!confirm_) {
        const double w = view()->bounds().size.width;
        confirm_ = std::make_shared<pf::UIButton>(pf::CGRect((w - 90) / 2, height_ + 20, 90, 36));
        confirm_->layer().cornerRadius = 5;
        confirm_->setClipsToBounds(true);
        confirm_->addTarget(std::static_pointer_cast<TDXVCMsgApplication>(sharedController()),
                            &TDXVCMsgApplication::buttonClicked, pf::UIControlEventTouchUpInside);
        view()->addSubview(confirm_);
    }
    setBtnState(enabled);
}

void TDXVCMsgApplication::buildReply() {
    if (reply_) return;
    auto& t = appTheme();
    const double w = view()->bounds().size.width;
    reply_ = std::make_shared<pf::UIButton>(pf::CGRect(w - 15 - 50, height_ - 15 - 25, 50, 25));
    reply_->layer().cornerRadius = 3;
    reply_->layer().borderWidth = 1;
    reply_->layer().borderColor = t.color_Btn_Blue();
    reply_->setTitle(std::string("回复"), pf::UIControlStateNormal);
    reply_->setTitleColor(t.color_Btn_Blue(), pf::UIControlStateNormal);
    reply_->setTitleFont(t.font_13());
    reply_->addTarget(std::static_pointer_cast<TDXVCMsgApplication>(sharedController()),
                      &TDXVCMsgApplication::buttonClicked, pf::UIControlEventTouchUpInside);
    view()->addSubview(reply_);
}

void TDXVCMsgApplication::setBtnState(bool enabled) {
    if (!confirm_) return;
    auto& t = appTheme();
    confirm_->setBackgroundColor(enabled ? std::optional<pf::UIColor>(t.color_Btn_Blue())
                                         : std::optional<pf::UIColor>(pf::UIColor::clearColor()));
    confirm_->setTitleColor(enabled ? t.color_ffffff() : t.color_Content(),
                            pf::UIControlStateNormal);
    confirm_->setEnabled(enabled);
    confirm_->setUserInteractionEnabled(enabled);
    const std::string title = !strBtnTitle.empty() ? strBtnTitle : enabled ? "同意" : "已同意";
    confirm_->setTitle(title, pf::UIControlStateNormal);
}

void TDXVCMsgApplication::markHandled(bool post) {
    if (!dataMsg) return;
    if (sources().storeHandled) sources().storeHandled(*dataMsg);
    dataMsg->flagOperated = 1;
    if (post) postNotification("kNotification_Msg_Changed", dataMsg);
}

void TDXVCMsgApplication::buttonClicked(pf::UIControl& sender) {
    if (&sender != confirm_.get()) return showAlert();
    resignKeyboard(view().get());
    auto weak = weakMe();
    auto& src = sources();
    const uint64_t msgCode = dataMsg ? dataMsg->msgCode : 0;
    auto failed = [](const std::string& err) { TDXHUD::showWithText(err); };
    switch (kind()) {
        case Kind::FriendRequest:
            if (!src.friendConfirm) return;
            src.friendConfirm(dataPlayer.playerCode, sessionCode(), msgCode,
                              [weak, failed](bool ok, const std::string& err) {
                                  auto me = weak.lock();
                                  if (!me) return;
                                  if (!ok) return failed(err);
                                  me->strBtnTitle = "已同意";
                                  me->setBtnState(false);
                                  if (me->reply_) me->reply_->setHidden(true);
                              });
            return;
        case Kind::JoinApplication:
        case Kind::RoomInvitation: {
            if (!src.roomOperator || !dataRoom) return;
            const bool apply = kind() == Kind::JoinApplication;
            src.roomOperator(*dataRoom, apply ? kOprApprove : kOprAccept, dataPlayer.playerCode,
                             msgCode, sessionCode(),
                             [weak, failed, apply](bool ok, const std::string& err) {
                                 auto me = weak.lock();
                                 if (!me) return;
                                 if (!ok) return failed(err);
                                 if (!apply)
                                     me->strBtnTitle = "已同意";
                                 else
                                     me->strBtnTitle.clear();
                                 me->setBtnState(false);
                                 me->markHandled(true);
                             });
            return;
        }
        case Kind::JoinRoom:
            if (!src.roomRequest || !dataRoom) return;
            src.roomRequest(*dataRoom, strRepplyReason, msgCode,
                            [weak, failed](bool ok, const std::string& err) {
                                auto me = weak.lock();
                                if (!me) return;
                                if (!ok) return failed(err);
                                me->strBtnTitle = "等待验证";
                                me->setBtnState(false);
                            });
            return;
    }
}

bool TDXVCMsgApplication::allowsReplyEdit(const std::string& current, const std::string& inserted) {
    return pf::utf16Length(current) + pf::utf16Length(inserted) <= kReplyLimit;
}

bool TDXVCMsgApplication::shouldChangeTextInRange(pf::UITextView& tv, pf::NSRange,
                                                  const std::string& text) {
    if (allowsReplyEdit(tv.text(), text)) return true;
    TDXHUD::showWithText(std::string("最多输入50字"));
    return false;
}

bool TDXVCMsgApplication::sendReply(const std::string& text) {
    strRepplyReason = text;
    if (text.empty()) {
        TDXHUD::showWithText(std::string("输入不能为空"));
        return false;
    }
    auto& src = sources();
    if (src.friendChatTemp)
        src.friendChatTemp(dataPlayer.playerCode, sessionCode(), dataMsg ? dataMsg->msgCode : 0,
                           otherPreCode, text, [](bool ok, const std::string& err) {
                               TDXHUD::showWithText(ok ? std::string("发送成功") : err);
                           });
    return true;
}

void TDXVCMsgApplication::showAlert() {
    auto& t = appTheme();
    auto holder = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 270, 80));
    replyBox_ = std::make_shared<pf::UITextView>(pf::CGRect(0, 0, 270, 80));
    replyBox_->setTextColor(t.color_Title());
    replyBox_->setFont(t.font_13());
    replyBox_->setTextViewDelegate(
        std::static_pointer_cast<TDXVCMsgApplication>(sharedController()));
    holder->addSubview(replyBox_);
    auto weak = weakMe();
    TDXAlertView::dismissWhileComfirm(false);
    TDXAlertView::alertWithView(holder, std::nullopt, [weak](int64_t, bool cancel) {
        auto me = weak.lock();
        if (!me) return;
        if (cancel) {
            TDXAlertView::dismiss();
            return;
        }
        if (me->sendReply(me->replyBox_ ? me->replyBox_->text() : std::string()))
            TDXAlertView::dismiss();
    });
    replyBox_->becomeFirstResponder();
}

void TDXVCMsgApplication::cleanSelf() {
    if (hadCleaned()) return;
    dataSession.reset();
    dataMsg.reset();
    dataRoom.reset();
    if (confirm_) confirm_->removeFromSuperview();
    if (reply_) reply_->removeFromSuperview();
    confirm_.reset();
    reply_.reset();
    replyBox_.reset();
    TDXViewController::cleanSelf();
}
