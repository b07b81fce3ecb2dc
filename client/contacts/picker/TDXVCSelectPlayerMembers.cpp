// The player picker as a room's member list: default order by member token, groups by when each
// member last spoke, removal by owners and administrators through the opener.
#include <algorithm>
#include <ctime>

#include "client/contacts/picker/TDXVCSelectPlayer.h"
#include "client/core/TDXClientEnv.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/widgets/TDXAlertView.h"

namespace {

constexpr uint32_t kWeek = 604800;
constexpr uint32_t kMonth = 2592000;

bool sameLocalDay(time_t a, time_t b) {
    std::tm ta{}, tb{};
    localtime_r(&a, &ta);
    localtime_r(&b, &tb);
    return ta.tm_year == tb.tm_year && ta.tm_yday == tb.tm_yday;
}

std::shared_ptr<TDXDataRoom> roomOf(const std::shared_ptr<TDXData>& aData) {
    return std::dynamic_pointer_cast<TDXDataRoom>(aData);
}

}  // namespace

void TDXVCSelectPlayer::loadMembers() {
    groupByTime();
    // Default order: an exchange sort by token, ascending; equal tokens never swap.
    auto token = [](const std::shared_ptr<TDXDataPlayer>& r) {
        auto m = std::dynamic_pointer_cast<TDXDataRoomMember>(r);
        return m ? m->token : 0u;
    };
    for (size_t i = 0; i < mArrOrg_.size(); ++i)
        for (size_t j = i + 1; j < mArrOrg_.size(); ++j)
            if (token(mArrOrg_[i]) > token(mArrOrg_[j])) std::swap(mArrOrg_[i], mArrOrg_[j]);
}

void TDXVCSelectPlayer::groupByTime() {
    mArrTime_.clear();
    for (const char* title : {"今天", "一周内", "一个月内", "一个月前", "从未发言"})
        mArrTime_.push_back(TDXMemberGroup::groupWithTitle(title));
    const int64_t now = TDXClientEnv::timeMicro() / 1000000;
    for (const auto& r : mArrOrg_) {
        auto m = std::dynamic_pointer_cast<TDXDataRoomMember>(r);
        if (!m) continue;
        const uint32_t t = m->lastUpdateTime;
        size_t g = 4;
        if (t != 0) {
            const uint32_t elapsed = static_cast<uint32_t>(now - int64_t(t));
            if (sameLocalDay(time_t(t), time_t(now)))
                g = 0;
            else if (elapsed <= kWeek)
                g = 1;
            else if (elapsed <= kMonth)
                g = 2;
            else
                g = 3;
        }
        auto& members = mArrTime_[g]->mArrMembers;
        auto at = std::find_if(members.begin(), members.end(),
                               [&](const auto& x) { return x->lastUpdateTime < t; });
        members.insert(at, m);
    }
}

void TDXVCSelectPlayer::roomMemberChanged(
    bool removed, const std::vector<std::shared_ptr<TDXDataRoomMember>>& members) {
    if (!removed) {
        mArrOrg_.assign(members.begin(), members.end());
        groupByTime();
        if (table_) table_->reloadData();
        return;
    }
    for (const auto& m : members) {
        if (!m) continue;
        const bool searching = !filtered_.empty();
        Records& shown = searching ? filtered_ : mArrOrg_;
        auto same = [&](const auto& r) { return r && r->playerCode == m->playerCode; };
        auto inShown = std::find_if(shown.begin(), shown.end(), same);
        const bool wasShown = inShown != shown.end();
        const int64_t row = wasShown ? inShown - shown.begin() : -1;
        if (wasShown) shown.erase(inShown);
        if (searching) {
            auto it = std::find_if(mArrOrg_.begin(), mArrOrg_.end(), same);
            if (it != mArrOrg_.end()) mArrOrg_.erase(it);
        }
        if (orderByTime_)
            for (auto& g : mArrTime_) {
                auto it = std::find_if(g->mArrMembers.begin(), g->mArrMembers.end(), same);
                if (it != g->mArrMembers.end()) {
                    g->mArrMembers.erase(it);
                    break;
                }
            }
        if (!wasShown) continue;
        pf::UITableView* tv =
            searching && searchDisplay_ ? searchDisplay_->searchResultsTableView() : table_.get();
        if (tv && (searching || !orderByTime_))
            tv->deleteRows({{0, row}}, pf::UITableViewRowAnimation::Left);
    }
    if (table_) table_->reloadData();
    if (searchDisplay_ && searchDisplay_->searchResultsTableView())
        searchDisplay_->searchResultsTableView()->reloadData();
}

bool TDXVCSelectPlayer::canRemove(const TDXDataPlayer& record) const {
    if (!ownMember_) return false;
    auto m = dynamic_cast<const TDXDataRoomMember*>(&record);
    const uint32_t theirs = m ? m->roleType : 0;
    return (ownMember_->roleType == 3 && theirs != 3) || (ownMember_->roleType == 2 && theirs < 2);
}

void TDXVCSelectPlayer::openMember(const std::shared_ptr<TDXDataPlayer>& record) {
    if (isPresent) return;
    auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) base->aData = record;
    if (auto* nav = navigationController()) nav->pushViewController(vc, true);
}

void TDXVCSelectPlayer::rightItemClicked() {
    auto room = roomOf(aData);
    std::vector<std::string> items = {"默认排序", "按冒泡时间排序"};
    const uint32_t role = room ? room->roleType() : 0;
    if (room && ((room->freeEntry != 0 && role == 1) || role >= 2)) items.push_back("邀请好友加入");
    if (room && role >= 2) items.push_back("删除群成员");
    const bool canInvite = items.size() > 2 && items[2] == "邀请好友加入";
    const bool canDelete = items.back() == "删除群成员";
    items.push_back("取消");
    std::weak_ptr<TDXVCSelectPlayer> weak = me();
    TDXAlertView::actionSheetWithTitle(
        "", items, [weak, canInvite, canDelete](int64_t index, bool isCancel) {
            auto s = weak.lock();
            if (!s || isCancel || s->hadCleaned()) return;
            if (index == 0 || index == 1) {
                s->orderByTime_ = index == 1;
                if (s->table_) s->table_->reloadData();
                return;
            }
            // The item at 2 is the invitation when offered, else the removal.
            const bool invite = index == 2 && canInvite;
            const bool remove = (index == 3 || (index == 2 && !canInvite)) && canDelete;
            if (invite) {
                if (s->memberBlock_) s->memberBlock_(false, false, {});
            } else if (remove) {
                auto picker = std::make_shared<TDXVCSelectPlayer>();
                picker->mArrOptions = s->mArrOrg_;
                picker->isSelfConsider = true;
                picker->isMulti = true;
                picker->isPresent = true;
                std::weak_ptr<TDXVCSelectPlayer> weakPicker = picker;
                picker->handleOperationUsingBlock(
                    [weak, weakPicker](bool cancelled,
                                       const std::vector<std::shared_ptr<TDXData>>& chosen) {
                        auto s2 = weak.lock();
                        if (s2 && !cancelled && s2->memberBlock_) {
                            std::vector<std::shared_ptr<TDXDataRoomMember>> members;
                            for (const auto& r : chosen)
                                if (auto m = std::dynamic_pointer_cast<TDXDataRoomMember>(r))
                                    members.push_back(m);
                            s2->memberBlock_(false, true, members);
                        }
                        if (auto p = weakPicker.lock()) p->dismissViewController(true);
                    });
                s->presentViewController(picker, true);
            }
        });
}

void TDXVCSelectPlayer::groupStatusChanged(int64_t section) {
    if (section < 0 || size_t(section) >= mArrTime_.size()) return;
    mArrTime_[size_t(section)]->status = !mArrTime_[size_t(section)]->status;
    if (table_) table_->reloadSections({section}, pf::UITableViewRowAnimation::Automatic);
}

bool TDXVCSelectPlayer::swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t, Direction) {
    auto* row = dynamic_cast<TDXVFriendCell*>(&cell);
    auto m = row ? std::dynamic_pointer_cast<TDXDataRoomMember>(row->aData()) : nullptr;
    if (m && memberBlock_) memberBlock_(false, true, {m});
    return false;  // stays open until the opener reports the removal
}

void TDXVCSelectPlayer::cellElementClicked(TDXTableViewCell& cell) {
    if (auto* row = dynamic_cast<TDXVFriendCell*>(&cell); row && row->aData())
        openMember(row->aData());
}
