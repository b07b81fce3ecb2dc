// The player page's footer (tank and fish-charm entries, the main button) and its "more" menu.
#include <any>
#include <map>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/TDXPlayerChanged.h"
#include "client/contacts/friends/TDXVCFriendsEditors.h"
#include "client/contacts/picker/TDXVCSelectPlayer.h"
#include "client/contacts/players/ui/TDXPlayerScreens.h"
#include "client/contacts/players/ui/TDXVCDetailPlayer.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/rooms/ui/TDXVCSelectRoom.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXMenuDrop.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kAddFriend = "添加好友";
constexpr const char* kInvite = "邀请进群";

void pushNamed(pf::UIViewController& from, const std::string& name,
               std::map<std::string, std::any> params, std::shared_ptr<TDXData> data = nullptr) {
    auto vc = TDXScreenRegistry::create(name);
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        if (data) base->aData = std::move(data);
    }
    if (auto* nav = aNavigationController(from)) nav->pushViewController(vc, true);
}

void postChanged(uint64_t code, const std::string& key, std::any value) {
    std::map<std::string, std::any> dic{{"code", code}, {key, std::move(value)}};
    pf::NotificationCenter::defaultCenter().post(TDXPlayerChanged::kName, nullptr,
                                                 {{"object", std::any(dic)}});
}

}  // namespace

double TDXVCDetailPlayer::footerHeight() const {
    if (!isFriend()) return 49;
    return tdxw::isLargeScreen() ? 120 : 117;
}

std::shared_ptr<pf::UIView> TDXVCDetailPlayer::customFooter() {
    if (customFooter_) return customFooter_;
    const double width = pf::UIScreen::mainScreen().bounds().size.width;
    customFooter_ = std::make_shared<pf::UIView>(pf::CGRect{0, 0, width, footerHeight()});
    customFooter_->setBackgroundColor(pf::UIColor::clearColor());
    std::weak_ptr<TDXVCDetailPlayer> weak = me();

    auto ed = issuer();
    struct Entry {
        int64_t tag;
        const char* icon;
        const char* label;
    };
    std::vector<Entry> entries;
    if (isFriend()) {
        if (!(ed && ed->hideTank)) entries.push_back({kTankTag, "ic_friend_detail_tank", "鱼缸"});
        if (!(ed && ed->hideSachet)) entries.push_back({kCharmTag, "ic_yuyou_sign_yufu", "鱼符"});
    }
    double buttonY = 4.5;
    if (!entries.empty()) {
        const double barHeight = tdxw::isLargeScreen() ? 53 : 50;
        auto bar = std::make_shared<pf::UIView>(pf::CGRect{0, 0, width, barHeight});
        bar->setBackgroundColor(pf::UIColor::whiteColor());
        bar->layer().borderWidth = 0.5;
        bar->layer().borderColor = tdxw::theme().color_Separate();
        const double each = width / static_cast<double>(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            auto b = std::make_shared<pf::UIButton>(pf::CGRect{each * i, 0, each, barHeight});
            b->setTag(entries[i].tag);
            b->setBackgroundImage(
                pf::UIImage::imageWithColor(tdxw::theme().color_Section(), {1, 1}),
                pf::UIControlStateHighlighted);
            auto icon = std::make_shared<pf::UIImageView>(pf::CGRect{12, 14, 22, 22});
            icon->setImage(imageWithFileName(entries[i].icon));
            b->addSubview(icon);
            auto label = std::make_shared<pf::UILabel>(pf::CGRect{46, 15, 80, 20});
            label->setText(entries[i].label);
            label->setTextColor(tdxw::theme().color_Title());
            label->setFont(tdxw::theme().font_Title());
            b->addSubview(label);
            const int64_t tag = entries[i].tag;
            b->addAction(pf::UIControlEventTouchUpInside, [weak, tag](pf::UIControl&) {
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->changeToVC(tag);
            });
            bar->addSubview(b);
        }
        if (entries.size() == 2) {
            auto line = std::make_shared<pf::UIView>(pf::CGRect{width / 2, 0, 0.5, barHeight});
            line->setBackgroundColor(tdxw::theme().color_Separate());
            bar->addSubview(line);
        }
        customFooter_->addSubview(bar);
        buttonY = tdxw::isLargeScreen() ? 75.5 : 72.5;
    }
    auto button = std::make_shared<pf::UIButton>(pf::CGRect{12, buttonY, width - 24, 40});
    button->setTag(kMainButtonTag);
    button->setBackgroundColor(tdxw::theme().color_Btn_Orange());
    button->layer().cornerRadius = 3;
    button->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    button->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->buttonClicked(kMainButtonTag);
    });
    customFooter_->addSubview(button);
    mainButton_ = button;

    auto r = room();
    if (r && r->roleType() >= 2) {
        TDXLAPIRoom::roomIsMember(
            r->code, r->token(), playerCode(), 4,
            [weak](const std::shared_ptr<TDXDataRoomMember>& member, const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s) return;
                const bool member_ = member && !(e && e->errStatus == 1417);
                s->setMainTitle(member_ ? s->chooseMainTitle() : kInvite);
            });
    } else {
        setMainTitle(chooseMainTitle());
    }
    return customFooter_;
}

std::string TDXVCDetailPlayer::chooseMainTitle() {
    if (needComfirm && !isFriend()) return "同意";
    if (isOwnPage()) return "编辑资料";
    if (isFriend()) return "发送消息";
    return kAddFriend;
}

void TDXVCDetailPlayer::setMainTitle(const std::string& title) {
    if (auto b = mainButton_.lock()) b->setTitle(title, pf::UIControlStateNormal);
}

void TDXVCDetailPlayer::buttonClicked(int64_t tag) {
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    if (tag != kMainButtonTag) {
        const auto titles = menuTitles();
        std::vector<std::string> images;
        for (auto& t : titles) {
            if (t == "设置备注名")
                images.push_back("ic_drop_edit");
            else if (t == "发送该名片" || t == "发送名片")
                images.push_back("ic_drop_share");
            else if (t == "邀请加群")
                images.push_back("ic_drop_player_invite");
            else if (t == "删除好友")
                images.push_back("ic_drop_delete");
            else if (t == "加入黑名单" || t == "解除黑名单")
                images.push_back("ic_drop_player_shield");
            else
                images.push_back("ic_drop_hide");
        }
        TDXHUD::menuDropWithItems(TDXMenuDropItem::itemsWithTitles(titles, images), 2,
                                  std::static_pointer_cast<TDXMenuDropDelegate>(me()));
        return;
    }
    auto button = mainButton_.lock();
    const std::string title =
        button ? button->titleForState(pf::UIControlStateNormal).value_or("") : std::string();
    if (needComfirm && !isFriend()) {
        TDXHUD::show();
        TDXLAPIFriends::friendRequestConfirm(
            playerCode(), targetCode, msg ? msg->msgCode : 0, [weak](const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s) return;
                if (!(e && e->succeed())) {
                    TDXHUD::showWithText(e ? e->errDesc() : std::string());
                    return;
                }
                TDXHUD::showWithText(std::string("确认成功"));
                if (s->msg) s->msg->flagOperated = 1;
                s->setMainTitle("发送消息");
                // The page goes on as a friend's page; a friend record carries what the
                // friend-only actions read.
                auto f = std::dynamic_pointer_cast<TDXDataFriend>(s->dataPlayer());
                if (!f) {
                    f = TDXData::init<TDXDataFriend>();
                    f->playerCode = s->playerCode();
                    s->dataPlayer_ = f;
                }
                s->dataFriend_ = f;
                s->needComfirm = false;
            });
        return;
    }
    if (title == kInvite) return inviteIntoRoom();
    if (isFriend() && !isOwnPage() && title != kAddFriend) {
        auto chat = TDXScreenRegistry::create("TDXVCChat");
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(chat)) {
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                std::map<std::string, std::any>{{"receiverCode", playerCode()}});
            base->aData = dataPlayer();
        }
        UIHelper::pushToMessageController(chat);
        return;
    }
    if (isOwnPage()) {
        if (auto* nav = aNavigationController(*this))
            nav->pushViewController(TDXScreenRegistry::create("TDXVCPlayerInfo"), true);
        return;
    }
    openApplication();
}

void TDXVCDetailPlayer::openApplication() {
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    using Block = std::function<void(const std::string&)>;
    std::weak_ptr<pf::UIViewController> weakApply;
    auto apply = TDXScreenRegistry::create("TDXVCAddFriendsApply");
    weakApply = apply;
    Block block = [weak, weakApply](const std::string& text) {
        auto s = weak.lock();
        if (!s) return;
        TDXLAPIFriends::friendRequest(
            s->playerCode(), text, 0, 0, [weak, weakApply](const TDXDataErrorPtr& e) {
                auto s2 = weak.lock();
                if (!s2) return;
                if (!(e && e->succeed())) {
                    TDXHUD::showWithText(e ? e->errDesc() : std::string());
                    return;
                }
                if (auto b = s2->mainButton_.lock()) b->setEnabled(false);
                TDXHUD::showWithType(0, std::string("发送成功"));
                UIHelper::delayDoingWithAsyc(0.5, nullptr, [weakApply](std::shared_ptr<void>) {
                    auto a = weakApply.lock();
                    if (!a) return;
                    if (auto* nav = a->navigationController())
                        if (nav->topViewController() == a) nav->popViewController(true);
                });
            });
    };
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(apply)) {
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"block", block}, {"playerCode", playerCode()}});
    }
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(apply, true);
}

void TDXVCDetailPlayer::changeToVC(int64_t tag) {
    if (tag == kTankTag) {
        pushNamed(*this, "TDXVCTank", {{"playerCode", playerCode()}});
    } else if (tag == kCharmTag) {
        if (isFriend() && !isOwnPage())
            pushNamed(*this, "TDXVCSachetDetail", {{"playerCode", playerCode()}}, dataFriend_);
        else
            pushNamed(*this, "TDXVCSachetShow", {{"playerCode", playerCode()}});
    }
}

std::vector<std::string> TDXVCDetailPlayer::menuTitles() {
    if (!isFriend()) return {"发送名片", "邀请加群"};
    auto ed = issuer();
    const std::string zone = ed ? ed->issuerNameZoneFriend : std::string();
    const auto& settings = dataFriend_->settings;
    const bool black = settings && settings->blackFriend == 1;
    return {"设置备注名",
            "发送该名片",
            "邀请加群",
            "隐藏" + zone + "动态",
            black ? "解除黑名单" : "加入黑名单",
            "删除好友"};
}

void TDXVCDetailPlayer::menuDropDidSelectItem(TDXMenuDrop&, TDXMenuDropItem& item) {
    menuAction(item.index + (isFriend() ? 0 : 1));
}

void TDXVCDetailPlayer::menuAction(int64_t index) {
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    switch (index) {
        case 0: {
            if (!dataFriend_) return;
            auto editor = std::make_shared<TDXVCFriendsRemark>();
            editor->myFriend = dataFriend_;
            std::weak_ptr<TDXVCFriendsRemark> weakEditor = editor;
            editor->handleConfirm([weak, weakEditor](bool cancelled, const std::string& text) {
                auto s = weak.lock();
                auto e = weakEditor.lock();
                if (e && e->view()) e->view()->endEditing(true);
                if (!s || cancelled) return;
                s->saveNoteName(text, e);
            });
            if (auto* nav = aNavigationController(*this)) nav->pushViewController(editor, true);
            return;
        }
        case 1:
            return sendCard();
        case 2:
            return chooseRoomToInvite();
        case 3:
            pushNamed(*this, "TDXVCFriendsHideCircle", {{"friendCode", playerCode()}});
            return;
        case 4: {
            if (!dataFriend_) return;
            const bool adding = menuTitles()[4] == "加入黑名单";
            const std::string question =
                adding ? "加入黑名单后，你将不再收到对方消息，并且你们相互看不到对方Selka和鱼潮更新"
                       : "确定将其从黑名单中解除吗？";
            TDXAlertView::alertWithTitle(question, std::vector<std::string>{"取消", "确定"},
                                         [weak, adding](int64_t i, bool) {
                                             if (i != 1) return;
                                             TDXAlertView::dismiss();
                                             if (auto s = weak.lock()) s->setBlack(adding);
                                         });
            return;
        }
        case 5:
            TDXAlertView::alertWithTitle(
                std::string("删除好友后，将把你从对方好友列表删除，并且删除聊天记录"),
                std::vector<std::string>{"取消", "确定"}, [weak](int64_t i, bool) {
                    if (i != 1) return;
                    TDXAlertView::dismiss();
                    if (auto s = weak.lock()) s->deleteFriend();
                });
            return;
        default:
            return;
    }
}

void TDXVCDetailPlayer::saveNoteName(const std::string& text,
                                     const std::shared_ptr<pf::UIViewController>& editor) {
    if (!dataFriend_) return;
    const std::string previous = noteName_;
    const bool hadPrevious = hasNoteName_;
    const std::string previousRecord = dataFriend_->noteName();
    noteName_ = text;
    hasNoteName_ = true;
    dataFriend_->setNoteName(text);
    TDXHUD::show();
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    std::weak_ptr<pf::UIViewController> weakEditor = editor;
    auto f = dataFriend_;
    const uint64_t code = playerCode();
    TDXLAPIFriends::friendSetting(f, 2, nullptr,
                                  [weak, weakEditor, f, code, text, previous, hadPrevious,
                                   previousRecord](const TDXDataErrorPtr& e) {
                                      TDXHUD::dismiss();
                                      auto s = weak.lock();
                                      if (e && e->succeed()) {
                                          TDXDataText::updateCacheData(code, 0, 30, text, true);
                                          TDXHUD::showWithType(0, std::string("设置成功"));
                                          postChanged(code, "noteName", text);
                                      } else {
                                          // The name the server refused must not stay on the page
                                          // as if it were saved.
                                          f->setNoteName(previousRecord);
                                          if (s) {
                                              s->noteName_ = previous;
                                              s->hasNoteName_ = hadPrevious;
                                          }
                                          TDXHUD::showWithText(e ? e->errDesc() : std::string());
                                      }
                                      if (s && s->contentView_) s->contentView_->reloadData();
                                      pf::mainQueue()->after(pf::fromSeconds(1.0), [weakEditor] {
                                          auto ed = weakEditor.lock();
                                          if (!ed) return;
                                          if (auto* nav = ed->navigationController())
                                              if (nav->topViewController() == ed)
                                                  nav->popViewController(true);
                                      });
                                  });
}

void TDXVCDetailPlayer::setBlack(bool adding) {
    if (!dataFriend_) return;
    auto f = dataFriend_;
    if (!f->settings) f->settings = TDXData::init<TDXDataFriendSetting>();
    const uint8_t previous = f->settings->blackFriend;
    f->settings->blackFriend = adding ? 1 : 0;
    const uint64_t code = playerCode();
    TDXLAPIFriends::friendSetting(f, 8, f->settings, [f, previous, code](const TDXDataErrorPtr& e) {
        if (e && e->succeed()) {
            TDXHUD::showWithText(std::string("操作成功"));
            postChanged(code, "black", true);
            return;
        }
        f->settings->blackFriend = previous;
        TDXHUD::showWithText(e ? e->errDesc() : std::string());
    });
}

void TDXVCDetailPlayer::deleteFriend() {
    TDXHUD::showWithType(3, std::string("正在删除..."));
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    const uint64_t code = playerCode();
    TDXLAPIFriends::friendDelete(code, [weak, code](const TDXDataErrorPtr& e) {
        TDXHUD::dismiss();
        if (!(e && e->succeed())) {
            TDXHUD::showWithText(e ? e->errDesc() : std::string());
            return;
        }
        TDXHUD::showWithText(std::string("删除成功"));
        postChanged(code, "delete", true);
        UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak](std::shared_ptr<void>) {
            auto s = weak.lock();
            if (!s) return;
            if (auto* nav = s->navigationController()) nav->popViewController(true);
        });
    });
}

void TDXVCDetailPlayer::sendCard() {
    auto picker = std::make_shared<TDXVCSelectPlayer>();
    picker->isSelfConsider = false;
    picker->isMulti = true;
    picker->maxSelCount = 9;
    picker->needSelRoom = true;
    picker->mArrExclution = {dataPlayer()};
    std::weak_ptr<TDXVCSelectPlayer> weakPicker = picker;
    auto card = TDXDataMedia::initWithMediaClass(TDXDataMedia::kCard, 0);
    card->setCardCode(playerCode());
    if (auto nick = dataPlayer()->nickNameText()) card->text = nick->showText();
    picker->handleOperationUsingBlock(
        [weakPicker, card](bool cancelled, const std::vector<std::shared_ptr<TDXData>>& chosen) {
            if (cancelled) return;
            std::vector<uint64_t> receivers;
            for (auto& r : chosen) {
                if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(r))
                    receivers.push_back(p->playerCode);
                if (auto room = std::dynamic_pointer_cast<TDXDataRoom>(r))
                    receivers.push_back(room->code);
            }
            TDXLAPIMsg::msgSendMedia(card, nullptr, receivers, [weakPicker](uint32_t sent) {
                if (sent == 0) {
                    TDXHUD::showWithText(std::string("发送失败"));
                    return;
                }
                TDXHUD::showWithType(0, std::string("发送成功"));
                UIHelper::delayDoingWithAsyc(0.5, nullptr, [weakPicker](std::shared_ptr<void>) {
                    TDXPlayerScreens::popIfTop(weakPicker.lock());
                });
            });
        });
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(picker, true);
}

void TDXVCDetailPlayer::chooseRoomToInvite() {
    auto picker = std::make_shared<TDXVCSelectRoom>();
    std::weak_ptr<TDXVCSelectRoom> weakPicker = picker;
    std::weak_ptr<TDXVCDetailPlayer> weak = me();
    picker->handleOperationUsingBlock(
        [weak, weakPicker](bool cancelled, const std::vector<std::shared_ptr<TDXDataRoom>>& rooms) {
            auto s = weak.lock();
            if (!s || cancelled || rooms.empty() || !rooms.front()) {
                TDXPlayerScreens::popIfTop(weakPicker.lock());
                return;
            }
            auto room = rooms.front();
            std::string name;
            if (auto nick = s->dataPlayer()->nickNameText()) name = nick->showText();
            TDXAlertView::alertWithTitle(
                "是否邀请'" + name + "'加入该群", std::nullopt,
                [weak, weakPicker, room](int64_t, bool isCancel) {
                    if (isCancel) return;
                    TDXAlertView::dismiss();
                    auto s2 = weak.lock();
                    if (!s2) return;
                    TDXRoomPlayer one{s2->playerCode(), s2->dataPlayer()->nickName()};
                    TDXLAPIRoom::roomOprator(
                        room, 128, {one}, 0, 0, [weakPicker](const TDXDataErrorPtr& e) {
                            TDXHUD::dismiss();
                            if (e && e->succeed())
                                TDXHUD::showWithType(0, std::string("邀请成功"));
                            else
                                TDXHUD::showWithText(e ? e->errDesc() : std::string());
                            UIHelper::delayDoingWithAsyc(
                                0.5, nullptr, [weakPicker](std::shared_ptr<void>) {
                                    TDXPlayerScreens::popIfTop(weakPicker.lock());
                                });
                        });
                });
        });
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(picker, true);
}

void TDXVCDetailPlayer::inviteIntoRoom() {
    auto r = room();
    if (!r) return;
    auto player = dataPlayer();
    TDXRoomPlayer one{playerCode(), player->nickName()};
    TDXLAPIRoom::roomOprator(r, 128, {one}, 0, 0, [](const TDXDataErrorPtr& e) {
        if (e && e->succeed())
            TDXHUD::showWithText(std::string("邀请成功"));
        else
            TDXHUD::showWithText(e ? e->errDesc() : std::string());
    });
}
