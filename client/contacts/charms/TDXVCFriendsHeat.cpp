#include "client/contacts/charms/TDXVCFriendsHeat.h"

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {
constexpr const char* kHeatReuse = "heatCell";
constexpr const char* kCharmShowClass = "TDXVCSachetShow";
constexpr double kHeatAvatar = 60;
}  // namespace

void TDXVCFriendsHeat::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCFriendsHeat>(); });
}

void TDXVCFriendsHeat::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "鱼符详情";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCFriendsHeat::setup() {
    auto t = std::make_shared<pf::UITableView>(view()->bounds());
    auto self = std::dynamic_pointer_cast<TDXVCFriendsHeat>(sharedController());
    t->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    t->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    t->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    t->setTableHeaderView(creatHeaderForTableView());
    t->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    view()->addSubview(t);
    tableHeat_ = t;
}

void TDXVCFriendsHeat::setupData() {
    rows_ = {
        {{"title", std::string("当前热度值")},
         {"lv", std::string("10分")},
         {"image", std::string("ic_yuyou_sachet_hot_value")}},
        {{"title", std::string("升级所需热度值")},
         {"lv", std::string("40分")},
         {"image", std::string("ic_yuyou_common_exp")}},
        {{"title", std::string("互送鱼符详情")},
         {"lv", imageWithFileName("ic_cell_arrow_right")},
         {"image", std::string("ic_yuyou_sachet_detail")}},
    };
    if (auto t = tableHeat_.lock()) t->reloadData();
}

std::shared_ptr<pf::UIView> TDXVCFriendsHeat::creatHeaderForTableView() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    auto header = std::make_shared<pf::UIView>();
    header->setFrame(pf::CGRect(0, 0, w, 115));
    header->setBackgroundColor(pf::UIColor::whiteColor());

    const pf::CGRect sign((w - 42) / 2, 26, 42, 21);
    auto compare = std::make_shared<pf::UIImageView>(sign);
    compare->setImage(imageWithFileName("ic_yuyou_sachet_compare"));
    header->addSubview(compare);

    const double line13 = lineHeightUsed(theme.font_13());
    auto side = [&](double x, const std::string& name) {
        auto avatar =
            std::make_shared<pf::UIImageView>(pf::CGRect(x, 12, kHeatAvatar, kHeatAvatar));
        avatar->setImage(imageWithFileName("ic_default_player"));
        avatar->layer().cornerRadius = kHeatAvatar / 2;
        avatar->setClipsToBounds(true);
        header->addSubview(avatar);
        auto text = TDXDataText::initWithText(name);
        text->textAlignment = 1;
        auto v = std::make_shared<TDXRichTextView>();
        v->setRFrame(pf::CGRect(x + kHeatAvatar / 2 - 50, 12 + kHeatAvatar + 5, 100, line13));
        v->font = theme.font_13();
        v->textColor = theme.color_Title();
        v->textAlignment = 1;
        v->setUserInteractionEnabled(false);
        v->redrawViewWithTDXDataText(text);
        header->addSubview(v);
        return v;
    };
    txtLeftName_ = side(sign.origin.x - 12 - kHeatAvatar, "小鱼儿");
    txtRightName_ = side(sign.origin.x + sign.size.width + 12, "花无缺");
    return header;
}

int64_t TDXVCFriendsHeat::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows_.size());
}

std::shared_ptr<pf::UITableViewCell> TDXVCFriendsHeat::cellForRow(pf::UITableView& tv,
                                                                  pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVFriendsBattleCell>(kHeatReuse);
    if (!cell) cell = makeBattleCell(kHeatReuse);
    const auto index = static_cast<size_t>(ip.row);
    if (index < rows_.size()) cell->setData(rows_[index], index + 1 == rows_.size() ? 1 : 0);
    return cell;
}

pf::CGFloat TDXVCFriendsHeat::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXVFriendsBattleCell::getCellHeight();
}

std::shared_ptr<pf::UIView> TDXVCFriendsHeat::viewForHeader(pf::UITableView&, int64_t) {
    auto v = std::make_shared<pf::UIView>();
    v->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    return v;
}

bool TDXVCFriendsHeat::shouldHighlightRow(pf::UITableView&, pf::NSIndexPath ip) {
    return ip.row == kLinkRow;
}

void TDXVCFriendsHeat::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.row != kLinkRow) return;
    // Nothing set: the exchange mode for player code 0.
    if (auto nav = navigationController())
        nav->pushViewController(TDXScreenRegistry::create(kCharmShowClass), true);
}

void TDXVCFriendsHeat::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableHeat_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
        t->removeFromSuperview();
    }
    tableHeat_.reset();
    txtLeftName_.reset();
    txtRightName_.reset();
    TDXViewController::cleanSelf();
}
