#include "client/feeds/zone/TDXZoneFeed.h"

#include <algorithm>
#include <optional>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/date.h"
#include "platform/dispatch/queue.h"
#include "platform/dispatch/timer.h"

namespace {

// Tags of a pushed batch of circle records.
enum : uint16_t {
    kBatchZone = 0x0124,
    kBatchFrom = 0x0122,
    kBatchRecord = 0x028B,
    kBatchKind = 0x0294,
    kBatchWave = 0x0A13,
    kBatchWaveItem = 0x02B0,
    kBatchBarb = 0x8410,
};
constexpr uint8_t kKindHistory = 2;
// The user's own post counts as just sent for this long.
constexpr int64_t kJustSentSeconds = 10;
// A sub-record of this class and type whose post is unknown fetches its post.
constexpr uint8_t kFetchClass = 18, kFetchType = 39;

bool same(const TDXDataMsgCircle& a, const TDXDataMsgCircle& b) {
    return a.isEqualMsg(b);
}

// Records from before the feed existed are never shown.
uint32_t feedEpoch() {
    auto t = pf::parseDate("2016-03-01", "yyyy-MM-dd");
    return t ? static_cast<uint32_t>(*t) : 0;
}

int64_t nowSeconds() {
    return TDXClientEnv::timeMicro() / 1000000;
}

TDXCircle asCircle(const std::any& obj) {
    if (auto* c = std::any_cast<TDXCircle>(&obj)) return *c;
    if (auto* a = std::any_cast<std::shared_ptr<TDXDataMsgCircleAction>>(&obj)) return *a;
    if (auto* m = std::any_cast<TDXMsg>(&obj))
        return std::dynamic_pointer_cast<TDXDataMsgCircle>(*m);
    return nullptr;
}

}  // namespace

TDXZoneFeed::TDXZoneFeed(uint8_t zone, std::weak_ptr<TDXZoneFeedHost> host)
    : zoneType(zone), host_(std::move(host)) {}

TDXZoneFeed::~TDXZoneFeed() {
    clean();
}

void TDXZoneFeed::showFailure(const std::string& text) {
    if (TDXThemeConfig::sharedInstance().runingMode() == 0) TDXHUD::showWithText(text);
}

void TDXZoneFeed::requestDummy(const TDXCircle& p) {
    TDXLAPIMsg::msgRecordCircleDummy(p, [](const TDXDataErrorPtr& e) {
        if (e && !e->succeed()) showFailure(e->errDesc());
    });
}

// --- The prepared queue and the merge. ---

void TDXZoneFeed::updateMessage(const TDXCircle& r) {
    if (!r) return;
    // A newer operation on the same post supersedes what is queued for it.
    if (std::any_of(mArrPrepared.begin(), mArrPrepared.end(),
                    [&](const TDXCircle& q) { return same(*q, *r); }))
        std::erase_if(mArrPrepared, [&](const TDXCircle& q) { return same(*q, *r); });

    TDXCircle e;
    withList([&](std::vector<TDXCircle>& list) {
        for (auto& p : list)
            if (same(*p, *r)) {
                e = p;
                break;
            }
    });
    if (!e) {
        if (!r->isDel) deelPrepared(r, kOprInsert);
        return;
    }
    if (r->hasNew()) {
        if (!r->isDel) requestDummy(r);
        if (r->isDel) deelPrepared(e, kOprDelete);
        return;
    }
    if ((r->isSending() && r->isSendBySelf()) || e->isDummy()) e->updateWithTlv(r->tlvData.get());
    if (r->isDummy()) {
        updateDummy(r);
        return;
    }
    // The listed object keeps its own fields, so a pushed deletion is read from the push too.
    deelPrepared(e, (e->isDel || r->isDel) ? kOprDelete : kOprUpdate);
}

void TDXZoneFeed::deelPrepared(const TDXCircle& r, uint8_t t, bool isUrgent) {
    if (!r) return;
    r->oprType = t;
    if (r->msgTime() < feedEpoch()) return;
    bool replaced = false;
    for (auto& q : mArrPrepared)
        if (same(*q, *r) && (t == kOprDelete || q->oprType == t)) {
            q = r;
            replaced = true;
            break;
        }
    if (r->hasNew()) {
        requestDummy(r);
        r->timeStart = r->timeEnd;
    }
    if (t == kOprInsert && r->isDummy()) {
        updateDummy(r);
        return;
    }
    if (!replaced) mArrPrepared.push_back(r);
    if (t == kOprDelete || r->isSendBySelf() || isUrgent) mergePrepared();
}

void TDXZoneFeed::mergePrepared() {
    if (!mArrPrepared.empty() && isActived && isFree && !isAction && !isLoading) {
        stopTimer();
        std::lock_guard<std::recursive_mutex> g(listLock_);
        isLoading = true;

        auto queued = mArrPrepared;
        std::stable_sort(queued.begin(), queued.end(), [](const TDXCircle& a, const TDXCircle& b) {
            return a->msgTimeMicro() > b->msgTimeMicro();
        });
        auto listed = [&](const TDXCircle& r) {
            return std::any_of(mArrData.begin(), mArrData.end(),
                               [&](const TDXCircle& p) { return same(*r, *p); });
        };
        std::vector<TDXCircle> dels, inserts, updates;
        int counted = 0;
        for (auto& r : queued) {
            if (counted > kMergeBatch - 1) break;
            if (r->oprType == kOprDelete) {
                dels.push_back(r);
            } else if (r->oprType == kOprInsert && dels.empty()) {
                // A duplicate insert only redraws the listed post and is not counted.
                if (listed(r)) {
                    updates.push_back(r);
                    continue;
                }
                inserts.push_back(r);
            } else if (r->oprType == kOprUpdate && dels.empty() && inserts.empty()) {
                updates.push_back(r);
            }
            ++counted;
        }
        auto dequeue = [&](const TDXCircle& r) {
            std::erase_if(mArrPrepared, [&](const TDXCircle& q) { return same(*q, *r); });
        };
        auto h = host();
        if (!dels.empty()) {
            bool removed = false;
            for (auto& d : dels) {
                auto it = std::find_if(mArrData.begin(), mArrData.end(),
                                       [&](const TDXCircle& p) { return same(*d, *p); });
                if (it != mArrData.end()) {
                    mArrData.erase(it);
                    removed = true;
                }
                dequeue(d);
            }
            if (removed && h) h->reloadTable();
        } else if (!inserts.empty()) {
            mArrData.insert(mArrData.end(), inserts.begin(), inserts.end());
            std::stable_sort(mArrData.begin(), mArrData.end(),
                             [](const TDXCircle& a, const TDXCircle& b) {
                                 return a->msgTimeMicro() > b->msgTimeMicro();
                             });
            for (auto& r : inserts) {
                if (newMsgCode == r->msgCode) newMsgCode = 0;
                if (r->zoneType == TDXDataMsgCircle::kZoneFriend ||
                    r->zoneType == TDXDataMsgCircle::kZoneLive ||
                    r->zoneType == TDXDataMsgCircle::kZoneBarb)
                    r->isExpand_Circle_AC = true;
                dequeue(r);
            }
            if (h) h->reloadTable();
            if (isScrollTop) {
                if (h) h->scrollToTopAnimated(true);
                isScrollTop = false;
            }
        } else {
            for (auto& r : updates) dequeue(r);
            if (h) h->reloadTable();
        }
        isLoading = false;
        if (!hasTimer() && !cleaned_) startTimer(mArrPrepared.empty() ? 1.0 : 0.01);
    }
    ++checkCount;
    if (checkCount != 0 && checkCount % kDummyEvery == 0) deelDummy();
}

void TDXZoneFeed::stopTimer() {
    if (auto h = host(); h && h->ownsMergeTimer()) {
        h->stopMergeTimer();
        return;
    }
    if (timerDisp_) timerDisp_->invalidate();
    timerDisp_.reset();
}

bool TDXZoneFeed::hasTimer() const {
    if (auto h = host(); h && h->ownsMergeTimer()) return h->hasMergeTimer();
    return timerDisp_ != nullptr;
}

void TDXZoneFeed::startTimer(double seconds) {
    if (auto h = host(); h && h->ownsMergeTimer()) {
        h->startMergeTimer(seconds);
        return;
    }
    if (timerDisp_) timerDisp_->invalidate();
    std::weak_ptr<TDXZoneFeed> weak = weak_from_this();
    timerDisp_ = pf::Timer::scheduled(
        pf::fromSeconds(seconds), true,
        [weak](pf::Timer&) {
            if (auto self = weak.lock()) self->mergePrepared();
        },
        pf::TimerMode::Common);
}

void TDXZoneFeed::updateDummy(const TDXCircle& p) {
    for (auto& d : mArrDummy)
        if (same(*d, *p)) {
            d->updateWithDummyMsg(*p);
            return;
        }
    mArrDummy.push_back(p);
}

void TDXZoneFeed::deelDummy() {
    for (auto& d : mArrDummy)
        if (d->hasNew()) requestDummy(d);
}

void TDXZoneFeed::deelNewDummy(const TDXCircle& p) {
    auto oldest = getTargetMsg(true, false);
    // A gap below the loaded range is filled when the user pages down to it.
    if (oldest && p->msgTimeMicro() < oldest->msgTimeMicro() && !p->isTop) return;
    updateMessage(p);
}

// --- Loading pages. ---

TDXCircle TDXZoneFeed::getTargetMsg(bool ascending, bool needDefault) const {
    TDXCircle best;
    auto consider = [&](const TDXCircle& r) {
        if (!best || (ascending ? r->msgTimeMicro() < best->msgTimeMicro()
                                : r->msgTimeMicro() > best->msgTimeMicro()))
            best = r;
    };
    for (auto& r : mArrData) consider(r);
    for (auto& r : mArrPrepared) consider(r);
    if (best || !needDefault) return best;
    auto blank = TDXDataMsgCircle::init();
    blank->setZoneType(zoneType);
    blank->isBarb = zoneType == TDXDataMsgCircle::kZoneBarb;
    return blank;
}

void TDXZoneFeed::loadMsg(bool isOld) {
    if (!canLoadMsg()) return;
    isLoading = true;
    auto anchor = getTargetMsg(isOld, true);
    auto self = shared_from_this();  // the load ends even if the screen closes meanwhile
    TDXLAPIMsg::msgRecordCircle(fromCode, anchor, isOld, [self](const TDXDataErrorPtr& e) {
        if (e && !e->succeed()) showFailure(e->errDesc());
        self->loadEnd(false);
    });
}

void TDXZoneFeed::loadOldMsg() {
    if (!canLoadMsg()) {
        if (auto h = host()) h->footerEndRefreshing();
        return;
    }
    loadMsg(true);
}

void TDXZoneFeed::dropRefreshStartRefresh() {
    auto h = host();
    if (!canLoadMsg()) {
        if (h) h->dropRefreshFinished(nullptr);
        return;
    }
    const bool empty = withList([](std::vector<TDXCircle>& list) { return list.empty(); });
    if (!(empty && !hadInitLoad)) {
        loadMsg(false);
        // The service tells of friends' new posts, comments and likes only when asked: a pull
        // also asks for the newest marks, whose gaps then arrive as pushes like any page.
        TDXLAPIMsg::msgRecordCircleServer(fromCode, zoneType, 0, 0, [](const TDXDataErrorPtr& e) {
            if (e && !e->succeed()) showFailure(e->errDesc());
        });
        return;
    }
    isLoading = true;
    auto self = shared_from_this();
    TDXLAPIMsg::msgRecordCircleServer(fromCode, zoneType, 0, 0, [self](const TDXDataErrorPtr& e) {
        if (e && !e->succeed()) showFailure(e->errDesc());
        self->hadInitLoad = true;
        auto h = self->host();
        if (h && h->dropRefreshIsLoading()) {
            std::weak_ptr<TDXZoneFeed> weak = self;
            h->dropRefreshFinished([weak] {
                if (auto s = weak.lock()) s->isLoading = false;
            });
        } else {
            self->isLoading = false;
        }
    });
}

void TDXZoneFeed::loadEnd(bool value) {
    auto h = host();
    std::weak_ptr<TDXZoneFeed> weak = weak_from_this();
    bool ended = false;
    if (h && h->dropRefreshIsLoading()) {
        ended = true;
        h->dropRefreshFinished([weak, value] {
            if (auto s = weak.lock()) s->isLoading = value;
        });
    }
    if (h && h->hasLoadingImage() && zoneType == TDXDataMsgCircle::kZonePart) {
        ended = true;
        h->stopLoading();
        isLoading = value;
    }
    if (h && h->footerIsBusy()) {
        ended = true;
        pf::mainQueue()->after(pf::fromSeconds(1.0), [weak, value] {
            auto s = weak.lock();
            if (!s) return;
            if (auto hh = s->host()) hh->footerEndRefreshing();
            s->isLoading = value;
        });
    }
    if (isFirstLoad && !(h && h->hasLoadingImage())) {
        ended = true;
        isFirstLoad = false;
        isLoading = value;
    }
    // A load with no indicator left to end must not hold the feed busy for good.
    if (!ended) isLoading = value;
}

// --- Pushes. ---

void TDXZoneFeed::observe() {
    std::weak_ptr<TDXZoneFeed> weak = weak_from_this();
    tokens_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
        "Notification_MSG_Circle", nullptr, [weak](const pf::Notification& n) {
            if (auto s = weak.lock()) s->handleCircleChanged(n);
        }));
}

void TDXZoneFeed::clean() {
    if (cleaned_) return;
    cleaned_ = true;
    for (auto t : tokens_) pf::NotificationCenter::defaultCenter().removeObserver(t);
    tokens_.clear();
    if (timerDisp_) timerDisp_->invalidate();
    timerDisp_.reset();
    mArrPrepared.clear();
    mArrDummy.clear();
}

void TDXZoneFeed::handleCircleChanged(const pf::Notification& n) {
    auto it = n.userInfo.find(kNotificationObject);
    if (it != n.userInfo.end()) handleObject(it->second);
}

void TDXZoneFeed::handleObject(const std::any& obj) {
    if (cleaned_ || !obj.has_value()) return;
    auto rec = asCircle(obj);
    if (msgDetail) {
        if (!rec || rec->isDummy() || !isCircleDetail) return;
        const bool mine = rec->circleType != TDXDataMsgCircle::kCircleMain
                              ? rec->msgRelated == msgDetail->msgCode
                              : same(*rec, *msgDetail);
        if (!mine) return;
    }
    if (rec) {
        if (!msgDetail && rec->zoneType != zoneType) return;
        if (rec->zoneType == TDXDataMsgCircle::kZonePerson && rec->msgFrom != fromCode &&
            !isCircleDetail)
            return;
        if (rec->isRelated) getUnReadCount();
        if (rec->isDummy() && rec->hasNew()) {
            deelNewDummy(rec);
            return;
        }
        if (rec->isSendBySelf())
            if (auto h = host()) h->getUnSendCount();
        if (rec->circleType != TDXDataMsgCircle::kCircleMain) {
            // The pushed object is shared with every open zone: each works on its own copy.
            TDXCircle copy;
            if (std::dynamic_pointer_cast<TDXDataMsgCircleAction>(rec))
                copy = TDXDataMsgCircleAction::initWithTlv(rec->tlvData.get());
            else
                copy = TDXDataMsgCircle::initWithTlv(rec->tlvData.get());
            if (!copy) return;
            onSub(copy, *rec, getCircleMain(*copy));
        } else {
            onPost(rec, getCircleMain(*rec));
        }
        return;
    }
    if (msgDetail) return;
    if (auto* tlv = std::any_cast<std::shared_ptr<TDXTLV>>(&obj)) {
        if (!*tlv) return;
        TDXTLV b((*tlv)->data());
        const uint32_t zone = b.seekByte(kBatchBarb) != 0 ? uint32_t{TDXDataMsgCircle::kZoneBarb}
                                                          : b.seekInt(kBatchZone);
        if (zone != zoneType) return;
        if (zone == TDXDataMsgCircle::kZonePerson && b.seekLargeInt(kBatchFrom) != fromCode) return;
        if (b.seekByte(kBatchWave) != 0)
            handleMultiWave(b);
        else
            handleMultiMain(b);
        return;
    }
    if (auto* media = std::any_cast<std::shared_ptr<TDXDataMedia>>(&obj)) {
        if (!*media || (*media)->zoneType != zoneType) return;
        if (zoneType == TDXDataMsgCircle::kZonePerson && (*media)->msgFrom != fromCode) return;
        handleMedia(**media);
    }
}

TDXZoneFeed::CircleMain TDXZoneFeed::getCircleMain(const TDXDataMsgCircle& r) const {
    CircleMain out;
    if (r.circleType != TDXDataMsgCircle::kCircleMain) {
        for (auto& p : mArrData)
            if (p->msgCode == r.msgRelated) {
                out.main = p;
                return out;
            }
        for (auto& p : mArrPrepared)
            if (p->msgCode == r.msgRelated) {
                out.main = p;
                out.fromPrepared = true;
                return out;
            }
        return out;
    }
    for (auto& p : mArrData)
        if (same(*p, r)) {
            out.main = p;
            out.statusChanged = p->msgStatus != r.msgStatus && p->isSendBySelf();
            return out;
        }
    return out;
}

void TDXZoneFeed::onPost(const TDXCircle& r, const CircleMain& found) {
    if (r->isDummy() && !r->hasNew()) {
        if (found.main) found.main->updateWithDummyMsg(*r);
        return;
    }
    if (found.statusChanged) {
        found.main->updateServer(*r);
        postNotification("Notification_Circle_Status_Changed", found.main);
        if (auto h = host()) h->postStatusChanged(found.main);
        return;
    }
    if (!found.main) {
        if (r->isSendBySelf() && int64_t{r->msgTime()} > nowSeconds() - kJustSentSeconds)
            isScrollTop = true;
        if (!isActived) newMsgCode = r->msgCode;
    }
    updateMessage(r);
}

void TDXZoneFeed::onSub(const TDXCircle& c, const TDXDataMsgCircle& o, const CircleMain& found) {
    auto main = found.main;
    if (!main) {
        if (c->msgClass == kFetchClass && c->msgType == kFetchType &&
            TDXDate::isToday(static_cast<double>(c->msgTime()))) {
            std::weak_ptr<TDXZoneFeed> weak = weak_from_this();
            TDXLAPIMsg::msgGetMsgDetail(c, [weak](TDXMsg post, const TDXDataErrorPtr&) {
                auto s = weak.lock();
                if (s && post) s->updateMessage(std::dynamic_pointer_cast<TDXDataMsgCircle>(post));
            });
        }
        return;
    }
    if (c->circleType == TDXDataMsgCircle::kCircleComment) {
        // The TLV copy does not carry the pushed deletion state.
        c->isDel = o.isDel;
        c->msgType = o.msgType;
        c->msgCodeDel = o.msgCodeDel;
    }
    main->appendSub(c);
    if (main->isExpand_Circle_AC) main->contentHeight = 0;
    if (!found.fromPrepared) updateMessage(main);
    if (c->circleType == TDXDataMsgCircle::kCircleDiary) hasNewDiary = true;
    const bool ownWork = c->circleType == TDXDataMsgCircle::kCircleClockIn ||
                         c->circleType == TDXDataMsgCircle::kCircleDiary;
    if (ownWork && c->workerCode == TDXClientEnv::loginAccountCode() &&
        int64_t{c->msgTime()} > nowSeconds() - kJustSentSeconds) {
        const bool listed = withList([&](std::vector<TDXCircle>& list) {
            return std::find(list.begin(), list.end(), main) != list.end();
        });
        if (listed)
            if (auto h = host()) h->scrollToPost(main);
    }
}

void TDXZoneFeed::handleMultiMain(const TDXTLV& batchIn) {
    TDXTLV b(batchIn.data());
    const uint8_t kind = b.seekByte(kBatchKind);
    if (kind == kKindHistory) {
        isLoading = true;
        const uint8_t z = static_cast<uint8_t>(b.seekInt(kBatchZone));
        for (bool f = b.seekTag(kBatchRecord); f; f = b.nextTLV()) {
            TDXTLV entry(b.currentValue());
            auto c = TDXDataMsgCircle::initWithHistory(entry, z);
            if (!c) continue;
            c->setZoneType(zoneType);
            deelPrepared(c, kOprInsert);
        }
        isLoading = false;
        return;
    }
    std::vector<TDXCircle> records;
    for (bool f = b.seekTag(kBatchRecord); f; f = b.nextTLV()) {
        TDXTLV one;
        one.addTagWithData(kBatchRecord, b.currentValue());
        TDXCircle c = kind != 0 ? TDXCircle(TDXDataMsgCircleAction::initWithTlv(&one))
                                : TDXDataMsgCircle::initWithTlv(&one);
        if (c) records.push_back(c);
    }
    for (auto& c : records) {
        c->setZoneType(zoneType);
        if (c->circleType == TDXDataMsgCircle::kCircleMain) {
            updateMessage(c);
            continue;
        }
        auto found = getCircleMain(*c);
        if (!found.main) continue;
        found.main->appendSub(c);
        if (!found.fromPrepared) updateMessage(found.main);
    }
}

void TDXZoneFeed::handleMultiWave(const TDXTLV& batchIn) {
    TDXTLV b(batchIn.data());
    auto waves = b.seekData(kBatchRecord);
    if (!waves) return;
    TDXTLV items(*waves);
    std::vector<TDXCircle> parsed;
    for (bool f = items.seekTag(kBatchWaveItem); f; f = items.nextTLV()) {
        auto item = TDXDataMsgCircle::init();
        item->isTide = true;
        item->setCircleType(TDXDataMsgCircle::kCircleWave);
        TDXTLV one;
        one.addTagWithData(kBatchRecord, items.currentValue());
        item->updateWithTlv(&one);
        parsed.push_back(item);
    }
    for (auto& item : parsed) {
        auto found = getCircleMain(*item);
        if (!found.main) continue;
        item->waveCountHistory = 1;
        found.main->appendSub(item);
        if (!found.fromPrepared) updateMessage(found.main);
    }
}

void TDXZoneFeed::handleMedia(const TDXDataMedia& m) {
    TDXCircle post;
    withList([&](std::vector<TDXCircle>& list) {
        for (auto& p : list)
            if (p->msgCode == m.msgCode) {
                post = p;
                break;
            }
    });
    if (!post || !post->hasMediaObject()) return;
    TDXMsg item;
    for (auto& o : post->media()->mArrObj)
        if (o && o->msgCode == m.msgCode) {
            auto c = std::dynamic_pointer_cast<TDXDataMsgCircle>(o);
            if (c && c->msgCircleIndex == m.msgCircleIndex) {
                item = o;
                break;
            }
        }
    if (!item) return;
    auto& itemMedia = item->media();
    // A finished upload or a new download makes the cached picture stale.
    if (!m.isPullMedia()) itemMedia->mediaData = {};
    if (m.mediaFlag != 0) return;
    if (m.receiveStatus != 0) {
        itemMedia->receiveStatus = m.receiveStatus;
        postNotification("Notification_Message_Progress_Changed",
                         std::vector<std::any>{std::any(post), std::any(item)});
        return;
    }
    itemMedia->progress = m.progress;
    item->progressValue = m.progress;
    if (itemMedia->isPullMedia() || post->isSending()) return;
    postNotification("Notification_Message_Progress_Changed",
                     std::vector<std::any>{std::any(post), std::any(item)});
}

void TDXZoneFeed::getUnReadCount() {
    auto r = TDXDataMsgCircle::init();
    r->setZoneType(zoneType);
    std::weak_ptr<TDXZoneFeed> weak = weak_from_this();
    TDXLAPIMsg::msgRecordCircleRelatedMsg(
        r, 2, [weak](uint32_t count, uint64_t code, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || (e && !e->succeed())) return;
            if (auto h = s->host()) h->updateRelated(code, count);
        });
}
