#include "client/contacts/friends/TDXVCFriendsEditors.h"

#include <any>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/friends/TDXFriendsData.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UILabel.h"

namespace Nav = TDXNavigationItem;
using TDXFriendsData::screenWidth;
using TDXFriendsData::theme;

// ---- note name ----

void TDXVCFriendsRemark::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Opened by class name: the friend comes as the screen's data, the block as a parameter.
    if (!myFriend.lock())
        if (auto f = std::dynamic_pointer_cast<TDXDataFriend>(aData)) myFriend = f;
    if (!block_ && mDicParam)
        if (auto it = mDicParam->find("block"); it != mDicParam->end())
            if (auto* b = std::any_cast<Block>(&it->second)) block_ = *b;
    std::weak_ptr<TDXVCFriendsRemark> weak =
        std::static_pointer_cast<TDXVCFriendsRemark>(sharedController());
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->ensure();
        },
        std::nullopt, std::string("ic_navi_finish"));
    if (aNavigationController(*this))
        Nav::setBackItemWithTarget(
            navigationItem(),
            [weak] {
                if (auto s = weak.lock()) s->askToLeave();
            },
            std::nullopt);
    Nav::setNewTitle(navigationItem(), std::string("设置备注名"));
    const double w = screenWidth();
    auto panel = std::make_shared<pf::UIView>(pf::CGRect{0, 84, w, 44});
    panel->setBackgroundColor(theme().color_ffffff());
    view()->addSubview(panel);
    textLimit_ = TDXVTextLimitInput::initWithFrame(pf::CGRect{10, 0, w - 10, 44}, 0);
    textLimit_->setBackgroundColor(theme().color_ffffff());
    if (auto f = myFriend.lock())
        if (auto t = f->noteNameText()) textLimit_->setPlaceholder(t->showText());
    textLimit_->setMaxLength(kMaxLength);
    panel->addSubview(textLimit_);
}

void TDXVCFriendsRemark::ensure() {
    if (block_) block_(false, textLimit_ ? textLimit_->text() : std::string());
}

void TDXVCFriendsRemark::askToLeave() {
    resignKeyboard(view().get());
    if (textLimit_) textLimit_->setIsBecomFirstResponder(false);
    std::weak_ptr<TDXVCFriendsRemark> weak =
        std::static_pointer_cast<TDXVCFriendsRemark>(sharedController());
    TDXAlertView::alertWithTitle(std::string("确定放弃本次修改吗?"), std::nullopt,
                                 [weak](int64_t, bool isCancel) {
                                     if (isCancel) return;
                                     TDXAlertView::dismiss();
                                     if (auto s = weak.lock()) s->pullBack();
                                 });
}

void TDXVCFriendsRemark::cleanSelf() {
    if (hadCleaned()) return;
    if (textLimit_) textLimit_->removeFromSuperview();
    textLimit_.reset();
    block_ = nullptr;
    TDXViewController::cleanSelf();
}

// ---- friend request ----

void TDXVCFriendsRequest::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (!msgFriend) msgFriend = std::dynamic_pointer_cast<TDXDataMsgSysFriend>(aData);
    Nav::setNewTitle(navigationItem(), std::string("好友申请"));
    std::weak_ptr<TDXVCFriendsRequest> weak =
        std::static_pointer_cast<TDXVCFriendsRequest>(sharedController());
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->navRightItemClicked();
        },
        std::nullopt, std::string("ic_navi_finish"));
    setup();
}

void TDXVCFriendsRequest::setup() {
    const double w = screenWidth();
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{10, 74, w, 20});
    label->setText("您需要发送验证申请,等待对方通过");
    label->setTextColor(theme().color_Content());
    label->setFont(theme().font_Content());
    view()->addSubview(label);
    textView_ = std::make_shared<pf::UITextView>(pf::CGRect{10, 94, w - 20, 150});
    textView_->setText(kPrompt);
    textView_->setTextColor(theme().color_Content());
    textView_->setFont(theme().font_Content());
    textView_->setTextViewDelegate(
        std::static_pointer_cast<TDXVCFriendsRequest>(sharedController()));
    view()->addSubview(textView_);
    textView_->becomeFirstResponder();
}

bool TDXVCFriendsRequest::textViewShouldBeginEditing(pf::UITextView& tv) {
    if (promptShown_ && tv.text() == kPrompt) tv.setText("");
    promptShown_ = false;
    return true;
}

bool TDXVCFriendsRequest::shouldChangeTextInRange(pf::UITextView& tv, pf::NSRange,
                                                  const std::string& text) {
    if (text == "\n") tv.resignFirstResponder();
    return true;
}

void TDXVCFriendsRequest::navRightItemClicked() {
    if (!msgFriend || !textView_) return;
    const std::string text = promptShown_ && textView_->text() == kPrompt ? "" : textView_->text();
    TDXLAPIFriends::friendRequest(msgFriend->msgSender, text, 0, 0, [](const TDXDataErrorPtr& e) {
        if (e && e->succeed())
            TDXHUD::showWithText(std::string("发送请求成功"));
        else
            TDXHUD::showWithText(e ? e->errDesc() : std::string());
    });
}

void TDXVCFriendsRequest::cleanSelf() {
    if (hadCleaned()) return;
    if (textView_) textView_->setTextViewDelegate(nullptr);
    textView_.reset();
    TDXViewController::cleanSelf();
}
