// The records under a post: filing, replacing and removing them by circle type, counting
// repeated likes, merging waves of one kind, the mission reward groups, and the lists the feed
// cells read back.
#include <algorithm>
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

// A group record heads its own list without owning itself: the entry aliases the record with
// no control block, so the post's list of groups stays the only owner.
TDXCircle selfEntry(TDXDataMsgCircle* group) {
    return TDXCircle(TDXCircle(), group);
}

// An owning pointer for a list entry, so that lists handed out outlive the post.
TDXCircle owned(const TDXCircle& entry) {
    if (!entry || entry.use_count() != 0) return entry;
    return std::static_pointer_cast<TDXDataMsgCircle>(entry->shared_from_this());
}

void addWaveName(TDXDataText& t, uint64_t sender) {
    const TDXColor blue = tdxColorFromColor(TDXThemeConfig::sharedInstance().color_16a8ef());
    t.addCode(sender, "", blue);
    t.addText("、", blue);
}

// Layout groups of sub-record types.
bool isNoticeType(uint8_t t) {
    switch (t) {
        case 12:
        case 13:
        case 14:
        case 16:
        case 17:
        case 18:
        case 24:
        case 25:
        case 26:
        case 27:
        case 30:
        case 31:
            return true;
        default:
            return false;
    }
}
bool isActionType(uint8_t t) {
    return t == 10 || t == 11 || t == 20 || t == 22 || t == 23 || t == 40;
}

constexpr uint8_t kTypeRevoke = 2;
constexpr uint16_t kWaveLock = 25, kWaveAir = 23;
constexpr uint8_t kClassPond = 6, kClassWork = 18, kClassBoat = 29, kClassLive = 30;
constexpr uint8_t kTypeMission = 43, kTypeLiveJoin = 41, kTypeLiveQuit = 42;

}  // namespace

TDXCircle TDXDataMsgCircle::firstGroup(uint8_t type) const {
    for (auto& g : mArrSubs)
        if (g && g->circleType == type) return g;
    return nullptr;
}

void TDXDataMsgCircle::deelCircleSubChanged(const TDXDataMsgCircle& sub) {
    isChangedExpand = true;
    const uint8_t t = sub.circleType;
    if (t >= 41) return;
    if (isNoticeType(t)) isChangedNotify = true;
    if (isActionType(t)) isChangedAction = true;
    if (t == kCircleComment || t == 15) isChangedComment = true;
}

void TDXDataMsgCircle::appendSub(const std::shared_ptr<TDXData>& object) {
    auto sub = std::dynamic_pointer_cast<TDXDataMsgCircle>(object);
    if (!sub || sub->circleType == kCircleMain) return;
    isClean = false;
    contentHeight = 0;
    deelCircleSubChanged(*sub);

    if (sub->msgType == kTypeRevoke || sub->isDel) {
        for (auto& group : mArrSubs) {
            if (group->circleType != sub->circleType) continue;
            auto& list = group->mArrSubs;
            for (auto& entry : list) {
                const bool named = sub->msgCodeDel != 0 && entry->msgCode == sub->msgCodeDel;
                if (!named && !entry->isEqualMsg(*sub)) continue;
                // Held while the list moves its entries: the erase may drop the last owner.
                const TDXCircle keep = owned(entry);
                TDXDataMsgCircle* target = keep.get();
                std::erase_if(list, [target](const TDXCircle& e) {
                    return e.get() == target || e->isEqualMsg(*target);
                });
                return;
            }
        }
        return;
    }

    const uint64_t own = TDXClientEnv::loginAccountCode();
    auto& m = media();
    if (sub->circleType == kCirclePicture) isCircle_Image_Changed = true;
    if (sub->circleType == kCircleMissionDone) appendMissionRewards(*sub);
    if (sub->circleType == kCircleBarb && own != 0 && sub->msgSender == own) flagOperated = 1;
    if (workMainType == 5 && sub->circleType == kCircleDiary && msgTime() < sub->msgTime()) {
        m->timeMicro = sub->media()->timeMicro;
        m->timeSecond = sub->media()->timeSecond;
    }
    if (workMainType == 1 || workMainType == 5 || workMainType == 6) sub->workAssistCount = 1;
    if (sub->zoneType == kZoneWork) {
        const uint64_t entity = m->entityCode();
        if (entity == 0) std::fprintf(stderr, "code 有问题\n");
        sub->media()->setEntityCode(entity);
        if (auto name = sub->msgSenderName(); !name->array.empty())
            name->array.front()->elementCode = entity;
    }
    if (sub->zoneType == kZoneLive) {
        if (auto name = sub->msgSenderName(); !name->array.empty())
            name->array.front()->elementCode = msgFrom;
    }
    if (sub->circleType == kCircleWave && (sub->waveType == kWaveLock || sub->waveType == kWaveAir))
        return;

    auto group = firstGroup(sub->circleType);
    if (!group) {
        if (sub->circleType == kCircleWave && !sub->waveTxt) {
            sub->waveTxt = TDXDataText::init();
            addWaveName(*sub->waveTxt, sub->msgFriendCode);
        }
        mArrSubs.push_back(sub);
        sub->mArrSubs.push_back(selfEntry(sub.get()));
        return;
    }
    auto& list = group->mArrSubs;
    if (group->isTide && sub->circleType == kCircleWave) {
        for (auto& entry : list) {
            if (entry->waveType != sub->waveType) continue;
            entry->waveCountHistory += sub->waveCountHistory;
            if (sub->waveCountHistory != 0) entry->waveCount += 1;
            if (entry->waveTxt) addWaveName(*entry->waveTxt, sub->msgFriendCode);
            return;
        }
        if (!sub->waveTxt) {
            sub->waveTxt = TDXDataText::init();
            addWaveName(*sub->waveTxt, sub->msgFriendCode);
        }
        list.push_back(sub);
        return;
    }
    const bool like = sub->circleType == kCircleLike || sub->circleType == kCircleTouch;
    for (auto& entry : list) {
        if (entry->isEqualMsg(*sub)) {
            entry->updateWithTlv(sub->tlvData.get());
            return;
        }
        if (like && entry->msgSender == sub->msgSender && entry->circleType == sub->circleType) {
            if (dynamic_cast<TDXDataMsgCircleAction*>(entry.get())) {
                const uint32_t count = entry->actCount;
                entry->updateWithTlv(sub->tlvData.get());
                entry->actCount = count + 1;
            } else {
                entry->updateWithTlv(sub->tlvData.get());
            }
            return;
        }
    }
    list.push_back(sub);
}

void TDXDataMsgCircle::appendMissionRewards(const TDXDataMsgCircle& done) {
    uint64_t next = TDXDate::timeMicro();
    const uint32_t when = done.msgTime();
    const uint64_t entity = media()->entityCode();
    auto header = [&](uint8_t type) {
        auto h = init();
        h->msgCode = next++;
        h->media()->timeSecond = when;
        h->setCircleType(type);
        h->setZoneType(done.zoneType);
        h->msgSender = done.msgSender;
        return h;
    };
    auto reward = [&](const TDXCircle& h, uint64_t player, uint32_t score,
                      const std::string& lesson) {
        auto r = init();
        r->msgSender = player;
        r->setZoneType(h->zoneType);
        r->msgCode = next++;
        r->media()->timeSecond = h->msgTime();
        r->setCircleType(h->circleType);
        r->media()->setEntityCode(entity);
        r->missionScore = score;
        r->missionLession = lesson;
        h->mArrSubs.push_back(r);
    };
    if (!done.mArrGamer.empty()) {
        auto h = header(kCircleReward);
        for (auto& g : done.mArrGamer)
            if (g) reward(h, g->gamerPlayer, g->gamerScore, done.lessonName);
        mArrSubs.push_back(h);
    }
    if (!done.mArrTaskMemo.empty()) {
        auto h = header(kCircleRewardExtra);
        for (auto& n : done.mArrTaskMemo)
            if (n) reward(h, n->memoPlayer, n->memoScore, n->memoStrLesson);
        mArrSubs.push_back(h);
    }
}

std::optional<std::vector<TDXCircle>> TDXDataMsgCircle::getSubArrayWithType(uint8_t type,
                                                                            bool asc) {
    auto group = firstGroup(type);
    if (!group) return std::nullopt;
    std::vector<TDXCircle> out;
    out.reserve(group->mArrSubs.size());
    for (auto& e : group->mArrSubs) out.push_back(owned(e));
    TDXCircle mine;
    if (zoneType == kZoneWork) {
        const uint64_t entity = media()->entityCode();
        const uint64_t own = TDXClientEnv::loginAccountCode();
        for (auto& r : out) {
            if (r->media()->entityCode() == 0) {
                r->media()->setEntityCode(entity);
                if (auto name = r->msgSenderName(); !name->array.empty())
                    name->array.front()->elementCode = entity;
            }
            if ((type == kCircleClockIn || type == kCircleDiary) && own != 0 &&
                r->workerCode == own)
                mine = r;
        }
    }
    std::stable_sort(out.begin(), out.end(), [asc](const TDXCircle& a, const TDXCircle& b) {
        return asc ? a->msgTimeMicro() < b->msgTimeMicro() : a->msgTimeMicro() > b->msgTimeMicro();
    });
    if (mine) {
        std::erase(out, mine);
        out.insert(out.begin(), mine);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::vector<TDXCircle> TDXDataMsgCircle::getSubNotice() {
    std::vector<TDXCircle> out;
    auto add = [&](uint8_t type) {
        if (auto list = getSubArrayWithType(type))
            out.insert(out.end(), list->begin(), list->end());
    };
    add(kCircleFishGift);
    if (isTide) {
        add(kCircleTideResult);
    } else if (msgClass == kClassPond) {
        add(14);
        add(13);
    } else if (isDiary) {
        add(kCircleDiaryNotice);
        add(kCircleDiaryCheck);
    } else if (msgClass == kClassWork && msgType == kTypeMission) {
        if (getSubArrayWithType(kCircleMissionDone)) {
            add(kCircleReward);
            add(kCircleRewardExtra);
        } else {
            add(kCircleMissionTaken);
        }
    } else if (msgClass == kClassBoat) {
        add(18);
    } else if (msgClass == kClassLive) {
        auto joins = getSubArrayWithType(kCircleLiveJoin).value_or(std::vector<TDXCircle>{});
        std::vector<TDXCircle> quits;
        for (auto& r : joins)
            if (r->msgType == kTypeLiveQuit) quits.push_back(r);
        for (auto& q : quits) {
            auto join = std::find_if(joins.begin(), joins.end(), [&](const TDXCircle& r) {
                return r->msgType == kTypeLiveJoin && r->msgSender == q->msgSender;
            });
            if (join != joins.end()) joins.erase(join);
            std::erase(joins, q);
        }
        out.insert(out.end(), joins.begin(), joins.end());
    }
    std::stable_sort(out.begin(), out.end(), [](const TDXCircle& a, const TDXCircle& b) {
        return a->msgTimeMicro() < b->msgTimeMicro();
    });
    return out;
}

uint8_t TDXDataMsgCircle::getAssitType() const {
    if (zoneType == kZoneBarb) return kCircleBarb;
    if (workMainType == 5) return kCircleDiary;
    if (workMainType == 6) return kCirclePaper;
    if (msgClass == 10 && msgType == 32) return kCircleTouch;
    if (msgClass == kClassWork && msgType == 31) return kCircleClockIn;
    return kCircleLike;
}

std::optional<std::vector<TDXCircle>> TDXDataMsgCircle::getSubAssit() {
    if (workMainType == 2) return getWorkCircleSubSum(0);
    return getSubArrayWithType(getAssitType());
}

std::vector<TDXCircle> TDXDataMsgCircle::getSubAssit(bool hideAll) {
    std::vector<TDXCircle> out;
    if (hideAll) return out;
    if (auto all = getSubAssit())
        for (auto& r : *all)
            if (!r->isHide) out.push_back(r);
    return out;
}

std::optional<std::vector<TDXCircle>> TDXDataMsgCircle::getWorkCircleSubSum(uint8_t subType) {
    if (workMainType != 2 && workMainType != 6) return std::nullopt;
    std::vector<TDXCircle> out;
    const uint8_t type = workMainType == 2 ? kCircleDiarySubmit : kCirclePaper;
    if (auto list = getSubArrayWithType(type))
        for (auto& r : *list)
            if (r->workSubType == subType) out.push_back(r);
    return out;
}

bool TDXDataMsgCircle::hasChecked() {
    if (!hasCheckRole) return false;
    const uint64_t own = TDXClientEnv::loginAccountCode();
    if (auto checks = getSubArrayWithType(kCircleDiaryCheck))
        for (auto& r : *checks)
            if (own != 0 && r->msgSender == own) return true;
    return memo && memo->isChecked;
}

bool TDXDataMsgCircle::isInterested() {
    if (!std::dynamic_pointer_cast<TDXDataLiveActivity>(liveSecB)) return false;
    const uint64_t own = TDXClientEnv::loginAccountCode();
    for (auto& r : getSubNotice())
        if (own != 0 && r->msgSender == own) return true;
    return false;
}
