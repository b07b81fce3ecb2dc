#include "client/contacts/seals/TDXVCFriendsSign.h"

#include <numeric>

#include "client/contacts/charms/TDXCharmNames.h"
#include "client/contacts/seals/TDXVCFriendsSignBag.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXRichTextView.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXViewExt.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kSignChanged = "kNotification_Sign_Changed";
constexpr const char* kDayReuse = "collectionID";
constexpr const char* kRowReuse = "cellIdentifier";
constexpr const char* kHeaderReuse = "HeaderView";
constexpr uint8_t kFromServer = 2;
// The fish emperor: no seal covers it.
constexpr uint32_t kTopSeal = 8;
// The theme's title and content colours as display-text colours (ARGB).
constexpr TDXColor kColorTitle = 0xFF333333u;
constexpr TDXColor kColorContent = 0xFF999999u;
const std::vector<std::string> kWeekNames = {"星期一", "星期二", "星期三", "星期四",
                                             "星期五", "星期六", "星期日"};

TDXThemeConfig& sealTheme() {
    return TDXThemeConfig::sharedInstance();
}

bool sealBigScreen() {
    return pf::UIScreen::mainScreen().scale() > 2;
}

double sealScreenWidth() {
    return pf::UIScreen::mainScreen().bounds().size.width;
}

uint64_t loggedInCode() {
    auto a = TDXClientEnv::loginAccount();
    return a ? a->accountCode : 0;
}

std::shared_ptr<pf::UIImage> tinted(const std::shared_ptr<pf::UIImage>& img, const pf::UIColor& c) {
    return img ? TDXImageDraw::imageWithTintColor(*img, c) : nullptr;
}

}  // namespace

TDXVFriendSignCell::TDXVFriendSignCell(const pf::CGRect& frame) : pf::UICollectionViewCell(frame) {
    setBackgroundColor(pf::UIColor::whiteColor());
    labDate_ = std::make_shared<pf::UILabel>(pf::CGRect(12, 12, 100, sealTheme().fontSize_15()));
    labDate_->setFont(sealTheme().font_Title());
    labDate_->setTextColor(sealTheme().color_333333());
    contentView()->addSubview(labDate_);
    const double s = sealBigScreen() ? 43 : 40;
    imgBtn_ = std::make_shared<pf::UIButton>(
        pf::CGRect((sealScreenWidth() / 2 - s) / 2, 12 + sealTheme().fontSize_15() + 10, s, s));
    imgBtn_->layer().cornerRadius = s / 2;
    imgBtn_->layer().borderWidth = 1;
    imgBtn_->layer().borderColor = sealTheme().color_ff9800();
    imgBtn_->setUserInteractionEnabled(false);
    contentView()->addSubview(imgBtn_);
}

TDXVMySealCell::TDXVMySealCell(const std::string& reuseIdentifier)
    : pf::UITableViewCell(pf::UITableViewCellStyle::Default, reuseIdentifier) {
    selectionStyle = pf::UITableViewCellSelectionStyle::None;
    setBackgroundColor(sealTheme().color_Section());
    const double w = sealScreenWidth();
    labelWeek_ = std::make_shared<pf::UILabel>(pf::CGRect(5, 5, w - 10, 15));
    labelWeek_->setTextColor(sealTheme().color_Content());
    labelWeek_->setFont(sealTheme().font_14());
    contentView()->addSubview(labelWeek_);
    contentView()->layer().addSublayer(
        lineWithFrame(pf::CGRect(12, 20, 0.5, 70), sealTheme().color_Title()));
    auto bubble = std::make_shared<pf::UIImageView>(pf::CGRect(14, 30, w - 36, 50));
    bubble->setImage(bubbleImageWithStype(0, 0, 1, false));
    bubble->setUserInteractionEnabled(true);
    contentView()->addSubview(bubble);
    const double s = sealBigScreen() ? 43 : 40;
    imgVIcon_ = std::make_shared<pf::UIImageView>(pf::CGRect(24, 5, s, s));
    bubble->addSubview(imgVIcon_);
    txtViewInfo_ = std::make_shared<TDXRichTextView>();
    txtViewInfo_->setRFrame(pf::CGRect(24 + s + 12, 15, w - 120, 20));
    txtViewInfo_->font = sealTheme().font_Title();
    bubble->addSubview(txtViewInfo_);
}

void TDXVMySealCell::setupData(const TDXSealRow& row) {
    const std::string seal = TDXCharmNames::getSignNameWithType(row.seal);
    labelWeek_->setText(row.weekName);
    setImageDataText(*imgVIcon_, TDXDataText::initWithCode(row.code, ""));
    auto info = TDXDataText::init();
    // The friend's name is the code's own part; the texts around it are fixed.
    info->addCode(row.code, "", kColorTitle);
    info->addText("贴给我一颗 ", kColorContent);
    info->addText("[" + seal + ",ff9800]");
    txtViewInfo_->redrawViewWithTDXDataText(info);
}

void TDXVCFriendsSign::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCFriendsSign>(); });
}

uint64_t TDXVCFriendsSign::friendCode() {
    if (friendCode_ == 0) {
        if (dataFriend_)
            friendCode_ = dataFriend_->playerCode;
        else if (sealTheme().runingMode() == 0)
            TDXHUD::showWithText(std::string("怎么会什么都没有!"));
    }
    return friendCode_;
}

TDXFriendPtr TDXVCFriendsSign::dataFriend() {
    if (!dataFriend_) {
        dataFriend_ = TDXData::initWithTlv<TDXDataFriend>(static_cast<const TDXTLV*>(nullptr));
        dataFriend_->playerCode = friendCode_;
    }
    return dataFriend_;
}

bool TDXVCFriendsSign::isOwnPage() {
    return friendCode() == loggedInCode();
}

uint8_t TDXVCFriendsSign::sealOnDay(int64_t item) const {
    return item < 0 ? 0 : TDXListEntry(mArrSign, static_cast<size_t>(item));
}

uint32_t TDXVCFriendsSign::held(int type) const {
    return type < 1 ? 0 : TDXListEntry(bagCounts, static_cast<size_t>(type - 1));
}

void TDXVCFriendsSign::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    std::weak_ptr<TDXVCFriendsSign> weak = me();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->clickRightNav();
        },
        std::nullopt, "ic_navi_bag");
    navTitle = isOwnPage() ? "我的鱼章" : "鱼章";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    bagCounts.clear();
    mArrImg_.clear();
    setup();
    setupData();
}

void TDXVCFriendsSign::setup() {
    auto self = me();
    if (isOwnPage()) {
        auto t = std::make_shared<pf::UITableView>(view()->frame());
        t->setBackgroundColor(sealTheme().color_Section());
        t->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
        t->setTableFooterView(std::make_shared<pf::UIView>());
        t->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
        t->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
        attachEmptyDataSet(*t);
        showEmptyView = true;
        view()->addSubview(t);
        tableView_ = t;
        return;
    }
    auto layout = std::make_shared<pf::UICollectionViewFlowLayout>();
    layout->minimumLineSpacing = sealTheme().height_Separate();
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = pf::UIEdgeInsets{0, 0, 0, 0};
    layout->itemSize = pf::CGSize{(sealScreenWidth() - 0.75) / 2, 96};
    layout->headerReferenceSize = pf::CGSize{sealScreenWidth(), 135};
    auto grid = std::make_shared<pf::UICollectionView>(
        pf::CGRect(0, 0, view()->frame().size.width,
                   pf::UIScreen::mainScreen().bounds().size.height),
        layout);
    grid->alwaysBounceVertical = true;
    grid->setBackgroundColor(pf::UIColor::clearColor());
    grid->registerCell(kDayReuse, [] { return std::make_shared<TDXVFriendSignCell>(); });
    grid->registerSupplementaryView(pf::UICollectionElementKindSectionHeader, kHeaderReuse, [] {
        return std::make_shared<pf::UICollectionReusableView>();
    });
    grid->dataSource = std::static_pointer_cast<pf::UICollectionViewDataSource>(self);
    grid->setDelegate(std::static_pointer_cast<pf::UICollectionViewDelegateFlowLayout>(self));
    view()->addSubview(grid);
    collectionView_ = grid;
}

void TDXVCFriendsSign::setupData() {
    std::weak_ptr<TDXVCFriendsSign> weak = me();
    const uint64_t code = friendCode();
    if (!isOwnPage()) {
        for (int t = 1; t <= 8; ++t)
            mArrImg_.push_back(imageWithFileName(TDXCharmNames::signImageName(t)));
        TDXLAPIFriends::playerIsMyFriend(code, [weak](uint8_t flag, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || !e->succeed()) return;
            s->isFriend = flag == 0;
        });
        TDXLAPIFriends::friendNote(dataFriend(),
                                   [weak](const std::string&, const TDXDataErrorPtr&) {
                                       if (auto s = weak.lock()) s->updateData(true);
                                   });
        return;
    }
    TDXLAPIPublic::get5ElementInfo(
        {code}, kFromServer, [weak](TDXList<TDXData5Element> list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || !e->succeed() || !list || list->empty() || !list->front()) return;
            const auto& r = *list->front();
            auto f = s->dataFriend();
            f->setSigns(r.mArrSeal);
            if (f->dataSign) f->dataSign->signStr = r.sealString();
            f->setSignText(nullptr);
            s->mArrSign = r.mArrSeal;
            TDXLAPIFriends::friendGetSealDetail(
                kFromServer, kSealPartFriends,
                [weak](const std::vector<uint64_t>& days, const std::vector<uint32_t>&,
                       const std::vector<uint32_t>&, const TDXDataErrorPtr&) {
                    auto s = weak.lock();
                    if (!s) return;
                    s->rows.clear();
                    // A short answer leaves the missing days empty; nothing past seven is read.
                    for (size_t i = 0; i < 7; ++i) {
                        const uint64_t from = TDXListEntry(days, i);
                        if (from != 0)
                            s->rows.push_back({kWeekNames[i], from, s->sealOnDay(int64_t(i))});
                    }
                    if (auto t = s->tableView_.lock()) t->reloadData();
                });
        });
}

void TDXVCFriendsSign::updateData(bool withHud) {
    if (withHud) TDXHUD::show();
    std::weak_ptr<TDXVCFriendsSign> weak = me();
    const uint64_t code = friendCode();
    TDXLAPIPublic::get5ElementInfo(
        {code}, kFromServer,
        [weak, withHud, code](TDXList<TDXData5Element> list, const TDXDataErrorPtr& e) {
            if (withHud) TDXHUD::dismiss();
            auto s = weak.lock();
            if (!s) return;
            if (e->succeed() && list && !list->empty() && list->front()) {
                const auto& r = *list->front();
                auto f = s->dataFriend();
                f->setSigns(r.mArrSeal);
                if (!f->dataSign) f->dataSign = TDXData::init<TDXDataSign>();
                f->dataSign->signStr = r.sealString();
                f->setSignText(nullptr);
                s->mArrSign = r.mArrSeal;
                if (f->dataSign->code == 0) f->dataSign->code = code;
                TDXDataText::setCacheSealSign(*f->dataSign);
                // Only the refresh after a stamp tells the other screens.
                if (!withHud) postNotification(kSignChanged, code);
            }
            if (auto g = s->collectionView_.lock()) g->reloadData();
        });
    TDXLAPIFriends::friendGetSealDetail(
        kFromServer, kSealPartSeals,
        [weak](const std::vector<uint64_t>&, const std::vector<uint32_t>& counts,
               const std::vector<uint32_t>&, const TDXDataErrorPtr&) {
            auto s = weak.lock();
            if (!s) return;
            s->hasNoSeals = std::accumulate(counts.begin(), counts.end(), uint64_t{0}) == 0;
            s->bagCounts = counts;
        });
}

void TDXVCFriendsSign::clickRightNav() {
    if (auto* nav = navigationController())
        nav->pushViewController(std::make_shared<TDXVCFriendsSignBag>(), true);
}

std::shared_ptr<pf::UICollectionViewCell> TDXVCFriendsSign::cellForItem(pf::UICollectionView& cv,
                                                                        pf::NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVFriendSignCell>(kDayReuse, ip);
    if (!cell) cell = std::make_shared<TDXVFriendSignCell>();
    const int64_t r = ip.row;
    if (r >= 0 && r < 7) cell->labDate()->setText(kWeekNames[static_cast<size_t>(r)]);
    const uint8_t t = sealOnDay(r);
    auto* b = cell->imgBtn();
    b->setImage(nullptr, pf::UIControlStateNormal);
    b->setTitle(std::nullopt, pf::UIControlStateNormal);
    if (t < 1) {
        const auto grey = colorWithARGBString("#aaaaaa");
        b->setTitle("無", pf::UIControlStateNormal);
        b->setTitleColor(grey, pf::UIControlStateNormal);
        b->layer().borderColor = grey;
        return cell;
    }
    auto f = dataFriend();
    const bool mine = f->dataSign && f->dataSign->signWeek == r + 1;
    const auto color = mine ? sealTheme().color_Btn_Blue() : sealTheme().color_Btn_Orange();
    b->layer().borderColor = color;
    if (t <= mArrImg_.size())
        b->setImage(tinted(mArrImg_[t - 1u], color), pf::UIControlStateNormal);
    return cell;
}

std::shared_ptr<pf::UICollectionReusableView> TDXVCFriendsSign::viewForSupplementaryElement(
    pf::UICollectionView& cv, const std::string& kind, pf::NSIndexPath ip) {
    auto header = cv.dequeueReusableSupplementaryView(kind, kHeaderReuse, ip);
    if (!header || kind != pf::UICollectionElementKindSectionHeader) return header;
    if (!topView_) {
        const double w = sealScreenWidth();
        topView_ = std::make_shared<pf::UIView>();
        topView_->setFrame(pf::CGRect(0, 0, w, 108));
        topView_->setBackgroundColor(pf::UIColor::whiteColor());
        auto banner = std::make_shared<pf::UIImageView>(topView_->bounds());
        banner->setImage(imageWithFileNameFullScreen("ic_yuyou_sign_banner"));
        topView_->addSubview(banner);
        auto hint = std::make_shared<pf::UILabel>(pf::CGRect(0, 108, w, 27));
        hint->setBackgroundColor(sealTheme().color_Bg_VC());
        hint->setTextColor(sealTheme().color_999999());
        hint->setFont(sealTheme().font_Content());
        hint->setTextAlignment(pf::NSTextAlignment::Center);
        hint->setText("选择合适的一天来贴章吧");
        topView_->addSubview(hint);
        topView_->setFrame(pf::CGRect(0, 0, w, 135));
        topView_->addGestureRecognizer(std::make_shared<pf::UITapGestureRecognizer>(
            [](pf::UIGestureRecognizer&) { UIHelper::pushToMall(); }));
    }
    if (topView_->superview() != header.get()) {
        topView_->removeFromSuperview();
        header->addSubview(topView_);
    }
    return header;
}

std::optional<pf::CGSize> TDXVCFriendsSign::sizeForItem(pf::UICollectionView&,
                                                        pf::UICollectionViewLayout&,
                                                        pf::NSIndexPath) {
    return pf::CGSize{(sealScreenWidth() - 0.75) / 2, 96};
}

std::optional<pf::CGSize> TDXVCFriendsSign::referenceSizeForHeader(pf::UICollectionView&,
                                                                   pf::UICollectionViewLayout&,
                                                                   int64_t) {
    return pf::CGSize{sealScreenWidth(), 135};
}

void TDXVCFriendsSign::didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) {
    cv.deselectItem(ip, true);
    tapDay(ip.row);
}

std::optional<TDXVCFriendsSign::Alert> TDXVCFriendsSign::alertForDay(int64_t item) {
    auto f = dataFriend();
    const uint16_t stampedType = f->dataSign ? f->dataSign->signType : 0;
    const uint16_t stampedWeek = f->dataSign ? f->dataSign->signWeek : 0;
    Alert kind = (stampedType == 0 || stampedWeek == item + 1) ? kAlertChooser : kAlertOneDay;
    if (hasNoSeals) kind = kAlertNoSeals;
    curtSealType = sealOnDay(item);
    if (kind == kAlertOneDay) return kAlertOneDay;
    if (curtSealType == 0) return kind;
    if (curtSealType >= kTopSeal) return kAlertTop;
    if (hasNoSeals) return kAlertNoSeals;
    for (int type = 1; type <= 8; ++type)
        if (static_cast<uint32_t>(type) > curtSealType && held(type) >= 1) return kAlertChooser;
    return kAlertNoHigher;
}

void TDXVCFriendsSign::tapDay(int64_t item) {
    if (!isFriend) {
        TDXHUD::showWithText(std::string("只有好友才能贴章哦"));
        return;
    }
    path = item;
    if (auto kind = alertForDay(item)) showAlert(*kind);
}

void TDXVCFriendsSign::showAlert(Alert kind) {
    lastAlert = kind;
    std::weak_ptr<TDXVCFriendsSign> weak = me();
    auto toMall = [](int64_t, bool isCancel) {
        if (isCancel) return;
        TDXAlertView::dismiss();
        UIHelper::pushToMall();
    };
    auto close = [](int64_t, bool) { TDXAlertView::dismiss(); };
    switch (kind) {
        case kAlertTop:
            TDXAlertView::alertWithTitle(std::string("这是一颗亮闪闪的“顶级鱼章”还是默默膜拜下吧"),
                                         std::vector<std::string>{"确定"}, close);
            break;
        case kAlertNoHigher:
            TDXAlertView::alertWithTitle(
                std::string("您没有更高一级的鱼章覆盖哦，不如去囤点鱼章再来吧"),
                std::vector<std::string>{"取消", "去购买"}, toMall);
            break;
        case kAlertChooser:
            chooser_ = creatAlertForUseYuzhang();
            TDXAlertView::alertWithView(
                chooser_, std::static_pointer_cast<pf::UIView>(view()->shared_from_this()),
                std::vector<std::string>{"取消", "贴鱼章"}, [weak](int64_t, bool isCancel) {
                    if (isCancel) return;
                    if (auto s = weak.lock()) s->stamp();
                });
            break;
        case kAlertNoSeals:
            TDXAlertView::alertWithTitle(std::string("您还没有购买任何的鱼章"),
                                         std::vector<std::string>{"取消", "去购买"}, toMall);
            break;
        case kAlertOneDay:
            TDXAlertView::alertWithTitle(
                std::string("一个好友只能投资一天哟~别太贪心哦，留点机会给别人吧"),
                std::vector<std::string>{"确定"}, close);
            break;
    }
}

void TDXVCFriendsSign::paintChooserButton(pf::UIButton& b, int index, bool chosen) {
    const auto orange = sealTheme().color_ff9800();
    auto img = static_cast<size_t>(index) < mArrImg_.size() ? mArrImg_[static_cast<size_t>(index)]
                                                            : nullptr;
    b.setBackgroundColor(chosen ? std::optional<pf::UIColor>(orange) : pf::UIColor::clearColor());
    b.layer().borderColor = orange;
    b.setImage(tinted(img, chosen ? pf::UIColor::whiteColor() : orange), pf::UIControlStateNormal);
}

std::shared_ptr<pf::UIView> TDXVCFriendsSign::creatAlertForUseYuzhang() {
    curtSelectType = 0;
    btnSelected_.reset();
    auto panel = std::make_shared<pf::UIView>();
    panel->setFrame(pf::CGRect(0, 0, 270, 180));
    panel->setBackgroundColor(pf::UIColor::whiteColor());
    panel->layer().addSublayer(
        lineWithFrame(pf::CGRect(30, 20, 210, sealTheme().height_Separate())));
    const std::string title = "您可以使用以下鱼章";
    pf::TextAttributes ta;
    ta.font = sealTheme().font_Content();
    const double tw = std::min(
        200.0,
        std::ceil(pf::NSAttributedString(title, ta).boundingRectWithSize({200, 0}).size.width));
    auto label = std::make_shared<pf::UILabel>(pf::CGRect((270 - tw) / 2, 0, tw, 40));
    label->setText(title);
    label->setBackgroundColor(pf::UIColor::whiteColor());
    label->setTextColor(sealTheme().color_666666());
    label->setFont(sealTheme().font_Content());
    label->setTextAlignment(pf::NSTextAlignment::Center);
    panel->addSubview(label);

    const double s = sealBigScreen() ? 43 : 40;
    const double g = sealBigScreen() ? 19.6 : 22;
    std::weak_ptr<TDXVCFriendsSign> weak = me();
    for (int i = 0; i < 8; ++i) {
        const int col = i % 4, row = i / 4;
        const double x = g + col * (g + s), y = 40 + row * (g + s + 5);
        auto b = std::make_shared<pf::UIButton>(pf::CGRect(x, y, s, s));
        b->layer().cornerRadius = s / 2;
        b->layer().borderWidth = 1;
        b->setClipsToBounds(true);
        b->setTag(kChooserTagBase + i);
        const uint32_t count = held(i + 1);
        if (count == 0) {
            const auto grey = colorWithARGBString("#aaaaaa");
            auto img = static_cast<size_t>(i) < mArrImg_.size() ? mArrImg_[static_cast<size_t>(i)]
                                                                : nullptr;
            b->setImage(tinted(img, grey), pf::UIControlStateNormal);
            b->layer().borderColor = grey;
            b->setEnabled(false);
        } else if (static_cast<uint32_t>(i) == curtSealType) {
            curtSelectType = static_cast<uint32_t>(i + 1);
            btnSelected_ = b;
            paintChooserButton(*b, i, true);
        } else {
            paintChooserButton(*b, i, false);
        }
        b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            if (auto s = weak.lock()) s->choseYuzhang(static_cast<pf::UIButton&>(c));
        });
        panel->addSubview(b);
        auto n = std::make_shared<pf::UILabel>(pf::CGRect(x, y + s, s, 18));
        n->setFont(sealTheme().font_Section());
        n->setTextColor(sealTheme().color_Content());
        n->setTextAlignment(pf::NSTextAlignment::Center);
        n->setText(std::to_string(count) + "个");
        panel->addSubview(n);
    }
    return panel;
}

void TDXVCFriendsSign::choseYuzhang(pf::UIButton& button) {
    const int i = static_cast<int>(button.tag() - kChooserTagBase);
    if (i < 0 || i > 7) return;
    if (curtSealType > static_cast<uint32_t>(i)) {
        TDXHUD::showWithText(std::string("请选择更高级的鱼章"));
        return;
    }
    if (btnSelected_) {
        const int old = static_cast<int>(btnSelected_->tag() - kChooserTagBase);
        paintChooserButton(*btnSelected_, old, false);
    }
    paintChooserButton(button, i, true);
    if (chooser_)
        for (const auto& v : chooser_->subviews())
            if (v.get() == &button) btnSelected_ = std::static_pointer_cast<pf::UIButton>(v);
    curtSelectType = static_cast<uint32_t>(i + 1);
}

void TDXVCFriendsSign::stamp() {
    if (curtSelectType == 0) {
        TDXHUD::showWithText(std::string("请选择鱼章"));
        return;
    }
    if (!path) return;
    TDXAlertView::dismiss();
    const uint8_t week = static_cast<uint8_t>(*path + 1);
    const uint8_t type = static_cast<uint8_t>(curtSelectType);
    std::weak_ptr<TDXVCFriendsSign> weak = me();
    TDXLAPIFriends::friendSign(
        friendCode(), type, week, [weak, type, week](const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s) return;
            if (!e->succeed()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            TDXHUD::showWithType(0, std::string("贴章成功"));
            auto f = s->dataFriend();
            if (!f->dataSign) f->dataSign = TDXData::init<TDXDataSign>();
            f->dataSign->signType = type;
            f->dataSign->signWeek = week;
            UIHelper::delayDoingWithAsyc(0.5, s, [](std::shared_ptr<void> v) {
                static_cast<TDXVCFriendsSign*>(v.get())->updateData(false);
            });
        });
}

int64_t TDXVCFriendsSign::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows.size());
}

std::shared_ptr<pf::UITableViewCell> TDXVCFriendsSign::cellForRow(pf::UITableView& tv,
                                                                  pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVMySealCell>(kRowReuse);
    if (!cell) cell = std::make_shared<TDXVMySealCell>(kRowReuse);
    const auto index = static_cast<size_t>(ip.row);
    if (index < rows.size()) cell->setupData(rows[index]);
    return cell;
}

std::shared_ptr<pf::NSAttributedString> TDXVCFriendsSign::titleForEmptyDataSet(pf::UIScrollView&) {
    pf::TextAttributes a;
    a.font = sealTheme().font_Content();
    a.foregroundColor = sealTheme().color_Content();
    return std::make_shared<pf::NSAttributedString>("还没有好友给您贴章", a);
}

void TDXVCFriendsSign::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
    if (topView_) topView_->removeFromSuperview();
    topView_.reset();
    if (auto g = collectionView_.lock()) {
        g->dataSource.reset();
        g->setDelegate(nullptr);
    }
    collectionView_.reset();
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    mArrImg_.clear();
    TDXAlertView::dismiss();
}
