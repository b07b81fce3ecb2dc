#include "client/wallet/TDXVCWallet.h"

#include <any>
#include <map>

#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXVCWalletTransfer.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

constexpr const char* kPocket = "零钱";
constexpr const char* kBuilding = "功能抢建中...";
constexpr const char* kNoState = "钱包信息获取失败，无法进行更多操作";
constexpr const char* kCellId = "cellIdentifier";
constexpr const char* kHeaderId = "headerIdentifier";
constexpr double kHeaderHeight = 36;

std::shared_ptr<TDXLModeBranch> entry(const char* title, const char* image) {
    auto e = std::make_shared<TDXLModeBranch>();
    e->titleKey = title;
    e->imageName = image;
    return e;
}

double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}

std::shared_ptr<UIView> hairline(const CGRect& frame) {
    auto v = std::make_shared<UIView>(frame);
    v->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Separate());
    v->setUserInteractionEnabled(false);
    return v;
}

void toast(const char* text) {
    TDXHUD::showWithText(std::string(text));
}

}  // namespace

// ---- header and cell

TDXVWalletSectionHeader::TDXVWalletSectionHeader() : UICollectionReusableView(CGRect(0, 0, 1, 36)) {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = screenWidth();
    setBackgroundColor(theme.color_Bg_VC());
    lblTitle = std::make_shared<UILabel>(CGRect(15, 0, w / 2 - 15, kHeaderHeight));
    lblTitle->setTextColor(theme.color_666666());
    lblTitle->setFont(theme.font_Section());
    addSubview(lblTitle);
    btnMore = UIButton::buttonWithType(UIButtonType::Custom);
    btnMore->setFrame(CGRect(w - 45, 0, 30, kHeaderHeight));
    btnMore->setTitle(std::string("更多"), UIControlStateNormal);
    btnMore->setTitleColor(theme.color_666666(), UIControlStateNormal);
    btnMore->setTitleFont(theme.font_Section());
    btnMore->setHidden(true);
    btnMore->addAction(UIControlEventTouchUpInside, [this](UIControl&) { moreClick(); });
    addSubview(btnMore);
}

void TDXVWalletSectionHeader::setSectionTitle(const std::string& title) {
    sectionTitle_ = title;
    lblTitle->setText(title);
    btnMore->setHidden(title != TDXVCWallet::partnerSection());
}

void TDXVWalletSectionHeader::moreClick() {
    if (moreClickBlock) moreClickBlock(0);
}

TDXVWalletCell::TDXVWalletCell() : UICollectionViewCell(CGRect(0, 0, 1, 1)) {
    auto& theme = TDXThemeConfig::sharedInstance();
    setBackgroundColor(theme.color_ffffff());
    imgV = std::make_shared<UIImageView>();
    imgV->setContentMode(UIViewContentMode::ScaleAspectFit);
    contentView()->addSubview(imgV);
    lblTitle = std::make_shared<UILabel>();
    lblTitle->setTextAlignment(NSTextAlignment::Center);
    lblTitle->setFont(theme.font_Content());
    lblTitle->setTextColor(theme.color_666666());
    contentView()->addSubview(lblTitle);
    lblSubTitle = std::make_shared<UILabel>();
    lblSubTitle->setTextAlignment(NSTextAlignment::Center);
    lblSubTitle->setFont(theme.font_Text());
    lblSubTitle->setTextColor(theme.color_999999());
    lblSubTitle->setHidden(true);
    contentView()->addSubview(lblSubTitle);
}

void TDXVWalletCell::refresh(const TDXLModeBranch& e) {
    double w = frame().size.width, h = frame().size.height;
    for (auto& v : std::vector<std::shared_ptr<UIView>>(contentView()->subviews()))
        if (v != imgV && v != lblTitle && v != lblSubTitle) v->removeFromSuperview();
    contentView()->addSubview(hairline(CGRect(w - 0.5, 0, 0.5, h)));
    contentView()->addSubview(hairline(CGRect(0, 0, w, 0.5)));
    contentView()->addSubview(hairline(CGRect(0, h - 0.5, w, 0.5)));
    double side = w - 40;
    imgV->setFrame(CGRect(20, 5, side, side));
    imgV->setImage(UIImage::imageNamed(e.imageName));
    lblTitle->setFrame(CGRect(0, 5 + side, w, 20));
    lblTitle->setText(e.title());
    lblSubTitle->setFrame(CGRect(0, 5 + side + 18, w, 15));
    bool pocket = e.title() == kPocket;
    lblSubTitle->setHidden(!pocket);
    lblSubTitle->setText(pocket ? e.branchDesc() : "");
}

// ---- the screen

std::string TDXVCWallet::partnerSection() {
    return "潮汐支付服务";
}

std::weak_ptr<TDXVCWallet> TDXVCWallet::self() {
    return std::static_pointer_cast<TDXVCWallet>(sharedController());
}

void TDXVCWallet::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    setupData();
    auto weak = self();
    NotificationCenter::defaultCenter().addObserver(
        "Notification_AppActive_Changed", nullptr,
        [weak](const Notification& n) {
            if (auto me = weak.lock()) me->handleAppActiveChanged(n);
        },
        this);
}

void TDXVCWallet::setup() {
    edgesForExtendedLayout = UIRectEdgeNone;
    auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("钱包"));
    view()->setBackgroundColor(UIColor::colorWithRGB255(0x53, 0x64, 0x6d));
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->minimumLineSpacing = theme.height_Separate();
    layout->minimumInteritemSpacing = 0;
    layout->headerReferenceSize = CGSize{screenWidth(), kHeaderHeight};
    double h = UIScreen::mainScreen().bounds().size.height - 64;
    auto cv = std::make_shared<UICollectionView>(CGRect(0, 0, screenWidth(), h), layout);
    cv->setBackgroundColor(theme.color_Bg_VC());
    cv->alwaysBounceVertical = true;
    cv->registerCell(kCellId, [] { return std::make_shared<TDXVWalletCell>(); });
    cv->registerSupplementaryView(UICollectionElementKindSectionHeader, kHeaderId,
                                  [] { return std::make_shared<TDXVWalletSectionHeader>(); });
    auto me = self().lock();
    cv->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(me);
    cv->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(
        std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(me)));
    view()->addSubview(cv);
    collectionView = cv;
    showPasswd();
}

void TDXVCWallet::setupData() {
    TDXNavigationItem::setLoading(navigationItem(), true);
    if (!isOpen) TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("加载中..."));
    arraySectionTitles = {partnerSection(), "Velto服务", "蓝牙卡"};
    entries = {
        {entry("充鱼", "ic_wallet_charge_fish"), entry(kPocket, "ic_wallet_pocket"),
         entry("转账", "ic_wallet_transfer"), entry("银行卡", "ic_wallet_bankCard")},
        {entry("股票", "ic_wallet_stock"), entry("欠条", "ic_wallet_iou"),
         entry("请客", "ic_wallet_treat"), entry("投资收益", "ic_wallet_investment")},
        {entry("蓝牙卡", "ic_wallet_bluetoothCard")},
    };
    auto pending = std::make_shared<int>(2);
    auto weak = self();
    auto helper = TDXWalletHelper::shareManager();
    helper->refrehWallet([weak, pending](const TDXDataErrorPtr& e) {
        --*pending;
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return;
        if (e->succeed()) {
            me->walletInfo = TDXWalletHelper::shareManager()->walletInfo;
            if (me->walletInfo) me->showPocketBalance(me->walletInfo->balance);
            me->armGesture();
            if (*pending == 0) me->loadDone(true);
            return;
        }
        if (*pending > 0) return;
        me->loadDone(false);
        std::string text = e->errDesc();
        UIHelper::delayDoingWithAsyc(0.5, nullptr,
                                     [text](std::shared_ptr<void>) { TDXHUD::showWithText(text); });
    });
    helper->refrehBankCardList(true, [weak, pending](const TDXDataErrorPtr&) {
        --*pending;
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return;
        if (*pending == 0) me->loadDone(true);
    });
}

void TDXVCWallet::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    // What another screen changed (a payment, a top-up) shows at once.
    if (entries.empty()) return;
    auto info = TDXWalletHelper::shareManager()->walletInfo;
    showPocketBalance(info ? info->balance : 0);
}

void TDXVCWallet::showPocketBalance(int32_t fen) {
    if (entries.empty()) return;
    entries[0][1]->branchDescKey = walletYuan(fen);
    if (auto cv = collectionView.lock()) cv->reloadData();
}

void TDXVCWallet::loadDone(bool ok) {
    if (ok) TDXHUD::dismiss();
    isDone = true;
    TDXNavigationItem::setLoading(navigationItem(), false);
    if (auto cv = collectionView.lock()) cv->reloadData();
}

void TDXVCWallet::showPasswd() {
    if (!isOpen || gestureCover.lock()) return;
    auto cover = TDXScreenRegistry::create("TDXVCWalletGesturePw");
    auto* input = dynamic_cast<TDXWalletScreenInput*>(cover.get());
    // Without the gesture screen nothing could lift the cover.
    if (!input) return;
    input->setType(1);
    auto weak = self();
    std::weak_ptr<UIViewController> weakCover = cover;
    input->setGestureDone([weak, weakCover] {
        auto me = weak.lock();
        auto cover = weakCover.lock();
        if (!me || !cover) return;
        UIView::animate(
            0.5, [cover] { cover->view()->setAlpha(0); },
            [weak, weakCover](bool) {
                auto me = weak.lock();
                auto cover = weakCover.lock();
                if (cover) {
                    cover->view()->removeFromSuperview();
                    cover->removeFromParentViewController();
                }
                if (me && !me->isDone)
                    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("加载中..."));
            });
    });
    cover->view()->setFrame(view()->bounds());
    view()->addSubview(cover->view());
    addChildViewController(cover);
    gestureCover = cover;
}

void TDXVCWallet::handleAppActiveChanged(const Notification& n) {
    bool back = true;
    if (auto* m = n.info<std::map<std::string, int>>("object")) {
        auto it = m->find("isEnterBack");
        if (it != m->end()) back = it->second != 0;
    }
    if (const auto* flag = n.info<int>("isEnterBack")) back = *flag != 0;
    if (const auto* flag = n.info<bool>("isEnterBack")) back = *flag;
    if (!back && gestureArmed) showPasswd();
}

void TDXVCWallet::armGesture() {
    // The home's own first answer decides: a state the me tab read earlier may be stale.
    if (gestureArmed || !walletInfo) return;
    gestureArmed = true;
    isOpen = walletInfo->isGesOpen;
    if (isOpen) showPasswd();
}

bool TDXVCWallet::hasWalletState() const {
    auto helper = TDXWalletHelper::shareManager();
    return helper->walletInfo && helper->authInfo;
}

void TDXVCWallet::moreChosen(long index) {
    if (!hasWalletState()) {
        TDXHUD::showWithType(TDXHUD::TypeFailure, std::string(kNoState));
        return;
    }
    auto* nav = navigationController();
    auto helper = TDXWalletHelper::shareManager();
    switch (index) {
        case 0:
            TDXWalletScreens::push(nav, "TDXVCWalletTradeRecord");
            return;
        case 1:
            if (helper->walletInfo->isSetPassWd) {
                TDXWalletScreens::push(nav, "TDXVCWalletSecurity");
            } else if (nav) {
                auto pw = std::make_shared<TDXVCWalletSetPasswd>();
                pw->passwdType = TDXVCWalletSetPasswd::kInput;
                nav->pushViewController(pw, true);
            }
            return;
        case 2:
            if (helper->authInfo->status == TDXDataWalletRNAuthInfo::kReview)
                TDXHUD::showWithText(
                    std::string("您已提交实名信息，我们将在2-3工作日完成审核，请耐心等待!"));
            else
                TDXWalletScreens::push(nav, "TDXVCWalletAuth");
            return;
        default:
            return;
    }
}

void TDXVCWallet::transferTo(const std::shared_ptr<TDXDataPlayer>& friendPlayer) {
    if (!friendPlayer) return;
    auto weak = self();
    TDXLAPIWallet::walletGetFriendInfo(
        friendPlayer->playerCode,
        [weak, friendPlayer](bool opened, const std::string& cardNo, uint8_t state,
                             const std::string& realName, const TDXDataErrorPtr& e) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            if (!e->succeed()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            if (!opened || state != TDXDataWalletRNAuthInfo::kApproved) {
                TDXAlertView::alertWithTitle(std::string("该好友没有开通钱包功能不能转账"),
                                             std::vector<std::string>{"确定"},
                                             [](int64_t, bool) { TDXAlertView::dismiss(); });
                return;
            }
            auto vc = std::make_shared<TDXVCWalletTransfer>();
            vc->player = friendPlayer;
            vc->recevCardNo = cardNo;
            vc->realName = realName;
            if (auto* nav = me->navigationController()) nav->pushViewController(vc, true);
        });
}

int64_t TDXVCWallet::numberOfSections(UICollectionView&) {
    return static_cast<int64_t>(entries.size());
}

int64_t TDXVCWallet::numberOfItems(UICollectionView&, int64_t section) {
    return section < static_cast<int64_t>(entries.size())
               ? static_cast<int64_t>(entries[static_cast<size_t>(section)].size())
               : 0;
}

std::shared_ptr<UICollectionViewCell> TDXVCWallet::cellForItem(UICollectionView& cv,
                                                               NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVWalletCell>(kCellId, ip);
    if (cell) cell->refresh(*entries[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]);
    return cell;
}

std::shared_ptr<UICollectionReusableView> TDXVCWallet::viewForSupplementaryElement(
    UICollectionView& cv, const std::string& kind, NSIndexPath ip) {
    auto header = std::dynamic_pointer_cast<TDXVWalletSectionHeader>(
        cv.dequeueReusableSupplementaryView(kind, kHeaderId, ip));
    if (!header) return nullptr;
    header->setSectionTitle(arraySectionTitles.at(static_cast<size_t>(ip.section)));
    auto weak = self();
    header->moreClickBlock = [weak](long) {
        TDXAlertView::actionSheetWithTitle("", {"交易记录", "安全管理", "实名认证", "取消"},
                                           [weak](int64_t index, bool cancel) {
                                               TDXAlertView::dismiss();
                                               auto me = weak.lock();
                                               if (!me || me->hadCleaned()) return;
                                               if (!me->hasWalletState()) {
                                                   me->moreChosen(index);
                                                   return;
                                               }
                                               if (cancel || index < 0) return;
                                               me->moreChosen(index);
                                           });
    };
    return header;
}

std::optional<CGSize> TDXVCWallet::sizeForItem(UICollectionView&, UICollectionViewLayout&,
                                               NSIndexPath) {
    double side = screenWidth() / 4;
    return CGSize{side, side};
}

void TDXVCWallet::didSelectItem(UICollectionView& cv, NSIndexPath ip) {
    auto* nav = navigationController();
    if (ip.section == 0) {
        if (!hasWalletState()) {
            TDXHUD::showWithType(TDXHUD::TypeFailure, std::string(kNoState));
            return;
        }
        auto helper = TDXWalletHelper::shareManager();
        switch (ip.row) {
            case 0:
            case 1: {
                auto info = walletInfo;
                auto vc = TDXWalletScreens::push(
                    nav, ip.row == 0 ? "TDXVCWalletChargeFish" : "TDXVCWalletPocket",
                    [info](TDXWalletScreenInput& in) { in.setWalletInfo(info); });
                (void)vc;
                return;
            }
            case 2: {
                auto picker = TDXScreenRegistry::create("TDXVCSelectPlayer");
                auto weak = self();
                using Picked =
                    std::function<void(bool, const std::vector<std::shared_ptr<TDXData>>&)>;
                Picked block = [weak](bool cancelled,
                                      const std::vector<std::shared_ptr<TDXData>>& chosen) {
                    auto me = weak.lock();
                    if (!me || me->hadCleaned() || cancelled || chosen.empty()) return;
                    me->transferTo(std::dynamic_pointer_cast<TDXDataPlayer>(chosen.front()));
                };
                if (auto* base = dynamic_cast<TDXViewController*>(picker.get()))
                    base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                        std::map<std::string, std::any>{{"isSelfConsider", false},
                                                        {"isMulti", false},
                                                        {"selectType", 0},
                                                        {"isPresent", false},
                                                        {"needSelRoom", false},
                                                        {"block", block}});
                if (nav) nav->pushViewController(picker, true);
                return;
            }
            case 3:
                TDXWalletScreens::push(nav, helper->cards && !helper->cards->empty()
                                                ? "TDXVCWalletBankCard"
                                                : "TDXVCWalletNoBankCard");
                return;
            default:
                return;
        }
    }
    if (ip.section == 1) {
        if (ip.row == 0) {
            auto vc = TDXScreenRegistry::create("TDXVCStock");
            if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) base->navTitle = "股票";
            if (nav) nav->pushViewController(vc, true);
        } else if (ip.row == 3) {
            auto web = std::make_shared<TDXVCWeb>();
            web->setWebType(14);
            if (nav) nav->pushViewController(web, true);
        } else {
            toast(kBuilding);
        }
        return;
    }
    toast(kBuilding);
}

void TDXVCWallet::cleanSelf() {
    if (hadCleaned()) return;
    if (auto cv = collectionView.lock()) {
        cv->dataSource.reset();
        cv->setDelegate(nullptr);
        cv->removeFromSuperview();
    }
    collectionView.reset();
    arraySectionTitles.clear();
    walletInfo.reset();
    auto helper = TDXWalletHelper::shareManager();
    helper->authInfo.reset();
    helper->cards.reset();
    NotificationCenter::defaultCenter().removeObserversOf(this);
    TDXViewController::cleanSelf();
}
