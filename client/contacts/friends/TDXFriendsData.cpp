#include "client/contacts/friends/TDXFriendsData.h"

#include "client/contacts/friends/TDXVFriendCell.h"
#include "client/core/TDXDataText.h"

namespace TDXFriendsData {

std::string nameOf(TDXDataFriend& f) {
    auto t = f.noteNameText();
    return t ? t->showText() : f.nickName();
}

std::vector<std::string> namesOf(const std::vector<TDXFriendPtr>& list) {
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const auto& f : list)
        if (f) names.push_back(nameOf(*f));
    return names;
}

double cellHeight() {
    return TDXVFriendCell::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> friendCell(pf::UITableView& tv, const std::string& reuse,
                                                const TDXFriendPtr& f, bool last) {
    auto cell = tv.dequeue<TDXVFriendCell>(reuse);
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXVFriendCell>(
            pf::UITableViewCellStyle::Default, reuse);
    cell->setSeparateBottomX(last ? 0.1 : 0);
    if (f) cell->setupData(f);
    return cell;
}

}  // namespace TDXFriendsData
