#include "client/wallet/TDXVCWalletSecurity.h"

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWalletGesturePw.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/wallet/TDXWalletTags.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIWindow.h"

using namespace pf;
using namespace wallet_tags;

void TDXVWalletSecurityCell::setup() {
    TDXTableViewCellOneSmall::setup();
    setHideLeftIcon(true);
    double w = UIScreen::mainScreen().bounds().size.width;
    sw = std::make_shared<UISwitch>(CGRect(w - 66, (cellHeight() - 31) / 2, 51, 31));
    sw->addAction(UIControlEventTouchUpInside, [this](UIControl&) { swClick(); });
    contentView()->addSubview(sw);
}

void TDXVWalletSecurityCell::swClick() {
    if (block) block(sw->isOn());
}

std::weak_ptr<TDXVCWalletSecurity> TDXVCWalletSecurity::self() {
    return std::static_pointer_cast<TDXVCWalletSecurity>(sharedController());
}

void TDXVCWalletSecurity::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    setupData();
}

void TDXVCWalletSecurity::setup() {
    edgesForExtendedLayout = UIRectEdgeNone;
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("安全管理"));
    auto table = std::make_shared<UITableView>(view()->bounds(), UITableViewStyle::Grouped);
    table->setBackgroundColor(TDXThemeConfig::sharedInstance().color_eeeeee());
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    auto me = self().lock();
    table->dataSource = std::static_pointer_cast<UITableViewDataSource>(me);
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(me));
    view()->addSubview(table);
    tableView = table;
}

std::vector<std::string> TDXVCWalletSecurity::gestureSection() const {
    if (isOpen) return {"手势密码", "修改手势密码"};
    return {"手势密码"};
}

void TDXVCWalletSecurity::readState(bool append) {
    TDXNavigationItem::setLoading(navigationItem(), true);
    auto weak = self();
    TDXLAPIWallet::walletInit(kWalletModeStoredElseServer,
                              [weak, append](const TDXWalletInfoPtr& info, const TDXWalletAuthPtr&,
                                             const TDXDataErrorPtr& e) {
                                  auto me = weak.lock();
                                  if (!me || me->hadCleaned()) return;
                                  if (e->succeed() && info) {
                                      me->isOpen = info->isGesOpen;
                                      if (append)
                                          me->sections.push_back(me->gestureSection());
                                      else if (me->sections.size() >= 3)
                                          me->sections[2] = me->gestureSection();
                                      if (auto t = me->tableView.lock()) t->reloadData();
                                  } else if (!e->succeed()) {
                                      TDXHUD::showWithText(e->errDesc());
                                  }
                                  TDXNavigationItem::setLoading(me->navigationItem(), false);
                              });
}

void TDXVCWalletSecurity::setupData() {
    sections = {{"修改支付密码"}, {"忘记支付密码"}};
    readState(true);
}

void TDXVCWalletSecurity::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (!isGoOpen) return;
    isGoOpen = false;
    readState(false);
}

int64_t TDXVCWalletSecurity::numberOfSections(UITableView&) {
    return static_cast<int64_t>(sections.size());
}

int64_t TDXVCWalletSecurity::numberOfRows(UITableView&, int64_t section) {
    return section < static_cast<int64_t>(sections.size())
               ? static_cast<int64_t>(sections[static_cast<size_t>(section)].size())
               : 0;
}

CGFloat TDXVCWalletSecurity::heightForRow(UITableView&, NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<UITableViewCell> TDXVCWalletSecurity::cellForRow(UITableView& tv, NSIndexPath ip) {
    const auto& rows = sections[static_cast<size_t>(ip.section)];
    const std::string& title = rows[static_cast<size_t>(ip.row)];
    std::shared_ptr<TDXTableViewCellOne> cell;
    if (ip.section == 2 && ip.row == 0) {
        auto sc = tv.dequeue<TDXVWalletSecurityCell>("cell_reuse");
        if (!sc) {
            sc = TDXTableViewCellBase::initWithStyle<TDXVWalletSecurityCell>(
                UITableViewCellStyle::Default, "cell_reuse");
            auto weak = self();
            sc->block = [weak](bool on) {
                if (auto me = weak.lock()) me->switched(on);
            };
        }
        sc->sw->setOn(isOpen);
        cell = sc;
    } else {
        auto c = tv.dequeue<TDXTableViewCellOneSmall>("cellIdentifier");
        if (!c) {
            c = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
                UITableViewCellStyle::Default, "cellIdentifier");
            c->setHideLeftIcon(true);
            c->widthRightImage = 15;
            c->imgVRight()->setImage(UIImage::imageNamed("ic_cell_arrow_right"));
        }
        cell = c;
    }
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(title));
    if (ip.row + 1 == static_cast<int64_t>(rows.size())) cell->setSeparateBottomX(1);
    cell->setHideTopSeparate(ip.row != 0);
    return cell;
}

void TDXVCWalletSecurity::didSelectRow(UITableView& tv, NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto* nav = navigationController();
    if (!nav) return;
    if (ip.section == 0) {
        auto pw = std::make_shared<TDXVCWalletSetPasswd>();
        pw->passwdType = TDXVCWalletSetPasswd::kChange;
        nav->pushViewController(pw, true);
    } else if (ip.section == 1) {
        TDXWalletScreens::push(nav, "TDXVCWalletForgetPassWord");
    } else if (ip.section == 2 && ip.row == 1) {
        TDXWalletScreens::pushGesture(nav, TDXVCWalletGesturePw::kChange);
    }
}

void TDXVCWalletSecurity::switched(bool on) {
    if (on) {
        isGoOpen = true;
        auto weak = self();
        UIHelper::delayDoingWithAsyc(0.3, nullptr, [weak](std::shared_ptr<void>) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            auto pw = std::make_shared<TDXVCWalletSetPasswd>();
            pw->passwdType = TDXVCWalletSetPasswd::kGesture;
            if (auto* nav = me->navigationController()) nav->pushViewController(pw, true);
        });
        return;
    }
    showPasswd();
}

void TDXVCWalletSecurity::showPasswd() {
    if (!isOpen || gestureCover.lock()) return;
    auto cover = std::make_shared<TDXVCWalletGesturePw>();
    cover->type = TDXVCWalletGesturePw::kCheck;
    auto weak = self();
    std::weak_ptr<TDXVCWalletGesturePw> weakCover = cover;
    cover->block = [weak, weakCover] {
        auto me = weak.lock();
        if (!me) return;
        TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("手势密码关闭中..."));
        TDXLAPIWallet::walletGesture(
            kGestureOff, "", "", [weak, weakCover](bool, const TDXDataErrorPtr& e) {
                TDXHUD::dismiss();
                auto me = weak.lock();
                if (!me || me->hadCleaned()) return;
                if (!e->succeed()) {
                    TDXHUD::showWithText(e->errDesc());
                    return;
                }
                if (auto cover = weakCover.lock()) {
                    UIView::animate(
                        0.5, [cover] { cover->view()->setAlpha(0); },
                        [weakCover](bool) {
                            if (auto c = weakCover.lock()) {
                                c->view()->removeFromSuperview();
                                c->removeFromParentViewController();
                            }
                        });
                }
                me->isOpen = false;
                if (auto info = TDXWalletHelper::shareManager()->walletInfo)
                    info->isGesOpen = false;
                if (me->sections.size() >= 3) me->sections[2] = {"手势密码"};
                if (auto t = me->tableView.lock()) t->reloadData();
            });
    };
    cover->view()->setFrame(view()->bounds());
    view()->addSubview(cover->view());
    addChildViewController(cover);
    gestureCover = cover;
}

void TDXVCWalletSecurity::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    tableView.reset();
    TDXViewController::cleanSelf();
}
