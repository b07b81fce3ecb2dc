#include "client/shell/branch/TDXVCBranchSideslipTab.h"

#include <ctime>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXVCMain.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

namespace {

int todayWeekday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_wday == 0 ? 7 : local.tm_wday;  // Monday 1 .. Sunday 7
}

}  // namespace

TDXVCBranchSideslipTab::~TDXVCBranchSideslipTab() {
    if (token_) NotificationCenter::defaultCenter().removeObserver(token_);
}

double TDXVCBranchSideslipTab::panelWidth(double s) {
    return std::min(s, 414.0) - 40;
}

void TDXVCBranchSideslipTab::viewDidLoad() {
    TDXViewController::viewDidLoad();
    view()->setBackgroundColor(colorWithARGBString("#333a3d"));
    if (auto app = AppDelegate::shared()) account = app->loginAccount();
    screenWidth = panelWidth(TDXBundle::mainScreenBounds().width);
    if (!weekday) weekday = todayWeekday;
    setup();
    setupData();
    std::weak_ptr<TDXVCBranchSideslipTab> weak =
        std::static_pointer_cast<TDXVCBranchSideslipTab>(sharedController());
    token_ = NotificationCenter::defaultCenter().addObserver(
        "Notification_Player_Changed", nullptr, [weak](const Notification& n) {
            if (auto self = weak.lock()) self->handlePlayerInfoChanged(n);
        });
}

void TDXVCBranchSideslipTab::setup() {
    double s = TDXBundle::mainScreenBounds().width, p = screenWidth;
    double v = view()->bounds().size.height, a = s * 185 / 320;
    auto table = std::make_shared<UITableView>(CGRect(s - p, a, p, v - a - 53));
    table->setBackgroundColor(UIColor::clearColor());
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    table->showsVerticalScrollIndicator = false;
    table->dataSource = std::dynamic_pointer_cast<UITableViewDataSource>(sharedController());
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(sharedController()));
    view()->addSubview(table);
    tableView_ = table;
    setHeadView();
    setFootView();
}

void TDXVCBranchSideslipTab::setHeadView() {
    auto& theme = TDXThemeConfig::sharedInstance();
    double s = TDXBundle::mainScreenBounds().width, p = screenWidth, left = s - p,
           a = s * 185 / 320;
    auto bg = std::make_shared<UIImageView>(CGRect(left, 0, p, a));
    bg->setImage(imageWithFileName("ic_af_bg"));
    view()->addSubview(bg);

    double d = TDXBundle::mainScreenScale() > 2 ? 62 : 59;
    btnIcon_ = std::make_shared<UIButton>(CGRect(left + (p - d) / 2, 38, d, d));
    btnIcon_->layer().cornerRadius = d / 2;
    btnIcon_->layer().borderWidth = 2.5;
    btnIcon_->layer().borderColor = UIColor(1, 1, 1, 0.3);
    btnIcon_->setClipsToBounds(true);
    btnIcon_->setContentMode(UIViewContentMode::ScaleAspectFill);
    std::weak_ptr<TDXVCBranchSideslipTab> weak =
        std::static_pointer_cast<TDXVCBranchSideslipTab>(sharedController());
    btnIcon_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto self = weak.lock()) self->btnIconClick();
    });
    view()->addSubview(btnIcon_);

    textName_ =
        std::make_shared<UILabel>(CGRect(left + 12, btnIcon_->frame().maxY() + 8, p - 24, 22));
    textName_->setTextAlignment(NSTextAlignment::Center);
    textName_->setFont(theme.font_17());
    textName_->setTextColor(theme.color_Notify());
    view()->addSubview(textName_);

    double seal = (p - 36) / 2;
    double y = textName_->frame().maxY() + 8;
    auto sealButton = [&](double x, bool signedButton) {
        auto b = std::make_shared<UIButton>(CGRect(x, y, seal, 32));
        b->setImage(imageWithFileName("ic_default_player"), UIControlStateNormal);
        b->setBackgroundColorForState(colorWithARGBString("#2e3537"), UIControlStateHighlighted);
        b->addAction(UIControlEventTouchUpInside, [weak, signedButton](UIControl&) {
            if (auto self = weak.lock()) self->btnClicked(signedButton);
        });
        view()->addSubview(b);
        return b;
    };
    btnSigned_ = sealButton(left + 12, true);
    btnSigner_ = sealButton(left + 24 + seal, false);

    int today = weekday ? weekday() : todayWeekday();
    double marker = std::min(16.0, (seal - 8) / 7);
    for (int i = 0; i < 7; ++i) {
        auto m = std::make_shared<UIButton>(
            CGRect(4 + i * (marker + 1), (32 - marker) / 2, marker, marker));
        m->setTag(kTagDayFirst + i);
        m->setUserInteractionEnabled(false);
        m->setTitleFont(theme.font_10());
        m->setTitleColor(colorWithARGBString("#999999"), UIControlStateNormal);
        m->layer().cornerRadius = marker / 2;
        m->layer().borderWidth = 1;
        if (i == 0) {
            m->setTitle(std::string("無"), UIControlStateNormal);
            m->layer().borderColor = colorWithARGBString("#999999");
        } else {
            UIColor c = colorWithARGBString(i + 1 == today ? "#ff9800" : "#999999");
            m->setImage(imageWithFileName("ic_yuzhang_sun_s"), UIControlStateNormal);
            m->setTintColor(c);
            m->layer().borderColor = c;
        }
        btnSigned_->addSubview(m);
    }
    view()->layer().addSublayer(
        lineWithFrame(CGRect(left, a - theme.height_Separate(), p, theme.height_Separate()),
                      colorWithARGBString("#262c2e")));
}

void TDXVCBranchSideslipTab::setFootView() {
    auto& theme = TDXThemeConfig::sharedInstance();
    double s = TDXBundle::mainScreenBounds().width, h = TDXBundle::mainScreenBounds().height;
    double p = screenWidth, left = s - p;
    view()->layer().addSublayer(lineWithFrame(CGRect(left, h - 53, p, theme.height_Separate()),
                                              colorWithARGBString("#262c2e")));
    std::weak_ptr<TDXVCBranchSideslipTab> weak =
        std::static_pointer_cast<TDXVCBranchSideslipTab>(sharedController());
    auto footButton = [&](const CGRect& frame, const char* title, int64_t tag) {
        auto b = std::make_shared<UIButton>(frame);
        b->setTitle(std::string(title), UIControlStateNormal);
        b->setTitleFont(fontWithSize_M(12));
        b->setTitleColor(colorWithARGBString("#999999"), UIControlStateNormal);
        b->setTag(tag);
        b->addAction(UIControlEventTouchUpInside, [weak](UIControl& sender) {
            if (auto self = weak.lock()) self->btnSetting(sender);
        });
        view()->addSubview(b);
        return b;
    };
    auto setting = footButton(CGRect(left + 24, h - 53, 80, 53), "设置", kTagSetting);
    setting->setImage(imageWithFileName("ic_af_setting"), UIControlStateNormal);
    setting->imageEdgeInsets = UIEdgeInsets{0, -30, 0, 0};
    auto settings = TDXAppSettings::sharedInstance();
    if (settings && settings->hasNewSystem) {
        viewNotify_ = std::make_shared<UIView>(CGRect(80 - 10, 0, 5, 5));
        viewNotify_->setBackgroundColor(theme.color_Badge());
        viewNotify_->layer().cornerRadius = 2.5;
        setting->addSubview(viewNotify_);
    }
    if (account && account->isVisitor) {
        auto reg = footButton(CGRect(left + p - 70, h - 53, 70, 53), "注册", kTagRegister);
        reg->contentHorizontalAlignment = UIControlContentHorizontalAlignment::Right;
    }
}

void TDXVCBranchSideslipTab::setupData() {
    rows = {{{"鱼友", "ic_af_friend", "TDXVCFriends"},
             {"群组", "ic_af_group", "TDXVCRoom"},
             {"添加好友", "ic_af_makefriend", "TDXVCAddFriends"},
             {"收藏", "ic_af_collect", "TDXVCCollect"}},
            {{"钱包", "ic_af_wallet", "TDXVCFriends"}, {"上学", "ic_af_school", "TDXVCFriends"}}};
    updateAccountUI();
    if (auto t = tableView()) t->reloadData();
}

void TDXVCBranchSideslipTab::updateAccountUI() {
    if (!account || !textName_) return;
    auto text = TDXDataText::initWithCode(account->accountCode(), "");
    textName_->setText(text->showText());
}

void TDXVCBranchSideslipTab::handlePlayerInfoChanged(const Notification& n) {
    const uint64_t* code = n.info<uint64_t>("object");
    if (code && account && *code == account->accountCode()) updateAccountUI();
}

void TDXVCBranchSideslipTab::closeDrawer() {
    if (auto app = AppDelegate::shared()) app->closeLeftDrawerWithSideWithanimated(true);
}

void TDXVCBranchSideslipTab::push(std::shared_ptr<UIViewController> screen) {
    auto app = AppDelegate::shared();
    auto main = app ? app->vcMain.lock() : nullptr;
    auto* nav = main ? dynamic_cast<UINavigationController*>(main->selectedViewController().get())
                     : nullptr;
    if (nav && screen) nav->pushViewController(screen, true);
}

void TDXVCBranchSideslipTab::btnIconClick() {
    push(TDXScreenRegistry::create("TDXVCPlayerInfo"));
    closeDrawer();
}

void TDXVCBranchSideslipTab::btnClicked(bool signedButton) {
    if (signedButton) {
        push(TDXScreenRegistry::create("TDXVCLeftPanelMySeal"));
    } else {
        auto screen = TDXScreenRegistry::create("TDXVCDetailPlayer");
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen)) {
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
            (*base->mDicParam)["playerCode"] = kSignerPlayer;
        }
        push(screen);
    }
    closeDrawer();
}

void TDXVCBranchSideslipTab::btnSetting(UIControl& sender) {
    sender.setSelected(!sender.isSelected());
    if (sender.tag() == kTagSetting) {
        push(TDXScreenRegistry::create("TDXVCLeftPanelSetting"));
    } else if (sender.tag() == kTagRegister) {
        auto login = TDXScreenRegistry::create("TDXVCLogin");
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(login)) {
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
            (*base->mDicParam)["present"] = true;
        }
        presentViewController(std::make_shared<UINavigationController>(login), true);
    }
    closeDrawer();
}

int64_t TDXVCBranchSideslipTab::numberOfRows(UITableView&, int64_t section) {
    return section >= 0 && size_t(section) < rows.size() ? int64_t(rows[size_t(section)].size())
                                                         : 0;
}

std::shared_ptr<UITableViewCell> TDXVCBranchSideslipTab::cellForRow(UITableView& tv,
                                                                    NSIndexPath ip) {
    auto cell = tv.dequeueReusableCell("cellIdentifier");
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "cellIdentifier");
    cell->setBackgroundColor(UIColor::clearColor());
    const auto& row = rows[size_t(ip.section)][size_t(ip.row)];
    cell->textLabel()->setText(row.title);
    cell->textLabel()->setTextColor(colorWithARGBString("#ffffff"));
    cell->textLabel()->setFont(fontWithSize_M(13));
    cell->imageView()->setImage(imageWithFileName(row.image));
    auto selected = std::make_shared<UIView>(CGRect(0, 0, screenWidth, 44));
    selected->setBackgroundColor(colorWithARGBString("#2e3537"));
    cell->setSelectedBackgroundView(selected);
    return cell;
}

void TDXVCBranchSideslipTab::didSelectRow(UITableView& tv, NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const auto& row = rows[size_t(ip.section)][size_t(ip.row)];
    auto screen = TDXScreenRegistry::create(row.classVC);
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen))
        base->navTitle = row.title;
    push(screen);
    closeDrawer();
}

void TDXVCBranchSideslipTab::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView()) {
        t->setDelegate(nullptr);
        t->dataSource.reset();
        t->removeFromSuperview();
    }
    tableView_.reset();
    for (auto* b : {btnSigned_.get(), btnSigner_.get(), btnIcon_.get()})
        if (b) b->removeFromSuperview();
    btnSigned_.reset();
    btnSigner_.reset();
    btnIcon_.reset();
    if (viewNotify_) viewNotify_->removeFromSuperview();
    viewNotify_.reset();
    if (textName_) textName_->removeFromSuperview();
    textName_.reset();
    account.reset();
    TDXViewController::cleanSelf();
}
