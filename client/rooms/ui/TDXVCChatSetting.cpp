#include "client/rooms/ui/TDXVCChatSetting.h"

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/rooms/ui/TDXRoomPicture.h"
#include "client/rooms/ui/TDXVCRoom.h"
#include "client/rooms/ui/TDXVCRoomChatBackground.h"
#include "client/rooms/ui/TDXVCRoomManager.h"
#include "client/rooms/ui/TDXVCRoomSilence.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXVCEditLine.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr const char* kNotifySettingChanged = "Notification_ChatSetting_Changed";
constexpr const char* kNotifySponsor = "setSponsorEntity";
constexpr uint16_t kSessionOprPin = 1;
constexpr uint16_t kSessionOprPinTime = 6;
constexpr int32_t kStatusFull = 1425, kStatusClosed = 1410, kStatusTooEarly = 554;

// Rows that open something, and the roles they open it for.
bool rowHasArrow(const std::string& t, bool manager, bool owner) {
    if (t == "群赞助商") return owner;
    if (t == "群头像" || t == "群名称" || t == "群签名" || t == "群二维码") return manager;
    return t == "我的群昵称" || t == "管理员" || t == "群消息设置" || t == "清空聊天消息";
}

bool isSwitchRow(const std::string& t) {
    return t == "自由进入" || t == "将群放入群助手" || t == "置顶聊天" || t == "消息免打扰";
}

double smallRowHeight() {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<TDXDataText> plainText(const std::string& s) {
    return TDXDataText::initWithText(s);
}

}  // namespace

void TDXVCChatSetting::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCChatSetting>(); });
}

TDXVCChatSetting::TDXVCChatSetting() = default;
TDXVCChatSetting::~TDXVCChatSetting() = default;

TDXChatSettingKind TDXVCChatSetting::kind() const {
    TDXChatSettingKind k;
    k.isRoom = dataRoom != nullptr;
    if (dataRoom) {
        k.roomType = dataRoom->roomType();
        k.role = dataRoom->roleType();
    }
    return k;
}

void TDXVCChatSetting::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Rows start below the bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "聊天设置";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    if (!dataChat) dataChat = aData;
    dataRoom = std::dynamic_pointer_cast<TDXDataRoom>(dataChat);
    if (!dataRoom) dataPlayer = std::dynamic_pointer_cast<TDXDataPlayer>(dataChat);

    const pf::CGRect b = view()->bounds();
    tableView_ = std::make_shared<pf::UITableView>(b);
    tableView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tableView_->setBackgroundColor(pf::UIColor::clearColor());
    auto self = me();
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(tableView_);

    buildRows();
    mArrMember.clear();
    mArrMembers.clear();
    if (dataPlayer) mArrMember = partnerTiles(dataPlayer);

    std::weak_ptr<TDXVCChatSetting> weak = self;
    auto& center = pf::NotificationCenter::defaultCenter();
    observers_.push_back(
        center.addObserver(kNotifySettingChanged, nullptr, [weak](const pf::Notification& n) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            const int* what = n.info<int>("object");
            if (what && *what == 1) {
                s->membershipChanged();
            } else {
                s->refreshValues();
            }
        }));
    observers_.push_back(
        center.addObserver(kNotifySponsor, nullptr, [weak](const pf::Notification& n) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || !s->dataRoom) return;
            if (const uint64_t* code = n.info<uint64_t>("object")) s->dataRoom->sponsorCode = *code;
            s->refreshValues();
        }));

    if (dataRoom) {
        fetchRoom();
        fetchMembers();
    }
    fetchTopTime();
    refreshValues();
}

void TDXVCChatSetting::cleanSelf() {
    if (hadCleaned()) return;
    for (auto t : observers_) pf::NotificationCenter::defaultCenter().removeObserver(t);
    observers_.clear();
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
    }
    tileViews_.clear();
    viewMembers_.reset();
    mArrMember.clear();
    mArrMembers.clear();
    mArrAdmins.clear();
    dataRoom.reset();
    dataPlayer.reset();
    dataChat.reset();
    TDXViewController::cleanSelf();
}

// ---- rows ----

void TDXVCChatSetting::buildRows() {
    const auto k = kind();
    const bool manager = isManager();
    const bool owner = k.role == kRoomRoleOwner;
    heightMember = dataRoom ? 90 + smallRowHeight() : 90;
    sections.clear();
    for (const auto& titles : chatSettingSections(k)) {
        std::vector<std::shared_ptr<TDXDataCell>> rows;
        for (const auto& t : titles) {
            auto row = TDXData::init<TDXDataCell>();
            row->title = t;
            row->hasSecondVC = rowHasArrow(t, manager, owner);
            if (isSwitchRow(t)) row->dataType = 2;
            rows.push_back(row);
        }
        sections.push_back(std::move(rows));
    }
    viewMembers_.reset();
}

std::shared_ptr<TDXDataCell> TDXVCChatSetting::rowWithTitle(const std::string& title) const {
    for (const auto& sec : sections)
        for (const auto& r : sec)
            if (r->title == title) return r;
    return nullptr;
}

int64_t TDXVCChatSetting::sectionOf(const std::string& title) const {
    for (size_t i = 0; i < sections.size(); ++i)
        for (const auto& r : sections[i])
            if (r->title == title) return static_cast<int64_t>(i);
    return -1;
}

void TDXVCChatSetting::refreshValues() {
    for (const auto& sec : sections)
        for (const auto& row : sec) {
            const std::string& t = row->title;
            if (t == "置顶聊天") row->oprType = roomTopTime != 0 ? 1 : 0;
            if (!dataRoom) continue;
            if (t == "群名称" || t == "群头像") {
                row->setValueText(dataRoom->roomNameText());
            } else if (t == "群签名") {
                row->setValueText(plainText(roomSign));
            } else if (t == "我的群昵称") {
                if (dataMemberOwn) row->setValueText(dataMemberOwn->memberNameText());
            } else if (t == "管理员") {
                row->setValueText(plainText(mArrAdmins.empty() ? "未设置" : ""));
            } else if (t == "群消息设置") {
                row->setValueText(plainText(chatNoticeText(dataRoom->msgNotice)));
            } else if (t == "自由进入") {
                row->oprType = dataRoom->freeEntry ? 1 : 0;
            } else if (t == "将群放入群助手") {
                row->oprType = dataRoom->isRoomHelp ? 1 : 0;
            } else if (t == "群赞助商" && dataRoom->sponsorCode != 0) {
                row->setValueText(TDXDataText::initWithCode(dataRoom->sponsorCode, ""));
            }
        }
    if (tableView_) tableView_->reloadData();
}

// ---- fetching ----

void TDXVCChatSetting::fetchRoom() {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXLAPIRoom::roomWithCode(
        dataRoom->code, kRoomGetServer, [weak](TDXRoomPtr room, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXNavigationItem::setLoading(s->navigationItem(), false);
            if (room) {
                s->applyRoom(room);
                return;
            }
            if (e->succeed()) return;
            TDXHUD::showWithText(e->errStatus == 1048 ? "群已解散" : e->errDesc());
        });
}

void TDXVCChatSetting::applyRoom(const std::shared_ptr<TDXDataRoom>& room) {
    // A fresh copy from the server may lack what only the list gave.
    if (room->token() == 0) room->setToken(dataRoom->token());
    if (room->roomName().empty()) room->setRoomName(dataRoom->roomName());
    const uint32_t oldRole = dataRoom->roleType();
    if (room->roleType() == 0) room->setRoleType(oldRole);
    const bool roleChanged = room->roleType() != oldRole;
    const bool entryChanged = room->freeEntry != dataRoom->freeEntry;
    dataRoom = room;
    dataChat = room;
    if (roleChanged) {
        buildRows();
        membershipChanged();
    } else if (entryChanged && oldRole == kRoomRoleMember) {
        membershipChanged();
    }
    refreshValues();
}

void TDXVCChatSetting::membershipChanged() {
    isCallFromServer = false;
    mArrMembers.clear();
    mArrAdmins.clear();
    viewMembers_.reset();
    if (dataRoom) fetchMembers();
}

void TDXVCChatSetting::fetchMembers() {
    const double width = view()->bounds().size.width;
    maxTiles_ =
        maxMemberTiles(width, TDXBundle::mainScreenScale(), dataRoom->canInvate(), isManager());
    const uint64_t serial = ++fetchSerial_;
    ++memberFetches_;
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXLAPIRoom::roomMemberList(dataRoom->code, dataRoom->token(), 1, kRoomGetLocalThenServer,
                                [weak, serial](TDXRoomMembers list, const TDXDataErrorPtr& e) {
                                    auto s = weak.lock();
                                    if (!s || s->hadCleaned()) return;
                                    TDXNavigationItem::setLoading(s->navigationItem(), false);
                                    if (!e->succeed()) {
                                        // One failure per fetch, and only for the fetch still
                                        // wanted.
                                        if (serial != s->fetchSerial_) return;
                                        ++s->fetchSerial_;
                                        ++s->memberFetchFailures_;
                                        TDXHUD::showWithText(e->errDesc());
                                        return;
                                    }
                                    if (!list || list->empty() || s->isCallFromServer) return;
                                    s->applyMembers(*list, e->isCallbackFromServer());
                                });
}

void TDXVCChatSetting::applyMembers(const std::vector<std::shared_ptr<TDXDataRoomMember>>& list,
                                    bool server) {
    if (server) isCallFromServer = true;
    auto split = splitMembers(list, TDXClientEnv::loginAccountCode());
    mArrMembers = split.members;
    mArrAdmins = split.scope;
    if (split.own) dataMemberOwn = split.own;
    if (split.main) dataMemberMain = split.main;
    mArrMember = roomMemberTiles(split, maxTiles_, dataRoom->canInvate(), isManager());
    viewMembers_.reset();
    refreshValues();
}

void TDXVCChatSetting::fetchTopTime() {
    const uint64_t code = dataRoom ? dataRoom->code : (dataPlayer ? dataPlayer->playerCode : 0);
    if (code == 0) return;
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXLAPIMsg::msgSessionOpr(kSessionOprPinTime, code,
                              [weak](uint32_t value, const TDXDataErrorPtr& e) {
                                  auto s = weak.lock();
                                  if (!s || s->hadCleaned()) return;
                                  if (!e->succeed()) return;
                                  s->roomTopTime = value;
                                  s->refreshValues();
                              });
}

uint64_t TDXVCChatSetting::conversationCode() const {
    return dataRoom ? dataRoom->code : (dataPlayer ? dataPlayer->playerCode : 0);
}

void TDXVCChatSetting::toggleTop() {
    const bool wasPinned = roomTopTime != 0;
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::nullopt);
    TDXLAPIMsg::msgSessionOpr(kSessionOprPin, conversationCode(),
                              [weak, wasPinned](uint32_t value, const TDXDataErrorPtr& e) {
                                  TDXHUD::dismiss();
                                  auto s = weak.lock();
                                  if (!s || s->hadCleaned()) return;
                                  if (!e->succeed()) {
                                      TDXHUD::showWithText(e->errDesc());
                                      s->refreshValues();
                                      return;
                                  }
                                  if (wasPinned) {
                                      s->roomTopTime = value;
                                      s->refreshValues();
                                      return;
                                  }
                                  TDXLAPIMsg::msgSessionOpr(
                                      kSessionOprPinTime, s->conversationCode(),
                                      [weak](uint32_t time, const TDXDataErrorPtr& e2) {
                                          auto s2 = weak.lock();
                                          if (!s2 || s2->hadCleaned()) return;
                                          if (e2->succeed()) s2->roomTopTime = time;
                                          s2->refreshValues();
                                      });
                              });
}

void TDXVCChatSetting::clearHistory() {
    const std::string who = dataRoom ? "该群" : "与该好友";
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXAlertView::alertWithTitle("是否要清空" + who + "的聊天记录", std::nullopt,
                                 [weak](int64_t index, bool isCancel) {
                                     auto s = weak.lock();
                                     if (!s || s->hadCleaned() || isCancel || index < 0) return;
                                     s->clearHistoryConfirmed();
                                 });
}

void TDXVCChatSetting::clearHistoryConfirmed() {
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXLAPIMsg::msgRecordClean(
        conversationCode(), [weak](uint32_t count, const TDXDataErrorPtr& e) {
            if (!e->succeed()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            TDXHUD::showWithType(TDXHUD::TypeSuccess, "清空记录" + std::to_string(count) + "条");
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->backToRoot(0.5);
        });
}

std::string TDXVCChatSetting::exitTitle() const {
    return dataRoom && dataRoom->roleType() == kRoomRoleOwner ? "退出并解散群" : "退出群聊天";
}

void TDXVCChatSetting::leaveRoom() {
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXAlertView::alertWithTitle("您确定要" + exitTitle() + "吗？", std::nullopt,
                                 [weak](int64_t index, bool isCancel) {
                                     auto s = weak.lock();
                                     if (!s || s->hadCleaned() || isCancel || index < 0) return;
                                     s->leaveConfirmed();
                                 });
}

void TDXVCChatSetting::leaveConfirmed() {
    if (!dataRoom) return;
    std::weak_ptr<TDXVCChatSetting> weak = me();
    auto back = [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e->succeed()) {
            TDXHUD::showWithText(e->errStatus == kStatusTooEarly
                                     ? std::string("桌子群创建2小时之后才能解散")
                                     : e->errDesc());
            return;
        }
        s->backToRoot(0);
    };
    if (dataRoom->roleType() != kRoomRoleOwner) {
        TDXLAPIRoom::roomOprator(dataRoom, kRoomOprLeave, {}, 0, 0, back);
        return;
    }
    if (dataRoom->roomType() != kChatRoomTypeTask) {
        TDXLAPIRoom::roomFree(dataRoom, back);
        return;
    }
    // A task room may be dissolved only once its task has ended.
    TDXLAPIRoom::roomWithCode(
        dataRoom->code, kRoomGetServer, [weak, back](TDXRoomPtr room, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!room || !e->succeed()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            if (room->roleType() == 0) room->setRoleType(kRoomRoleOwner);
            s->dataRoom = room;
            if (!room->isTaskEnd) {
                TDXHUD::showWithText(std::string("群任务还没结束，暂时不能解散群哦！"));
                return;
            }
            TDXLAPIRoom::roomFree(room, back);
        });
}

void TDXVCChatSetting::backToRoot(double delay) {
    std::weak_ptr<TDXVCChatSetting> weak = me();
    auto go = [weak] {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (auto* nav = aNavigationController(*s)) nav->popToRootViewController(true);
    };
    if (delay <= 0) {
        go();
        return;
    }
    pf::mainQueue()->after(pf::fromSeconds(delay), go);
}

void TDXVCChatSetting::chooseNotice() {
    if (!dataRoom) return;
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXAlertView::actionSheetWithTitle(
        "群消息设置", {chatNoticeText(0), chatNoticeText(1), chatNoticeText(2)},
        [weak](int64_t index, bool isCancel) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || isCancel || index < 0 || index > 2 || !s->dataRoom) return;
            const auto mode = static_cast<uint8_t>(index);
            TDXHUD::show();
            TDXLAPIRoom::setPersonRoomNickNameWithRoomCode(
                s->dataRoom->code, 1, {}, mode, [weak, mode](const TDXDataErrorPtr& e) {
                    TDXHUD::dismiss();
                    auto s2 = weak.lock();
                    if (!s2 || s2->hadCleaned() || !s2->dataRoom) return;
                    if (!e->succeed()) {
                        TDXHUD::showWithText(e->errDesc());
                        return;
                    }
                    s2->dataRoom->msgNotice = mode;
                    TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("设置成功"));
                    pf::NotificationCenter::defaultCenter().post(
                        "Notification_ChatNoticeChanged", s2.get(),
                        {{"object", std::static_pointer_cast<TDXData>(s2->dataRoom)}});
                    s2->refreshValues();
                });
        });
}

// ---- membership changes ----

void TDXVCChatSetting::openPicker(const std::string& title) {
    auto vc = TDXScreenRegistry::create("TDXVCSelectPlayer");
    // Adding offers the friends, the members shown but not choosable; removing offers the
    // members. The choice comes back through the picker's block, then the picker closes.
    const bool adding = title == "添加群成员";
    std::vector<std::shared_ptr<TDXDataPlayer>> members;
    for (const auto& m : mArrMembers)
        if (m && (adding || m->playerCode != TDXClientEnv::loginAccountCode()))
            members.push_back(m);
    if (!adding && members.empty()) return;
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
        base->navTitle = title;
        base->aData = dataRoom;
        std::weak_ptr<TDXVCChatSetting> weak = me();
        std::weak_ptr<pf::UIViewController> weakPicker = vc;
        using Picked = std::function<void(bool, const std::vector<std::shared_ptr<TDXData>>&)>;
        Picked block = [weak, weakPicker, adding](bool cancelled,
                                                  const std::vector<std::shared_ptr<TDXData>>& r) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || cancelled) return;
            std::vector<TDXRoomPlayer> players;
            for (const auto& d : r)
                if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(d)) {
                    auto m = std::dynamic_pointer_cast<TDXDataRoomMember>(p);
                    std::string name = m ? m->memberName() : p->nickName();
                    if (name.empty()) name = p->nickNameText()->showText();
                    players.push_back({p->playerCode, name});
                }
            if (auto picker = weakPicker.lock())
                if (auto* nav = aNavigationController(*s)) {
                    ::cleanSelf(*picker);
                    nav->popViewController(true);
                }
            if (adding)
                s->addMembers(players);
            else
                s->removeMembers(players);
        };
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"isMulti", true}, {"block", block}});
        (*base->mDicParam)[adding ? "mArrExclution" : "mArrOptions"] = members;
    }
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCChatSetting::addMembers(const std::vector<TDXRoomPlayer>& players) {
    if (players.empty()) return;
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在发出邀请..."));
    auto done = [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (e->succeed()) {
            TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("邀请成功"));
            s->membershipChanged();
            return;
        }
        if (e->errStatus == kStatusFull) {
            TDXHUD::showWithText(std::string("群成员已达最大值"));
        } else if (e->errStatus == kStatusClosed) {
            TDXHUD::showWithText(std::string("群主已关闭自由进入开关"));
        } else if (e->errDesc() == "群主不能被踢出群") {
            TDXHUD::showWithText(std::string("群主已关闭自由进入,邀请失败"));
        } else {
            TDXHUD::showWithText(e->errDesc());
        }
    };
    if (dataRoom) {
        TDXLAPIRoom::roomOprator(dataRoom, kRoomOprAdd, players, 0, 0, done);
        return;
    }
    // A one-to-one chat becomes a new room of the user, the partner and the chosen.
    const std::string name =
        TDXDataText::initWithCode(TDXClientEnv::loginAccountCode(), "")->showText() + "的群";
    std::vector<TDXRoomPlayer> all = players;
    if (dataPlayer) all.push_back({dataPlayer->playerCode, ""});
    TDXLAPIRoom::roomCreate(
        kRoomKindGroup, name, [weak, all](TDXRoomPtr room, const TDXDataErrorPtr& e) {
            if (!room) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            TDXLAPIRoom::roomOprator(
                room, kRoomOprAdd, all, 0, 0, [weak, room](const TDXDataErrorPtr& e2) {
                    if (!e2->succeed()) {
                        TDXHUD::showWithText(e2->errDesc());
                        return;
                    }
                    TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("邀请成功"));
                    auto s = weak.lock();
                    if (!s || s->hadCleaned()) return;
                    auto chat = TDXScreenRegistry::create("TDXVCChat");
                    if (auto* base = dynamic_cast<TDXViewController*>(chat.get()))
                        base->aData = room;
                    if (auto* nav = aNavigationController(*s)) nav->pushViewController(chat, true);
                });
        });
}

void TDXVCChatSetting::removeMembers(const std::vector<TDXRoomPlayer>& players) {
    if (players.empty() || !dataRoom) return;
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在删除..."));
    TDXLAPIRoom::roomOprator(dataRoom, kRoomOprRemove, players, 0, 0,
                             [weak](const TDXDataErrorPtr& e) {
                                 TDXHUD::dismiss();
                                 auto s = weak.lock();
                                 if (!s || s->hadCleaned()) return;
                                 if (!e->succeed()) {
                                     TDXHUD::showWithText(e->errDesc());
                                     return;
                                 }
                                 TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("删除成功"));
                                 s->membershipChanged();
                             });
}

void TDXVCChatSetting::tileTapped(size_t index) {
    if (index >= mArrMember.size()) return;
    const auto& tile = mArrMember[index];
    switch (tile.kind) {
        case TDXMemberTile::Kind::Add:
            openPicker("添加群成员");
            break;
        case TDXMemberTile::Kind::Remove:
            openPicker("删除群成员");
            break;
        case TDXMemberTile::Kind::Back:
            break;
        case TDXMemberTile::Kind::Member:
        case TDXMemberTile::Kind::Partner: {
            auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
            if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
                auto player = TDXData::init<TDXDataPlayer>();
                player->playerCode = tile.member ? tile.member->playerCode
                                                 : (tile.partner ? tile.partner->playerCode : 0);
                base->aData = player;
            }
            if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
            break;
        }
    }
}

// ---- table ----

int64_t TDXVCChatSetting::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(sections.size());
}

int64_t TDXVCChatSetting::numberOfRows(pf::UITableView&, int64_t section) {
    return section >= 0 && section < static_cast<int64_t>(sections.size())
               ? static_cast<int64_t>(sections[section].size())
               : 0;
}

pf::CGFloat TDXVCChatSetting::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    const std::string& t = sections[ip.section][ip.row]->title;
    if (t == "冒泡鱼详情") return smallRowHeight() * 10 / 3;
    if (t == "群成员") return heightMember;
    if (t == "退出群聊天") return 40;
    if (t == "群头像" || t == "群赞助商") return TDXTableViewCellOne::getCellHeight();
    return smallRowHeight();
}

std::shared_ptr<pf::UIView> TDXVCChatSetting::viewForHeader(pf::UITableView& tv, int64_t) {
    auto v = std::make_shared<pf::UIView>(pf::CGRect(0, 0, tv.bounds().size.width, 18));
    v->setBackgroundColor(pf::UIColor::clearColor());
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCChatSetting::cellForRow(pf::UITableView& tv,
                                                                  pf::NSIndexPath ip) {
    const auto& row = sections[ip.section][ip.row];
    const std::string& t = row->title;
    if (t == "群成员") return membersCell();
    const double width = tv.bounds().size.width;
    if (t == "冒泡鱼详情") return donateCell(width);
    if (t == "退出群聊天") {
        auto cell = std::make_shared<pf::UITableViewCell>(pf::UITableViewCellStyle::Default,
                                                          "cellIdentifierOpr");
        cell->setFrame(pf::CGRect(0, 0, width, 40));
        cell->setBackgroundColor(pf::UIColor::clearColor());
        auto button = std::make_shared<pf::UIButton>(pf::CGRect(12, 0, width - 24, 40));
        button->setTitle(exitTitle(), pf::UIControlStateNormal);
        button->setTitleColor(pf::UIColor::colorWithRGB255(0xf4, 0x43, 0x36),
                              pf::UIControlStateNormal);
        button->setBackgroundColor(pf::UIColor::whiteColor());
        button->layer().cornerRadius = 3;
        button->setTag(1002);
        std::weak_ptr<TDXVCChatSetting> weak = me();
        button->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->leaveRoom();
        });
        cell->contentView()->addSubview(button);
        exitButton_ = button;
        return cell;
    }
    const std::string identifier = row->dataType == 2 ? "cellIdentifierSwitch" : "cellIdentifier";
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell(identifier));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, identifier);
    cell->setFrame(pf::CGRect(0, 0, width, heightForRow(tv, ip)));
    cell->setHideLeftIcon(true);
    cell->txtVTitle()->redrawViewWithTDXDataText(plainText(t));
    cell->setHideTopSeparate(ip.row != 0);
    if (row->dataType == 2) {
        auto sw = cell->switchView();
        sw->setOn(row->oprType != 0);
        std::weak_ptr<TDXVCChatSetting> weak = me();
        const std::string title = t;
        sw->addAction(pf::UIControlEventValueChanged, [weak, title](pf::UIControl&) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (title == "置顶聊天") s->toggleTop();
        });
    } else {
        cell->setWidthRightLabDesc(width / 2 - 20);
        auto value = row->valueText();
        cell->labRightDesc()->setText(value ? value->showText() : std::string());
    }
    if (auto arrow = cell->imgVRightIfAny()) arrow->setHidden(!row->hasSecondVC);
    return cell;
}

void TDXVCChatSetting::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const std::string& t = sections[ip.section][ip.row]->title;
    if (t == "群消息设置") chooseNotice();
    if (t == "群名称" && isManager()) openNameEditor(true);
    if (t == "我的群昵称" && dataRoom) openNameEditor(false);
    if (t == "群签名" && dataRoom && !isManager() && !roomSign.empty())
        TDXAlertView::alertWithTitle(roomSign, std::nullopt, [](int64_t, bool) {});
    if (t == "清空聊天消息") clearHistory();
    if (t == "管理员" && dataRoom && dataRoom->roleType() == kRoomRoleOwner) {
        auto vc = std::make_shared<TDXVCRoomManager>();
        vc->dataRoom = dataRoom;
        vc->admins = mArrAdmins;
        for (const auto& m : mArrMembers)
            if (m != dataMemberMain) vc->candidates.push_back(m);
        if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
    }
}

// ---- room profile ----

void TDXVCChatSetting::openNameEditor(bool roomName) {
    auto editor = std::make_shared<TDXVCEditLine>();
    editor->setEditType(roomName ? 2 : 1);
    editor->maxCharacter = roomName ? 10 : 8;
    if (!roomName) editor->hudText = "群昵称的最大长度不能超过8个字符";
    editor->text = roomName ? dataRoom->roomName()
                            : (dataMemberOwn ? dataMemberOwn->memberNameText()->showText() : "");
    std::weak_ptr<TDXVCChatSetting> weak = me();
    std::weak_ptr<TDXVCEditLine> weakEditor = editor;
    editor->handleConfirm([weak, weakEditor, roomName](bool, const std::optional<std::string>& t) {
        auto s = weak.lock();
        if (!s || s->hadCleaned() || !t) return;
        auto back = [weakEditor] {
            pf::mainQueue()->after(pf::fromSeconds(0.5), [weakEditor] {
                if (auto e = weakEditor.lock()) e->pullBack();
            });
        };
        if (roomName)
            s->renameRoom(*t, back);
        else
            s->setOwnNickname(*t, back);
    });
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(editor, true);
}

void TDXVCChatSetting::renameRoom(const std::string& name, std::function<void()> done) {
    if (!dataRoom) return;
    if (!isLegalName(name)) {
        TDXHUD::showWithText(std::string("群名称不合法"));
        return;
    }
    auto copy = std::static_pointer_cast<TDXDataRoom>(dataRoom->copy());
    copy->code = dataRoom->code;
    copy->setRoomName(name);
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::nullopt);
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXLAPIRoom::roomSetting(copy, kRoomSetName, [weak, name, done](const TDXDataErrorPtr& e) {
        TDXHUD::dismiss();
        auto s = weak.lock();
        if (!s || s->hadCleaned() || !s->dataRoom) return;
        if (!e->succeed()) {
            TDXHUD::showWithText(e->errDesc());
            return;
        }
        s->dataRoom->setRoomName(name);
        TDXDataText::updateCacheData(s->dataRoom->code, 0, TDXDataPartion::kRoom, name, true);
        s->refreshValues();
        TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("设置成功"));
        if (done) done();
        pf::NotificationCenter::defaultCenter().post("Notification_Room_Changed", s.get(),
                                                     {{"object", s->dataRoom->code}});
    });
}

void TDXVCChatSetting::setOwnNickname(const std::string& name, std::function<void()> done) {
    if (!dataRoom) return;
    if (!isLegalName(name)) {
        TDXHUD::showWithText(std::string("群昵称不合法"));
        return;
    }
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::nullopt);
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXLAPIRoom::roomSettingNickName(
        dataRoom->code, name, [weak, name, done](const TDXDataErrorPtr& e) {
            TDXHUD::dismiss();
            auto s = weak.lock();
            if (!s || s->hadCleaned() || !s->dataRoom) return;
            if (!e->succeed()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            const uint64_t self = TDXClientEnv::loginAccountCode();
            if (s->dataMemberOwn) s->dataMemberOwn->nickName = name;
            TDXDataText::updateCacheData(self, s->dataRoom->code, TDXDataPartion::kRoomMember, name,
                                         true);
            s->refreshValues();
            TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("设置成功"));
            if (done) done();
            pf::NotificationCenter::defaultCenter().post(
                "Notification_Room_Changed", s.get(),
                {{"object", std::map<std::string, std::any>{{"roomNickName", name},
                                                            {"code", s->dataRoom->code}}}});
        });
}

void TDXVCChatSetting::setSign(const std::string& sign) {
    if (!dataRoom) return;
    auto copy = std::static_pointer_cast<TDXDataRoom>(dataRoom->copy());
    copy->code = dataRoom->code;
    copy->roomSign = sign;
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::nullopt);
    std::weak_ptr<TDXVCChatSetting> weak = me();
    TDXLAPIRoom::roomSetting(copy, kRoomSetSign, [weak, sign](const TDXDataErrorPtr& e) {
        TDXHUD::dismiss();
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e->succeed()) {
            TDXHUD::showWithText(e->errDesc());
            return;
        }
        s->roomSign = sign;
        s->refreshValues();
        TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("设置成功"));
    });
}

void TDXVCChatSetting::uploadPicture(const std::shared_ptr<pf::UIImage>& picture) {
    if (!dataRoom || !picture) return;
    auto pics = roomPictures(picture);
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在上传头像..."));
    std::weak_ptr<TDXVCChatSetting> weak = me();
    auto thumb = std::make_shared<const TDXBytes>(pics.thumb);
    TDXLAPIRoom::roomSettingIcon(
        dataRoom, pics.thumb, pics.middle, {}, [weak, thumb](const TDXDataErrorPtr& e) {
            TDXHUD::dismiss();
            auto s = weak.lock();
            if (!s || s->hadCleaned() || !s->dataRoom) return;
            if (!e->succeed() || thumb->empty()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("设置成功"));
            s->dataRoom->roomNameText()->dataIcon = thumb;
            TDXDataText::updateCacheData(s->dataRoom->code, 0, TDXDataPartion::kRoom, *thumb,
                                         false);
            s->refreshValues();
            pf::NotificationCenter::defaultCenter().post("Notification_Room_Changed", s.get(),
                                                         {{"object", s->dataRoom->code}});
        });
}

// ---- bubble fish ----

std::shared_ptr<pf::UITableViewCell> TDXVCChatSetting::donateCell(double width) {
    const double h = smallRowHeight();
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto cell = std::make_shared<pf::UITableViewCell>(pf::UITableViewCellStyle::Default,
                                                      "cellIdentifierDonate");
    cell->setFrame(pf::CGRect(0, 0, width, h * 10 / 3));
    cell->setBackgroundColor(pf::UIColor::whiteColor());
    auto* host = cell->contentView();
    auto line = std::make_shared<pf::UIView>(pf::CGRect((width - 120) / 2, h / 3, 120, 1));
    line->setBackgroundColor(theme.color_Content());
    host->addSubview(line);
    auto title = std::make_shared<pf::UILabel>(pf::CGRect((width - 80) / 2, 0, 80, h * 2 / 3));
    title->setText("冒泡鱼详情");
    title->setFont(pf::UIFont::systemFontOfSize(13));
    title->setTextAlignment(pf::NSTextAlignment::Center);
    title->setTextColor(theme.color_Content());
    title->setBackgroundColor(pf::UIColor::whiteColor());
    host->addSubview(title);
    const std::pair<std::string, std::string> lines[] = {
        {"冒泡鱼数", std::to_string(dataRoom ? dataRoom->bubbleFish : 0) + "g/条"},
        {"公共账户", std::to_string(dataRoom ? dataRoom->donateFish : 0) + "g"}};
    double y = h * 2 / 3;
    for (const auto& [name, value] : lines) {
        auto left = std::make_shared<pf::UILabel>(pf::CGRect(18, y, width / 2, h));
        left->setText(name);
        auto right = std::make_shared<pf::UILabel>(pf::CGRect(width / 2, y, width / 2 - 18, h));
        right->setText(value);
        right->setTextAlignment(pf::NSTextAlignment::Right);
        right->setTextColor(theme.color_Content());
        host->addSubview(left);
        host->addSubview(right);
        y += h;
    }
    auto button = std::make_shared<pf::UILabel>(
        pf::CGRect((width - 60) / 2, y + (h * 2 / 3 - 22) / 2, 60, 22));
    button->setText("捐鱼");
    button->setFont(pf::UIFont::systemFontOfSize(11));
    button->setTextAlignment(pf::NSTextAlignment::Center);
    button->setTextColor(pf::UIColor::whiteColor());
    button->setBackgroundColor(theme.color_Btn_Blue());
    button->layer().cornerRadius = 11;
    button->layer().masksToBounds = true;
    button->setTag(1001);
    host->addSubview(button);
    return cell;
}

// ---- member strip ----

std::shared_ptr<pf::UITableViewCell> TDXVCChatSetting::membersCell() {
    if (viewMembers_) return viewMembers_;
    const double width = view()->bounds().size.width;
    auto cell = std::make_shared<pf::UITableViewCell>(pf::UITableViewCellStyle::Default,
                                                      "cellIdentifierMember");
    cell->setFrame(pf::CGRect(0, 0, width, heightMember));
    cell->setBackgroundColor(pf::UIColor::whiteColor());
    viewMembers_ = cell;
    drawTiles();
    return cell;
}

void TDXVCChatSetting::drawTiles() {
    if (!viewMembers_) return;
    auto* host = viewMembers_->contentView();
    for (auto& v : tileViews_) v->removeFromSuperview();
    tileViews_.clear();
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double width = view()->bounds().size.width;
    double top = 0;
    if (dataRoom) {
        const double h = smallRowHeight();
        auto header = std::make_shared<pf::UILabel>(pf::CGRect(18, 0, width - 36, h));
        header->setText("群成员 [" + std::to_string(mArrMembers.size() + mArrAdmins.size()) +
                        "人]");
        auto more = std::make_shared<pf::UILabel>(pf::CGRect(width - 118, 0, 100, h));
        more->setText("查看更多");
        more->setTextAlignment(pf::NSTextAlignment::Right);
        more->setTextColor(theme.color_Content());
        host->addSubview(header);
        host->addSubview(more);
        tileViews_.push_back(header);
        tileViews_.push_back(more);
        top = h;
    }
    const double scale = TDXBundle::mainScreenScale();
    const double side = scale > 2.0 ? 43 : 40;
    const double step = side + 14.5;
    std::weak_ptr<TDXVCChatSetting> weak = me();
    for (size_t i = 0; i < mArrMember.size(); ++i) {
        const auto& tile = mArrMember[i];
        const double x = 18 + static_cast<double>(i) * step;
        auto pic = std::make_shared<pf::UILabel>(pf::CGRect(x, top + 12, side, side));
        pic->setTag(static_cast<int64_t>(i));
        pic->setTextAlignment(pf::NSTextAlignment::Center);
        pic->layer().cornerRadius = side / 2;
        pic->layer().masksToBounds = true;
        std::string name = tile.label;
        if (tile.kind == TDXMemberTile::Kind::Add || tile.kind == TDXMemberTile::Kind::Remove) {
            pic->setText(tile.kind == TDXMemberTile::Kind::Add ? "+" : "−");
            pic->setTextColor(theme.color_Content());
            pic->layer().borderWidth = 1;
            pic->layer().borderColor = theme.color_Content();
        } else {
            pic->setBackgroundColor(pf::UIColor::colorWithRGB255(200, 210, 220));
            if (tile.member) name = tile.member->memberNameText()->showText();
            if (tile.partner)
                name = TDXDataText::initWithCode(tile.partner->playerCode, "")->showText();
        }
        pic->setUserInteractionEnabled(true);
        pic->addGestureRecognizer(
            std::make_shared<pf::UITapGestureRecognizer>([weak, i](pf::UIGestureRecognizer&) {
                if (auto s = weak.lock()) s->tileTapped(i);
            }));
        host->addSubview(pic);
        tileViews_.push_back(pic);
        if (tile.member && tile.member->roleType >= kRoomRoleAdmin) {
            // Beside the picture rather than in it, so the round clip leaves it whole.
            auto badge = std::make_shared<pf::UILabel>(pf::CGRect(x + 25, top + 12 + 25, 15, 15));
            badge->setText(tile.member->roleType == kRoomRoleOwner ? "主" : "管");
            badge->setFont(pf::UIFont::systemFontOfSize(10));
            badge->setTextAlignment(pf::NSTextAlignment::Center);
            badge->setTextColor(pf::UIColor::whiteColor());
            badge->setBackgroundColor(theme.color_Btn_Orange());
            badge->layer().cornerRadius = 7.5;
            badge->layer().masksToBounds = true;
            host->addSubview(badge);
            tileViews_.push_back(badge);
        }
        if (!name.empty()) {
            auto label = std::make_shared<pf::UILabel>(
                pf::CGRect(x - 6, top + (scale > 2.0 ? 60 : 57), side + 12, 16));
            label->setText(name);
            label->setTextAlignment(pf::NSTextAlignment::Center);
            label->setTextColor(theme.color_Content());
            host->addSubview(label);
            tileViews_.push_back(label);
        }
    }
}
