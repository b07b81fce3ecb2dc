#include "client/settings/TDXVCLeftPanelGeneralSettings.h"

#include <functional>
#include <utility>

#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kRowCache = "清理缓存";
constexpr const char* kRowChats = "清空聊天记录";

}  // namespace

void TDXVCLeftPanelGeneralSettings::viewDidLoad() {
    TDXVCLeftPanelRoot::viewDidLoad();
    setup();
    setupData();
}

void TDXVCLeftPanelGeneralSettings::setup() {
    navTitle = "通用设置";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
}

void TDXVCLeftPanelGeneralSettings::setupData() {
    aryDataSub = {"鱼车", ""};
    rows.clear();
    for (const char* t : {kRowCache, kRowChats}) {
        auto r = TDXData::init<TDXDataCell>();
        r->title = t;
        rows.push_back(r);
    }
    tableViewRoot()->reloadData();
}

int64_t TDXVCLeftPanelGeneralSettings::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows.size());
}

pf::CGFloat TDXVCLeftPanelGeneralSettings::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelGeneralSettings::viewForHeader(pf::UITableView&,
                                                                         int64_t section) {
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    auto& theme = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, 36}});
    v->setBackgroundColor(view()->backgroundColor());
    auto lab = std::make_shared<pf::UILabel>(pf::CGRect{{12, 10.5}, {w, 15}});
    lab->setFont(theme.font_Section());
    lab->setTextColor(theme.color_999999());
    if (section < static_cast<int64_t>(aryDataSub.size()))
        lab->setText(aryDataSub[static_cast<size_t>(section)]);
    v->addSubview(lab);
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelGeneralSettings::cellForRow(pf::UITableView& tv,
                                                                               pf::NSIndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell("general"));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "general");
    const auto& r = rows[static_cast<size_t>(ip.row)];
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    cell->data = r;
    cell->setHideLeftIcon(true);
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(rows.size()) ? 0.5 : 0);
    cell->btnRight();
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(r->title));
    return cell;
}

void TDXVCLeftPanelGeneralSettings::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const std::string title = rows[static_cast<size_t>(ip.row)]->title;
    const bool chats = title == kRowChats;
    const std::string question =
        chats ? "您确定要清空本地聊天记录吗？" : "您确定要清空本地缓存吗？";
    const std::string done = chats ? "清空成功" : "清理成功";
    TDXAlertView::alertWithTitle(question, std::vector<std::string>{"取消", "确定"},
                                 [chats, done](int64_t, bool isCancel) {
                                     if (isCancel) return;
                                     auto answer = [done](const TDXDataErrorPtr& e) {
                                         if (e->succeed())
                                             TDXHUD::showWithType(0, done);
                                         else
                                             TDXHUD::showWithText(e->errDesc());
                                     };
                                     if (chats)
                                         TDXLAPIPublic::cleanMsgInSetting(answer);
                                     else
                                         TDXLAPIPublic::cleanCacheInSetting(answer);
                                     TDXAlertView::dismiss();
                                 });
}
