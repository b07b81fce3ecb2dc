#include "client/contacts/friends/TDXFriendsData.h"

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/widgets/TDXTableViewCell.h"

namespace TDXFriendsData {

std::string nameOf(TDXDataFriend& f) {
    auto t = f.noteNameText();
    return t ? t->showText() : f.nickName();
}

double cellHeight() {
    return TDXTableViewCellOne::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> friendCell(pf::UITableView& tv, const std::string& reuse,
                                                const TDXFriendPtr& f, bool last) {
    auto cell = tv.dequeue<TDXTableViewCellOne>(reuse);
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, reuse);
    cell->setSeparateBottomX(last ? 0.1 : 0);
    if (!f) return cell;
    auto name = f->noteNameText();
    setImageDataText(*cell->imgVIcon(), name);
    cell->txtVTitle()->redrawViewWithTDXDataText(name);
    return cell;
}

}  // namespace TDXFriendsData
