#include "client/feeds/centre/TDXVCCenterPolice.h"

#include <any>
#include <cmath>
#include <cstdio>
#include <map>

#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

// ---- the flag ----

TDXVButtonLocation::TDXVButtonLocation(const CGRect& frame) : UIButton(frame) {
    const double W = frame.size.width;
    imgView = std::make_shared<UIImageView>(CGRect{{W / 2 - 25, 0}, {35, 44}});
    imgView->setUserInteractionEnabled(false);
    addSubview(imgView);
    labTitle = std::make_shared<UILabel>(CGRect{{0, imgView->frame().maxY()}, {W, 15}});
    labTitle->setFont(tdxw::theme().font_Section());
    labTitle->setTextAlignment(NSTextAlignment::Center);
    labTitle->setTextColor(tdxw::theme().color_Text());
    labTitle->setUserInteractionEnabled(false);
    addSubview(labTitle);
}

void TDXVButtonLocation::setImageFlag(std::shared_ptr<UIImage> image) {
    imgView->setImage(std::move(image));
}

void TDXVButtonLocation::setLocTitle(const std::string& title) {
    locTitle_ = title;
    labTitle->setText(title);
}

// ---- the screen ----

void TDXVCCenterPolice::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCCenterPolice>(); });
}

const std::vector<TDXVCCenterPolice::Area>& TDXVCCenterPolice::areas() {
    // The district's organisations are entity codes of kind 2; the flags sit on a 4 x 4 grid of
    // the reference map.
    static const std::vector<Area> kAreas = [] {
        static const char* const kNames[16] = {
            "东湖区", "西湖区", "南湖区", "北湖区", "滨江区", "临港区", "渔港区", "码头区",
            "新城区", "老城区", "园区",   "高铁区", "湿地区", "海岛区", "山前区", "河口区"};
        std::vector<Area> out;
        for (int i = 0; i < 16; ++i) {
            const uint64_t code = (uint64_t{2} << 34) | (uint64_t(1000 + i) << 22);
            out.push_back(
                {kNames[i], code, CGPoint{30.0 + (i % 4) * 85.0, 120.0 + (i / 4) * 120.0}});
        }
        return out;
    }();
    return kAreas;
}

CGPoint TDXVCCenterPolice::flagOrigin(CGPoint reference) {
    const CGRect b = tdxw::screenBounds();
    double x = reference.x * b.size.width / 375, y = reference.y * b.size.height / 667;
    const double scale = UIScreen::mainScreen().scale();
    const long pw = std::lround(b.size.width * scale), ph = std::lround(b.size.height * scale);
    if ((pw == 320 && ph == 480) || (pw == 640 && ph == 960)) y -= 12;
    if (pw == 640 && ph == 1136) y -= 8;
    return CGPoint{x, y};
}

void TDXVCCenterPolice::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    setupData();
}

void TDXVCCenterPolice::setup() {
    automaticallyAdjustsScrollViewInsets = false;
    const double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    tableView = std::make_shared<UITableView>(CGRect{{0, 0}, {w, h - 49}});
    tableView->showsVerticalScrollIndicator = true;
    tableView->setTableHeaderView(tableHeader());
    tableView->setTableFooterView(std::make_shared<UIView>());
    view()->addSubview(tableView);
}

std::shared_ptr<UIImageView> TDXVCCenterPolice::tableHeader() {
    const double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    auto map = std::make_shared<UIImageView>(CGRect{{0, 0}, {w, h}});
    map->setImage(imageWithFileNameFullScreen("ic_police_center_bottom"));
    map->setUserInteractionEnabled(true);
    std::weak_ptr<TDXVCCenterPolice> weak =
        std::static_pointer_cast<TDXVCCenterPolice>(sharedController());
    flags.clear();
    int i = 0;
    for (const auto& a : areas()) {
        ++i;
        auto flag = std::make_shared<TDXVButtonLocation>(CGRect{flagOrigin(a.position), {50, 60}});
        flag->locOrgCode = a.orgCode;
        flag->setLocTitle(a.name);
        // Pictures: ic_police_flag_01 ic_police_flag_02 ic_police_flag_03 ic_police_flag_04
        // ic_police_flag_05 ic_police_flag_06 ic_police_flag_07 ic_police_flag_08
        // ic_police_flag_09 ic_police_flag_10 ic_police_flag_11 ic_police_flag_12
        // ic_police_flag_13 ic_police_flag_14 ic_police_flag_15 ic_police_flag_16
        char name[32];
        std::snprintf(name, sizeof name, "ic_police_flag_%02d", i);
        flag->setImageFlag(imageWithFileName(name));
        flag->addAction(UIControlEventTouchUpInside, [weak](UIControl& b) {
            if (auto s = weak.lock()) s->locationBtnClicked(b);
        });
        map->addSubview(flag);
        flags.push_back(flag);
    }
    return map;
}

void TDXVCCenterPolice::locationBtnClicked(UIControl& button) {
    auto* flag = dynamic_cast<TDXVButtonLocation*>(&button);
    if (!flag) return;
    auto vc = TDXScreenRegistry::create("TDXVCDetailEntity");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
        base->mDicParam =
            std::make_shared<std::map<std::string, std::any>>(std::map<std::string, std::any>{
                {"type", uint8_t{1}}, {"entityCode", flag->locOrgCode}});
    isPush = true;
    if (auto* nav = navigationController()) nav->pushViewController(vc, true);
}

void TDXVCCenterPolice::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, isPush);
}

void TDXVCCenterPolice::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    UIApplication::sharedApplication().setStatusBarHidden(true);
    isPush = false;
}

void TDXVCCenterPolice::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    UIApplication::sharedApplication().setStatusBarHidden(false);
}
