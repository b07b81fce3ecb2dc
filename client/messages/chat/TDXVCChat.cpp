#include "client/messages/chat/TDXVCChat.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <map>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXMenuDrop.h"
#include "client/widgets/TDXRefresh.h"
#include "platform/base/files.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

namespace {

// Tags of a batch of messages the message channel delivers.
struct ChatBatchTag {
    static constexpr uint16_t kConversation = 0x122;
    static constexpr uint16_t kKind = 0x294;
    static constexpr uint16_t kRecord = 0x28B;
};

constexpr const char* kNotifyChat = "Notification_MSG_Chat";

// Batches of kind 2 and above are history pages; kind 3 also ends the pull-down.
constexpr uint8_t kBatchHistory = 2;
constexpr uint8_t kBatchEndsRefresh = 3;

// More than `gap` seconds after `ref`, counted as the record's unsigned 32-bit seconds.
bool chatStampAfter(uint32_t t, uint32_t ref) {
    return t > uint32_t(ref + TDXVCChat::kStampGap);
}
bool chatStampBefore(uint32_t t, uint32_t ref) {
    return t < uint32_t(ref - TDXVCChat::kStampGap);
}

uint32_t chatPageLimit() {
    auto mode = pf::UIScreen::mainScreen().currentMode().size;
    const bool large =
        (mode.width == 1242 && mode.height == 2208) || (mode.width == 750 && mode.height == 1334);
    return large ? 50 : 30;
}

}  // namespace

void TDXVCChat::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCChat>(); });
}

TDXMsg TDXVCChat::msgAt(size_t i) const {
    if (!mArrData || i >= mArrData->size()) return nullptr;
    return std::static_pointer_cast<TDXDataMsg>((*mArrData)[i]);
}

int64_t TDXVCChat::indexOf(const TDXDataMsg& msg) const {
    for (size_t i = 0; i < msgCount(); ++i)
        if (msgAt(i)->isEqualMsg(msg)) return int64_t(i);
    return -1;
}

void TDXVCChat::removeQueued(const TDXDataMsg& msg) {
    std::erase_if(mArrPrepared, [&](const TDXMsg& m) { return m->isEqualMsg(msg); });
}

// --- Life cycle ---

void TDXVCChat::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (loaded_) return;
    loaded_ = true;
    // Rows start below the bar: the first message must not hide under it.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    if (!receiver && receiverCode == 0) return;
    isFree = true;
    isFirstLoad = true;
    setup();
    setupReceiver();
}

void TDXVCChat::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (chatInput_) chatInput_->setWillDisapear(false);
}

void TDXVCChat::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    if (chatInput_) {
        chatInput_->keyboardNotifierRemove(false);
        if (chatInput_->isDisp() && chatInput_->curInputType() == 0)
            chatInput_->becomeFirstResponder();
    }
    isActived = true;
}

void TDXVCChat::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    if (chatInput_) chatInput_->setWillDisapear(true);
}

void TDXVCChat::viewDidDisappear(bool animated) {
    TDXViewController::viewDidDisappear(animated);
    isActived = false;
    if (chatInput_) chatInput_->keyboardNotifierRemove(true);
}

void TDXVCChat::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double W = pf::UIScreen::mainScreen().bounds().size.width;
    auto b = view()->bounds();
    const double V = b.size.height;
    auto me = self();

    tableView_ = std::make_shared<pf::UITableView>(
        pf::CGRect{0, 0, b.size.width, V - TDXVChatInput::kHeight});
    tableView_->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                                    pf::UIViewAutoresizingFlexibleHeight |
                                    pf::UIViewAutoresizingFlexibleBottomMargin);
    tableView_->dataSource = me;
    tableView_->setDelegate(me);
    tableView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tableView_->setBackgroundColor(pf::UIColor::clearColor());
    std::weak_ptr<TDXVCChat> weak = me;
    tableView_->addGestureRecognizer(std::make_shared<pf::UITapGestureRecognizer>([weak](auto&) {
        if (auto s = weak.lock()) s->hideKeyBoard();
    }));
    refresh_ = TDXRefreshHeader::headerWithRefreshingAction([weak] {
        if (auto s = weak.lock()) s->loadNewData();
    });
    refresh_->installIn(*tableView_);
    view()->addSubview(tableView_);

    btnNewMsg_ = std::make_shared<pf::UIButton>(pf::CGRect{W - 50, V, 38, 33});
    btnNewMsg_->setBackgroundColor(pf::UIColor::colorWithRGB255(22, 168, 239));
    btnNewMsg_->layer().cornerRadius = 16;
    btnNewMsg_->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    btnNewMsg_->titleLabel()->setFont(theme.font_12());
    btnNewMsg_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->btnNewClicked();
    });
    view()->addSubview(btnNewMsg_);

    auto s = session.lock();
    const uint8_t type = isFimaly ? 4 : (s && s->isFile()) ? 5 : 1;
    chatInput_ = TDXVChatInput::initWithType(type, me, b.size.width, V);
    chatInput_->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                                    pf::UIViewAutoresizingFlexibleTopMargin);
    view()->addSubview(chatInput_);
    setupNotice();
}

void TDXVCChat::setupReceiver() {
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    TDXNavigationItem::setLoading(navigationItem(), true);
    if (receiver) {
        setupApi();
        return;
    }
    if (TDXCode::dataWithCode(receiverCode)->type() == kRoomCodeType) {
        std::weak_ptr<TDXVCChat> weak = self();
        TDXLAPIRoom::roomWithCode(receiverCode, 4,
                                  [weak](TDXRoomPtr room, const TDXDataErrorPtr& e) {
                                      auto s = weak.lock();
                                      if (!s || s->hadCleaned()) return;
                                      if (!e->succeed() || !room) {
                                          TDXNavigationItem::setLoading(s->navigationItem(), false);
                                          TDXHUD::showWithText(e->errDesc());
                                          return;
                                      }
                                      s->receiver = room;
                                      s->setupApi();
                                  });
        return;
    }
    if (TDXCode::dataWithCode(receiverCode)->type() == 0) {
        auto player = TDXData::init<TDXDataPlayer>();
        player->playerCode = receiverCode;
        receiver = player;
        setupApi();
    }
}

void TDXVCChat::setupApi() {
    if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(receiver)) {
        dataPlayer = p;
        receiverCode = p->playerCode;
    } else if (auto r = std::dynamic_pointer_cast<TDXDataRoom>(receiver)) {
        dataRoom = r;
        receiverCode = r->code;
        std::weak_ptr<TDXDataRoom> weakRoom = r;
        TDXLAPIRoom::roomMemberCountWithCode(
            r->code, 2, [weakRoom](uint32_t count, const TDXDataErrorPtr& e) {
                auto room = weakRoom.lock();
                if (room && e->succeed() && count != 0 && count != room->memberCount())
                    room->setMemberCount(count);
            });
    }
    updateTitle();
    setupData();
}

void TDXVCChat::setupData() {
    auto s = session.lock();
    if (!isFimaly && !(s && s->isFile()) && !isStranger) {
        // Managers of a room of type 2 get its drop-down menu instead of the settings.
        const bool menu = dataRoom && dataRoom->roomType() == 2 && dataRoom->roleType() != 0;
        if (menu)
            mArrDrop = TDXMenuDropItem::itemsWithTitles(
                {"资料", "通讯", "访问", "旁观"},
                std::vector<std::string>{"ic_drop_player_material", "ic_drop_contact",
                                         "ic_drop_visit", "ic_drop_visit"});
        std::weak_ptr<TDXVCChat> weak = self();
        TDXNavigationItem::setItemWithTarget(
            navigationItem(), false,
            [weak] {
                if (auto c = weak.lock()) c->chatSetting();
            },
            std::nullopt, std::string(menu ? "ic_navi_more" : "ic_navi_material"));
    }
    mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    mArrPrepared.clear();
    mArrDummy.clear();
    if (chatInput_) {
        chatInput_->isChatRoom = std::dynamic_pointer_cast<TDXDataRoom>(receiver) != nullptr;
        chatInput_->isFamily = isFimaly;
        chatInput_->receiver = receiver;
    }
    armTimer(kMergeBusy);
    loadMsg(nullptr, true);
    std::weak_ptr<TDXVCChat> weak = self();
    pf::NotificationCenter::defaultCenter().addObserver(
        kNotifyChat, nullptr,
        [weak](const pf::Notification& n) {
            if (auto s = weak.lock()) s->handleMessageChanged(n);
        },
        this);
    pf::NotificationCenter::defaultCenter().addObserver(
        "Notification_VoiceStatus_Changed", nullptr,
        [weak](const pf::Notification&) {
            if (auto s = weak.lock()) s->handleVoiceStatusChanged();
        },
        this);
    observing_ = true;
    TDXNavigationItem::setLoading(navigationItem(), false);
}

void TDXVCChat::updateTitle() {
    auto text = TDXDataText::init();
    if (dataRoom) {
        if (auto name = dataRoom->roomNameText()) text = TDXDataText::initWithDataText(name);
        if (text->isEmpty())
            text->addText(navTitle.empty() ? std::to_string(receiverCode) : navTitle);
        if (auto s = session.lock())
            if (auto notice = s->txtNotice(); notice && !notice->isEmpty()) {
                text->addText(" ");
                text->addDataText(notice);
            }
    } else if (dataPlayer) {
        auto s = session.lock();
        std::string name = navTitle;
        if (name.empty() && s) name = s->name;
        if (name.empty()) name = std::to_string(receiverCode);
        text->addText(name);
        if (s)
            if (auto notice = s->txtNotice(); notice && !notice->isEmpty()) {
                text->addText(" ");
                text->addDataText(notice);
            }
    }
    TDXNavigationItem::setNewTitleWithDataText(navigationItem(), text);
}

void TDXVCChat::cleanSelf() {
    if (hadCleaned()) return;
    // The merge timer holds nothing worth a late pass, so it stops with the screen.
    if (timerDisp_) timerDisp_->invalidate();
    timerDisp_.reset();
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
        tableView_.reset();
    }
    if (chatInput_) {
        chatInput_->cleanSelf();
        chatInput_->removeFromSuperview();
        chatInput_.reset();
    }
    btnNewMsg_.reset();
    refresh_.reset();
    msgAction.reset();
    msgSend.reset();
    msgAudio.reset();
    voiceStarted_.reset();
    mArrRelated.clear();
    mArrAudios.clear();
    cellNotice_.reset();
    preview_.reset();
    dataPlayer.reset();
    dataRoom.reset();
    mArrDrop.clear();
    pokerWindow_.reset();
    pokerStartTime = 0;
    urlView_.reset();
    mArrPrepared.clear();
    mArrDummy.clear();
    mArrDropObj.clear();
    if (dropAnimation_) dropAnimation_->animationStop();
    dropAnimation_.reset();
    dropping_ = false;
    receiver.reset();
    postNotification("Notification_CleanUnread", receiverCode);
    pf::removeTree(TDXThemeConfig::path_MediaChat());
    if (observing_) pf::NotificationCenter::defaultCenter().removeObserversOf(this);
    observing_ = false;
    TDXViewController::cleanSelf();
}

// --- Receiving ---

TDXMsg TDXVCChat::parseElement(const std::vector<uint8_t>& record) const {
    TDXTLV one;
    one.addTagWithData(ChatBatchTag::kRecord, record);
    // Room events of a room's history need their own class to draw their cards.
    TDXMsg typed;
    TDXDataMsg::getTargetMsg(TDXDataMsg::initWithTlv(&one),
                             [&](TDXMsg m, const std::string&) { typed = std::move(m); });
    return typed ? typed : TDXDataMsg::initWithTlv<TDXDataMsgPlayer>(&one);
}

std::vector<TDXMsg> TDXVCChat::parseBatch(const TDXTLV& batch, size_t limit,
                                          bool& endedInDummy) const {
    std::vector<TDXMsg> out;
    endedInDummy = false;
    TDXTLV t(batch.data());
    for (bool f = t.seekTag(ChatBatchTag::kRecord); f && out.size() < limit; f = t.nextTLV()) {
        auto bytes = t.getAsData();
        if (!bytes) continue;
        auto msg = parseElement(*bytes);
        out.push_back(msg);
        // A placeholder marks a gap: what follows it belongs after the gap is filled.
        if (msg->isDummy()) {
            endedInDummy = true;
            break;
        }
    }
    return out;
}

void TDXVCChat::handleMessageChanged(const pf::Notification& n) {
    if (hadCleaned() || !mArrData) return;
    if (auto msg = notificationObject<TDXMsg>(n)) {
        if (*msg && (*msg)->msgFrom == receiverCode) updateMessage(*msg);
        return;
    }
    if (auto list = notificationObject<std::vector<std::any>>(n)) {
        if (list->empty()) return;
        auto* tlv = std::any_cast<std::shared_ptr<TDXTLV>>(&list->back());
        if (!tlv || !*tlv) return;
        TDXTLV batch((*tlv)->data());
        if (batch.seekLargeInt(ChatBatchTag::kConversation) != receiverCode) return;
        if (batch.seekByte(ChatBatchTag::kKind) >= kBatchHistory) {
            updateHistory(*tlv);
            return;
        }
        bool dummy = false;
        auto msgs = parseBatch(batch, SIZE_MAX, dummy);
        if (dummy) {
            // The pushed gap replaces what the screen knew; show the emptied list now rather
            // than with the next merge, so no stale rows sit above the gap.
            mArrPrepared.clear();
            mArrDummy.clear();
            {
                std::lock_guard g(listLock_);
                mArrData->clear();
            }
            if (tableView_) tableView_->reloadData();
        }
        for (auto& m : msgs) updateMessage(m);
        return;
    }
    if (auto media = notificationObject<std::shared_ptr<TDXDataMedia>>(n)) {
        handleMediaPull(*media);
        return;
    }
    if (auto s = notificationObject<std::shared_ptr<TDXDataSession>>(n)) {
        if (*s) handleMSGSystem((*s)->msg());
        return;
    }
    if (auto result = notificationObject<std::map<std::string, uint64_t>>(n)) {
        auto code = result->find("msgCode");
        auto status = result->find("status");
        if (code == result->end() || status == result->end()) return;
        for (auto& d : mArrDummy)
            if (d->msgCode == code->second) {
                if (status->second != 0) d->isPulling = false;
                break;
            }
    }
}

void TDXVCChat::updateMessage(const TDXMsg& msg) {
    if (!msg) return;
    if (msg->isDummy()) {
        mArrDummy.push_back(msg);
        return;
    }
    removeQueued(*msg);
    for (size_t i = msgCount(); i-- > 0;) {
        auto shown = msgAt(i);
        if (!shown->isEqualMsg(*msg)) continue;
        // The record carries no deletion mark of its own: keep the one it arrived with.
        const bool deleted = msg->isDel;
        if (!shown->isSendBySelf()) {
            shown->updateWithTlv(msg->tlvData.get());
            shown->prepareUpdate();
        } else {
            shown->updateServer(*msg);
        }
        if (deleted) shown->isDel = true;
        deelPrepared(shown, shown->isDel ? 2 : 1);
        return;
    }
    if (!msg->isDel) deelPrepared(msg, 0);
}

void TDXVCChat::deelPrepared(const TDXMsg& msg, uint8_t oprType) {
    if (!msg) return;
    msg->oprType = oprType;
    auto same = std::find_if(mArrPrepared.begin(), mArrPrepared.end(), [&](const TDXMsg& m) {
        return m->isEqualMsg(*msg) && (oprType == 2 || m->oprType == oprType);
    });
    if (same != mArrPrepared.end())
        *same = msg;
    else
        mArrPrepared.push_back(msg);
    if (oprType == 2 || msg->isSendBySelf()) mergePrepared();
}

void TDXVCChat::armTimer(double seconds) {
    if (timerDisp_) timerDisp_->invalidate();
    std::weak_ptr<TDXVCChat> weak = self();
    timerDisp_ = pf::Timer::scheduled(
        pf::fromSeconds(seconds), true,
        [weak](pf::Timer&) {
            if (auto s = weak.lock()) s->mergePrepared();
        },
        pf::TimerMode::Common);
}

void TDXVCChat::mergePrepared() {
    if (hadCleaned() || mArrPrepared.empty() || !isActived || !isFree || isLoading || isDeeling)
        return;
    if (timerDisp_) timerDisp_->invalidate();
    timerDisp_.reset();
    isDeeling = true;
    {
        std::lock_guard g(listLock_);
        auto queue = mArrPrepared;
        std::stable_sort(queue.begin(), queue.end(), [](const TDXMsg& a, const TDXMsg& b) {
            return a->msgTimeMicro() > b->msgTimeMicro();
        });
        std::vector<TDXMsg> deletes, inserts, updates;
        int counted = 0;
        for (auto& m : queue) {
            if (counted > kMergeLimit) break;
            if (m->oprType == 2) {
                deletes.push_back(m);
                ++counted;
            } else if (m->oprType == 0 && deletes.empty()) {
                if (indexOf(*m) >= 0) {
                    updates.push_back(m);
                } else {
                    inserts.push_back(m);
                    ++counted;
                }
            } else if (m->oprType == 1 && deletes.empty() && inserts.empty()) {
                updates.push_back(m);
                ++counted;
            } else {
                ++counted;
            }
        }
        if (!deletes.empty()) {
            std::vector<pf::NSIndexPath> rows;
            for (auto& d : deletes) {
                if (auto i = indexOf(*d); i >= 0) {
                    mArrData->erase(mArrData->begin() + i);
                    rows.push_back(pf::NSIndexPath::forRow(i, 0));
                }
                removeQueued(*d);
            }
            if (!rows.empty() && tableView_) {
                tableView_->beginUpdates();
                tableView_->deleteRows(rows, pf::UITableViewRowAnimation::None);
                tableView_->endUpdates();
            }
        } else if (!inserts.empty()) {
            mergeInsert(inserts);
        } else if (!updates.empty()) {
            for (auto& u : updates) removeQueued(*u);
            if (tableView_) tableView_->reloadData();
        }
        armTimer(mArrPrepared.empty() ? kMergeIdle : kMergeBusy);
    }
    isDeeling = false;
}

void TDXVCChat::mergeInsert(const std::vector<TDXMsg>& msgs) {
    std::lock_guard g(listLock_);
    size_t newCount = 0;
    bool appended = false;
    for (auto& msg : msgs) {
        size_t pos = msgCount();
        uint32_t stamped = 0;
        for (size_t i = 0; i < msgCount(); ++i) {
            auto m = msgAt(i);
            if (m->isShowTimestamp) stamped = m->msgTime();
            if (m->msgTimeMicro() >= msg->msgTimeMicro()) {
                pos = i;
                break;
            }
        }
        const bool stamp = chatStampAfter(msg->msgTime(), stamped);
        if (stamp != msg->isShowTimestamp) {
            msg->isShowTimestamp = stamp;
            msg->prepareUpdate();
        }
        const bool atEnd = pos == msgCount();
        mArrData->insert(mArrData->begin() + int64_t(pos), msg);
        if (atEnd) appended = true;
        checkMsgAudio(msg);
        if (mentionsMe(*msg))
            deelNotice(msg, false);
        else if (atEnd)
            ++newCount;
        removeQueued(*msg);
    }
    const bool bottom = canScrollBottom();
    if (!tableView_) return;
    tableView_->reloadData();
    if (bottom && appended)
        scrollToBottomAnimated(true);
    else if (newCount > 0 && !bottom) {
        hideNewMsgCount += uint32_t(newCount);
        hideNewButton(false);
    }
}

// --- History ---

void TDXVCChat::loadMsg(const TDXMsg& anchor, bool loadOld) {
    if (isLoading) return;
    isLoading = true;
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIMsg::msgRecord(receiverCode, anchor, 0, loadOld, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
        s->isLoading = false;
        if (s->refresh_) s->refresh_->endRefreshing();
    });
}

void TDXVCChat::loadNewData() {
    auto oldest = getTargetMsg(true);
    if (oldest && oldest->isDummy())
        pullMsg(oldest);
    else
        loadMsg(oldest, true);
}

void TDXVCChat::pullMsg(const TDXMsg& msg) {
    if (!msg || !msg->isDummy() || isLoading) return;
    isLoading = true;
    msg->isPulling = true;
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIMsg::msgRecordChatDummy(msg, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e->succeed() && TDXThemeConfig::sharedInstance().runingMode() == 0)
            TDXHUD::showWithText(e->errDesc());
        s->isLoading = false;
        if (s->refresh_) s->refresh_->endRefreshing();
    });
}

TDXMsg TDXVCChat::getTargetMsg(bool ascending) const {
    TDXMsg best;
    auto consider = [&](const TDXMsg& m) {
        if (!m) return;
        if (!best || (ascending ? m->msgTimeMicro() < best->msgTimeMicro()
                                : m->msgTimeMicro() > best->msgTimeMicro()))
            best = m;
    };
    for (size_t i = 0; i < msgCount(); ++i) consider(msgAt(i));
    for (auto& m : mArrPrepared) consider(m);
    for (auto& m : mArrDummy) consider(m);
    return best;
}

void TDXVCChat::updateHistory(const std::shared_ptr<TDXTLV>& batch) {
    if (!batch) return;
    isLoading = true;
    std::lock_guard g(listLock_);
    bool dummy = false;
    TDXTLV t(batch->data());
    auto page = parseBatch(t, chatPageLimit(), dummy);
    if (dummy) {
        mArrDummy.push_back(page.back());
        page.pop_back();
    }
    if (!page.empty()) {
        TDXMsg ref;
        for (size_t i = 0; i < msgCount() && !ref; ++i)
            if (msgAt(i)->isShowTimestamp) ref = msgAt(i);
        if (ref && !chatStampBefore(page.front()->msgTime(), ref->msgTime())) {
            ref->isShowTimestamp = false;
            ref->prepareUpdate();
        }
        for (size_t k = 0; k < page.size(); ++k) {
            auto& msg = page[k];
            size_t pos = msgCount();
            for (size_t i = 0; i < msgCount(); ++i)
                if (msgAt(i)->msgTimeMicro() >= msg->msgTimeMicro()) {
                    pos = i;
                    break;
                }
            if (ref) msg->isShowTimestamp = chatStampBefore(msg->msgTime(), ref->msgTime());
            if (!ref) ref = msg;
            if (msg->isShowTimestamp) {
                if (auto next = msgAt(pos); next && !next->isShowTimestamp) {
                    next->isShowTimestamp = true;
                    next->prepareUpdate();
                }
                ref = msg;
            } else if (k + 1 == page.size()) {
                msg->isShowTimestamp = true;
            } else if (ref != msg && ref->isShowTimestamp &&
                       !chatStampBefore(msg->msgTime(), ref->msgTime())) {
                ref->isShowTimestamp = false;
                ref->prepareUpdate();
            }
            mArrData->insert(mArrData->begin() + int64_t(pos), msg);
            checkMsgAudio(msg);
            if (mentionsMe(*msg)) deelNotice(msg, false);
        }
        if (tableView_) {
            tableView_->reloadData();
            if (isFirstLoad) {
                scrollToBottomAnimated(false);
                isFirstLoad = false;
            } else if (page.size() < msgCount()) {
                tableView_->scrollToRow(pf::NSIndexPath::forRow(int64_t(page.size()), 0),
                                        pf::UITableViewScrollPosition::Top, false);
            }
        }
    }
    isLoading = false;
    if (t.seekByte(ChatBatchTag::kKind) == kBatchEndsRefresh && refresh_) refresh_->endRefreshing();
    if (page.empty() && dummy) loadNewData();
}

// --- Scrolling ---

bool TDXVCChat::canScrollBottom() const {
    if (auto last = msgAt(msgCount() - 1); last && last->isSendBySelf() && last->dispType() != 1)
        return true;
    if (!tableView_) return false;
    auto b = tableView_->bounds();
    const float bottom =
        float(b.origin.y) + float(b.size.height) - float(tableView_->contentInset().bottom) + 80.f;
    return bottom > float(tableView_->contentSize().height);
}

void TDXVCChat::scrollToMessagegAnimated(bool animated, const TDXMsg& msg) {
    if (msgCount() == 0 || !tableView_) return;
    hideNewButton(true);
    int64_t row = int64_t(msgCount()) - 1;
    if (msg) {
        row = indexOf(*msg);
        if (row < 0) return;
    }
    tableView_->scrollToRow(pf::NSIndexPath::forRow(row, 0), pf::UITableViewScrollPosition::Bottom,
                            animated);
}

void TDXVCChat::hideNewButton(bool hide) {
    if (!btnNewMsg_) return;
    const double H = pf::UIScreen::mainScreen().bounds().size.height;
    auto f = btnNewMsg_->frame();
    if (!hide) {
        btnNewMsg_->setTitle(std::to_string(hideNewMsgCount), pf::UIControlStateNormal);
        if (f.origin.y < H) return;
    } else if (f.origin.y == H) {
        return;
    }
    if (hide) hideNewMsgCount = 0;
    f.origin.y = hide ? H : H - 88;
    auto button = btnNewMsg_;
    pf::UIView::animate(0.25, [button, f] { button->setFrame(f); });
}

// --- Sending ---

TDXMsg TDXVCChat::getSendMsg() const {
    auto msg = TDXDataMsg::init();
    msg->msgFrom = receiverCode;
    if (isStranger) msg->msgRelated = receiverCode;
    return msg;
}

void TDXVCChat::sendMsg(const TDXMsg& msg) {
    auto echo = TDXLAPIMsg::msgSend(msg, [](const TDXDataErrorPtr& e) {
        TDXHUD::dismiss();
        if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
    });
    if (!echo) return;
    std::weak_ptr<TDXVCChat> weak = self();
    TDXClientEnv::mainQueue()([weak, echo] {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        TDXHUD::dismiss();
        // The engine's own copy can overtake the echo; it is the newer one, so it stays.
        const auto overtaken = [&](const TDXMsg& m) { return m->isEqualMsg(*echo); };
        if (s->indexOf(*echo) >= 0 ||
            std::any_of(s->mArrPrepared.begin(), s->mArrPrepared.end(), overtaken))
            return;
        if (s->isDeeling) {
            s->deelPrepared(echo, 0);
            return;
        }
        std::lock_guard g(s->listLock_);
        s->isDeeling = true;
        s->mergeInsert({echo});
        s->isDeeling = false;
    });
}

void TDXVCChat::sendText(const std::string& text) {
    auto msg = getSendMsg();
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kText, 0);
    media->text = text;
    msg->setMedia(media);
    sendMsg(msg);
}

void TDXVCChat::chatInputSendText(const std::string& text,
                                  const std::vector<TDXChatMention>& config) {
    if (!config.empty()) {
        auto msg = getSendMsg();
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kText, 0);
        media->text = text;
        auto& first = config.front();
        auto flag = first.find("isPrivate");
        const bool isPrivate = flag != first.end() && std::any_cast<bool>(&flag->second) &&
                               std::any_cast<bool>(flag->second);
        if (isPrivate) {
            msg->isSecret = true;
            if (auto c = first.find("code"); c != first.end())
                if (auto* v = std::any_cast<uint64_t>(&c->second)) msg->msgReceiver = *v;
            if (auto d = first.find("desc"); d != first.end())
                if (auto* v = std::any_cast<std::string>(&d->second)) media->text = *v;
        } else {
            msg->isAT = true;
            for (auto& entry : config) {
                TDXMsgMention at;
                auto str = [&](const char* key) {
                    auto it = entry.find(key);
                    auto* v = it == entry.end() ? nullptr : std::any_cast<std::string>(&it->second);
                    return v ? *v : std::string();
                };
                if (auto c = entry.find("code"); c != entry.end())
                    if (auto* v = std::any_cast<uint64_t>(&c->second)) at.code = *v;
                at.nickName = str("nickName");
                at.desc = str("desc");
                media->mentions.push_back(at);
            }
        }
        msg->setMedia(media);
        sendMsg(msg);
        return;
    }
    if (text.empty()) {
        if (TDXThemeConfig::sharedInstance().runingMode() == 0)
            TDXHUD::showWithText(std::string("怎么会发送空文本！！！！！"));
        return;
    }
    if (isWebLink(text)) {
        auto msg = getSendMsg();
        msg->msgType = 34;
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kLink, 0);
        media->urlLink = chatLinkAddress(text);
        media->urlFrom = TDXClientEnv::loginAccountCode();
        msg->setMedia(media);
        sendUrl(msg);
        return;
    }
    // A long text leaves as consecutive messages, in text order.
    std::string rest = text;
    while (pf::utf16Length(rest) > kTextLimit) {
        std::string head = pf::cutUtf16(rest, kTextLimit);
        sendText(head);
        rest = rest.substr(head.size());
    }
    sendText(rest);
}

void TDXVCChat::hideKeyBoard() {
    if (chatInput_ && chatInput_->isDisp()) chatInput_->hideKeyBoard(false);
}

void TDXVCChat::alertOprChanged(bool shown) {
    if (shown) {
        std::weak_ptr<TDXVCChat> weak = self();
        pf::mainQueue()->after(pf::fromSeconds(0.001), [weak] {
            if (auto s = weak.lock()) s->hideKeyBoard();
        });
        if (chatInput_) chatInput_->keyboardNotifierRemove(true);
        return;
    }
    msgSend.reset();
    msgAction.reset();
    if (chatInput_) chatInput_->keyboardNotifierRemove(false);
}

// --- Drops ---

void TDXVCChat::startDrop(const TDXMsg& msg) {
    if (!msg || msg->flagOperated_Drop != 0) return;
    // The row is drawn again and again while its drop waits: queue it once.
    for (auto& queued : mArrDropObj)
        if (queued->isEqualMsg(*msg)) return;
    mArrDropObj.insert(mArrDropObj.begin(), msg);
    if (!dropping_) startNextDrop();
}

void TDXVCChat::startNextDrop() {
    if (mArrDropObj.empty() || hadCleaned()) return;
    auto m = mArrDropObj.back();
    dropping_ = true;
    if (auto tag = m->dropTag()) {
        dropAnimation_ = TDXCAKeyAnimation::initWithImageName(
            *tag, m->dropCount(), int8_t(m->dropType()), sharedController());
        dropAnimation_->delegate = self();
        dropAnimation_->animationStar();
    }
    // Marked as it starts, in memory and in the store, so no later showing plays it again.
    m->flagOperated_Drop = 1;
    m->updateExtend(TDXMsgTag::kOperatedDrop, int64_t{1}, 1);
}

void TDXVCChat::animationKeyDidStop() {
    if (!mArrDropObj.empty()) mArrDropObj.pop_back();
    dropAnimation_.reset();
    dropping_ = false;
    startNextDrop();
}

// --- Links ---

void TDXVCChat::openUrl(const TDXMsg& msg, const std::optional<std::string>& url) {
    std::string address = url.value_or(msg && msg->hasMediaObject() ? msg->media()->urlLink : "");
    if (address.empty()) {
        TDXHUD::showWithText(std::string("链接为空！"));
        return;
    }
    const auto sep = address.find("://");
    const bool hasScheme = sep != std::string::npos && sep > 0 &&
                           std::all_of(address.begin(), address.begin() + int64_t(sep),
                                       [](unsigned char c) { return std::isalpha(c) != 0; });
    if (!hasScheme) address = "http://" + address;
    std::string scheme = address.substr(0, address.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Other schemes would hand a stranger's link to whatever the system opens them with.
    if (scheme != "http" && scheme != "https") {
        TDXHUD::showWithText(std::string("不支持打开此链接"));
        return;
    }
    auto web = std::make_shared<TDXVCWeb>();
    web->setWebUrl(address);
    web->noScriptBridge = true;
    if (!url && msg && msg->hasMediaObject()) web->navTitle = msg->media()->urlTitle;
    if (msg && msg->msgClass == 18 && msg->msgType == 49)
        web->isHideRightItem = msg->flagOperated == 0;
    if (auto nav = navigationController()) nav->pushViewController(web, true);
}

// --- Rows and their menu ---

void TDXVCChat::needUpdate(const TDXMsg& msg) {
    if (!msg) return;
    msg->prepareUpdate();
    deelPrepared(msg, 1);
}

void TDXVCChat::resend(const TDXMsg& msg) {
    auto copy = msg->copyMsg();
    deelPrepared(copy, 2);
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIMsg::msgSendOther(msg, 0, {}, [weak, msg](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
        // Success or not, the message stays in the conversation: a failed resend leaves it
        // failed and offers the resend again.
        s->deelPrepared(msg, 0);
    });
}

void TDXVCChat::actionMenuOpr(const TDXMsg& msg, int8_t menuType) {
    if (!msg) return;
    std::weak_ptr<TDXVCChat> weak = self();
    switch (menuType) {
        case 0:
            TDXLAPIMsg::msgDelete(msg, false, [weak, msg](const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                if (e->succeed())
                    s->deelPrepared(msg, 2);
                else
                    TDXHUD::showWithText(e->errDesc());
            });
            return;
        case 1: {
            const auto now = TDXClientEnv::timeMicro() / 1000000;
            const uint32_t limit = uint32_t(now - kRevokeLimit);
            if (limit > msg->msgTime()) {
                TDXHUD::showWithText(std::string("发送时间超过3分钟的消息，不可撤回"));
                return;
            }
            deelPrepared(msg->copyMsg(), 2);
            TDXLAPIMsg::msgDelete(msg, true, [weak, msg](const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s || s->hadCleaned() || e->succeed()) return;
                TDXHUD::showWithText(e->errDesc());
                s->deelPrepared(msg, 0);
            });
            return;
        }
        case 8:
            TDXAlertView::actionSheetWithTitle("消息发送失败，是否重新发送？", {"重发", "取消"},
                                               [weak, msg](int64_t index, bool cancel) {
                                                   if (cancel || index != 0) return;
                                                   if (auto s = weak.lock()) s->resend(msg);
                                               });
            return;
        case 9:
            resend(msg);
            return;
        default:
            actionMenuOprMore(msg, menuType);
            return;
    }
}

// --- Table ---

int64_t TDXVCChat::numberOfRows(pf::UITableView&, int64_t) {
    return int64_t(msgCount());
}

pf::CGFloat TDXVCChat::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    auto msg = msgAt(size_t(ip.row));
    return msg ? TDXVChatCell::getCellHeight(*msg, receiver) : 0;
}

std::shared_ptr<pf::UITableViewCell> TDXVCChat::cellForRow(pf::UITableView& tv,
                                                           pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVChatCell>(TDXVChatCell::kCellIdentifier);
    if (!cell)
        cell = TDXVChatCell::initWithStyle(pf::UITableViewCellStyle::Default,
                                           TDXVChatCell::kCellIdentifier, self());
    auto msg = msgAt(size_t(ip.row));
    if (!msg) return cell;
    cell->updateWidthMsg(msg, receiver, false);
    if (msg->dropTag()) startDrop(msg);
    if (auto* room = dynamic_cast<TDXDataMsgRoom*>(msg.get()); room && room->hasVoice())
        startVoice(msg);
    if (!mArrRelated.empty() && msg->hasMediaObject() && msg->media()->isATMe)
        deelNotice(msg, true);
    return cell;
}

void TDXVCChat::scrollViewWillBeginDragging(pf::UIScrollView&) {
    isFree = false;
    hideKeyBoard();
}

void TDXVCChat::scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) {
    if (!willDecelerate) scrollViewDidEndDecelerating(sv);
}

void TDXVCChat::scrollViewDidEndDecelerating(pf::UIScrollView&) {
    isFree = true;
    if (canScrollBottom()) hideNewButton(true);
}

void TDXVCChat::scrollViewDidEndScrollingAnimation(pf::UIScrollView&) {
    isFree = true;
}
