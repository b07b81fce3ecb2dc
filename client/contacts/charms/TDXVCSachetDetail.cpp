#include "client/contacts/charms/TDXVCSachetDetail.h"

#include "client/contacts/charms/TDXCharmNames.h"
#include "client/contacts/charms/TDXVCSachetGift.h"
#include "client/contacts/charms/TDXVCSachetShow.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kDetailReuse = "cellIdentifier";
constexpr const char* kRowExchange = "互送鱼符详情";
constexpr const char* kRowShow = "TA的晒符";

TDXThemeConfig& detailTheme() {
    return TDXThemeConfig::sharedInstance();
}

bool detailBigScreen() {
    return pf::UIScreen::mainScreen().scale() > 2;
}

uint64_t accountCode() {
    auto a = TDXClientEnv::loginAccount();
    return a ? a->accountCode : 0;
}

}  // namespace

std::shared_ptr<TDXVGrantBtn> TDXVGrantBtn::initWithFrame(const pf::CGRect& frame) {
    auto b = std::make_shared<TDXVGrantBtn>();
    b->setFrame(frame);
    b->layer().cornerRadius = frame.size.height / 2;
    b->setClipsToBounds(true);
    b->setTitleColor(detailTheme().color_16a8ef(), pf::UIControlStateNormal);
    b->setBackgroundColor(detailTheme().color_ffffff());
    b->setTitleFont(detailTheme().font_Notify());
    return b;
}

void TDXVGrantBtn::layoutSubviews() {
    pf::UIButton::layoutSubviews();
    // The image above a small title, whatever the button's own arrangement.
    if (auto* img = imageView()) img->setFrame(pf::CGRect(15, 7, 30, 30));
    if (auto* title = titleLabel()) {
        title->setFrame(pf::CGRect(15, 38, 0.8 * bounds().size.width, 12));
        title->setTextAlignment(pf::NSTextAlignment::Left);
    }
}

std::shared_ptr<TDXVSachetDetailCell> TDXVSachetDetailCell::initHeaderSection() {
    auto c = std::make_shared<TDXVSachetDetailCell>();
    c->cellType = 0;
    c->setBackgroundColor(pf::UIColor::whiteColor());
    c->setupHeader();
    return c;
}

void TDXVSachetDetailCell::setupHeader() {
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    const double s = detailBigScreen() ? 57 : 54;
    auto badge = std::make_shared<pf::UIButton>(
        pf::CGRect(w / 2 - 20, (detailBigScreen() ? 38.5 : 37) - 10, 40, 20));
    badge->layer().cornerRadius = 10;
    badge->setBackgroundColor(detailTheme().color_f44336());
    badge->setTitleFont(detailTheme().font_Content());
    badge->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    badge->setTitle("鱼缘", pf::UIControlStateNormal);
    contentView()->addSubview(badge);
    btnYuyuan_ = badge;
    const auto bf = badge->frame();
    auto side = [&](double x) {
        auto img = std::make_shared<pf::UIImageView>(pf::CGRect(x, 10, s, s));
        img->layer().cornerRadius = s / 2;
        img->setClipsToBounds(true);
        img->setImage(imageWithFileName("ic_default_player"));
        contentView()->addSubview(img);
        auto name = std::make_shared<TDXRichTextView>();
        name->setRFrame(pf::CGRect(x + s / 2 - 40, 10 + s / 2 + s / 2 + 20 - 10, 80, 20));
        name->font = detailTheme().font_Text();
        name->textAlignment = 1;
        name->setUserInteractionEnabled(false);
        contentView()->addSubview(name);
        return std::pair{img, name};
    };
    auto [leftImg, leftName] = side(bf.origin.x - 30 - s);
    auto [rightImg, rightName] = side(bf.origin.x + bf.size.width + 30);
    imgVLeft_ = leftImg;
    txtVLeft_ = leftName;
    imgVRight_ = rightImg;
    txtVRight_ = rightName;
}

void TDXVSachetDetailCell::setupHeaderData(const TDXFriendPtr& aFriend) {
    auto me = TDXDataText::initWithCode(accountCode(), "");
    me->textAlignment = 1;
    if (auto img = imgVLeft_.lock()) setImageDataText(*img, me);
    if (auto name = txtVLeft_.lock()) name->redrawViewWithTDXDataText(me);
    if (!aFriend) return;
    // The nickname goes in as the part's text, never as a format.
    auto other = TDXDataText::initWithCode(aFriend->playerCode, aFriend->nickName());
    other->textAlignment = 1;
    if (auto img = imgVRight_.lock()) setImageDataText(*img, other);
    if (auto name = txtVRight_.lock()) name->redrawViewWithTDXDataText(other);
    const uint16_t heat = aFriend->dataRecord ? aFriend->dataRecord->hotValue : 0;
    if (auto badge = btnYuyuan_.lock())
        badge->setTitle(TDXCharmNames::relationName(heat), pf::UIControlStateNormal);
}

void TDXVCSachetDetail::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCSachetDetail>(); });
}

TDXFriendPtr TDXVCSachetDetail::dataFriend() {
    if (!dataFriend_) {
        dataFriend_ = TDXData::initWithTlv<TDXDataFriend>(static_cast<const TDXTLV*>(nullptr));
        dataFriend_->playerCode = playerCode_;
    }
    return dataFriend_;
}

uint64_t TDXVCSachetDetail::playerCode() {
    if (playerCode_ == 0 && dataFriend_) playerCode_ = dataFriend_->playerCode;
    return playerCode_;
}

uint16_t TDXVCSachetDetail::heatValue() {
    auto f = dataFriend();
    return f->dataRecord ? f->dataRecord->hotValue : 0;
}

bool TDXVCSachetDetail::isSelf() {
    return playerCode() == accountCode();
}

void TDXVCSachetDetail::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "鱼符详情";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCSachetDetail::setup() {
    auto b = view()->bounds();
    auto t = std::make_shared<pf::UITableView>(
        pf::CGRect(b.origin.x, b.origin.y, b.size.width, b.size.height + 49));
    t->setBackgroundColor(detailTheme().color_Bg_VC());
    auto self = std::dynamic_pointer_cast<TDXVCSachetDetail>(sharedController());
    t->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    t->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    t->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    t->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                           pf::UIViewAutoresizingFlexibleHeight);
    view()->addSubview(t);
    tableView_ = t;
}

void TDXVCSachetDetail::setupData() {
    rows_ = {{"当前热度值", "ic_yuyou_sachet_hot_value"},
             {"升级所需热度", "ic_yuyou_common_exp"},
             {kRowExchange, "ic_yuyou_sachet_detail"},
             {kRowShow, "ic_yuyou_sachet_show"}};
    if (isSelf()) rows_.erase(rows_.begin() + 2);
    if (auto t = tableView_.lock()) t->reloadData();
    std::weak_ptr<TDXVCSachetDetail> weak =
        std::dynamic_pointer_cast<TDXVCSachetDetail>(sharedController());
    TDXLAPIFriends::friendInfo(dataFriend(), [weak](const TDXFriendPtr&, const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e->succeed()) {
            TDXHUD::showWithType(2, e->errDesc());
            return;
        }
        if (auto t = s->tableView_.lock()) t->reloadData();
        if (s->heatValue() >= TDXCharmNames::kLevelHeat[0]) s->setTabFooter();
    });
}

void TDXVCSachetDetail::setTabFooter() {
    if (isSelf() || btnGrant_.lock()) return;
    auto t = tableView_.lock();
    if (!t) return;
    const auto screen = pf::UIScreen::mainScreen();
    const auto mode = screen.currentMode().size;
    double offset = 200;
    if (mode.width == 1242 && mode.height == 2208)
        offset = 400;
    else if (mode.width == 750 && mode.height == 1334)
        offset = 300;
    else if ((mode.width == 640 && mode.height == 960) || (mode.width == 320 && mode.height == 480))
        offset = 100;
    const auto size = screen.bounds().size;
    auto b = TDXVGrantBtn::initWithFrame(
        pf::CGRect(size.width / 2 - 30, size.height - offset - 30, 60, 60));
    b->setTitle("赠鱼符", pf::UIControlStateNormal);
    b->setImage(imageWithFileName("ic_yuyou_sign_yufu"), pf::UIControlStateNormal);
    std::weak_ptr<TDXVCSachetDetail> weak =
        std::dynamic_pointer_cast<TDXVCSachetDetail>(sharedController());
    b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->clickBtn();
    });
    t->addSubview(b);
    btnGrant_ = b;
}

void TDXVCSachetDetail::clickBtn() {
    auto* nav = navigationController();
    if (!nav) return;
    auto gift = std::make_shared<TDXVCSachetGift>();
    gift->playerCode = playerCode();
    gift->hotValue = heatValue();
    std::weak_ptr<TDXVCSachetDetail> weak =
        std::dynamic_pointer_cast<TDXVCSachetDetail>(sharedController());
    const uint64_t code = playerCode();
    gift->handleOprWithBlock([weak, code](uint16_t kind) {
        TDXLAPIFriends::friendSetSymbol(code, kind, [weak](const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!e->succeed()) {
                TDXHUD::showWithType(2, e->errDesc());
                return;
            }
            TDXHUD::showWithType(0, std::string("赠送成功"));
            s->setupData();
        });
        // Closed at once; the answer comes to this screen.
        if (auto s = weak.lock())
            if (auto* n = s->navigationController()) n->popViewController(true);
    });
    nav->pushViewController(gift, true);
}

int64_t TDXVCSachetDetail::numberOfRows(pf::UITableView&, int64_t section) {
    return section == 0 ? 1 : static_cast<int64_t>(rows_.size());
}

std::shared_ptr<pf::UITableViewCell> TDXVCSachetDetail::cellForRow(pf::UITableView&,
                                                                   pf::NSIndexPath ip) {
    if (ip.section == 0) {
        auto header = TDXVSachetDetailCell::initHeaderSection();
        header->selectionStyle = pf::UITableViewCellSelectionStyle::None;
        header->setupHeaderData(dataFriend());
        return header;
    }
    auto cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
        pf::UITableViewCellStyle::Default, kDetailReuse);
    const auto index = static_cast<size_t>(ip.row);
    if (index >= rows_.size()) return cell;
    const uint16_t heat = heatValue();
    if (index == 0 || index == 1) {
        const uint32_t value = index == 0 ? heat : TDXCharmNames::heatStillNeeded(heat);
        cell->labRightDesc()->setTextColor(detailTheme().color_16a8ef());
        cell->labRightDesc()->setText(std::to_string(value) + "分");
    } else {
        cell->btnRight()->setHidden(false);
    }
    cell->imgVIcon()->setImage(imageWithFileName(rows_[index].img));
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(rows_[index].title));
    cell->setSeparateBottomX(index + 1 == rows_.size() ? 0.1 : 0);
    return cell;
}

pf::CGFloat TDXVCSachetDetail::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    return ip.section == 0 ? 100 : TDXTableViewCellOneSmall::getCellHeight();
}

pf::CGFloat TDXVCSachetDetail::heightForHeader(pf::UITableView&, int64_t section) {
    return section == 0 ? 0 : 20;
}

std::shared_ptr<pf::UIView> TDXVCSachetDetail::viewForHeader(pf::UITableView&, int64_t section) {
    if (section == 0) return nullptr;
    auto v = std::make_shared<pf::UIView>();
    v->setBackgroundColor(detailTheme().color_Bg_VC());
    return v;
}

void TDXVCSachetDetail::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.section != 1 || ip.row < 0 || static_cast<size_t>(ip.row) >= rows_.size()) return;
    const auto& title = rows_[static_cast<size_t>(ip.row)].title;
    if (title != kRowExchange && title != kRowShow) return;
    auto show = std::make_shared<TDXVCSachetShow>();
    show->playerCode = playerCode();
    show->pageType = title == kRowShow ? 1 : 0;
    if (auto* nav = navigationController()) nav->pushViewController(show, true);
}

void TDXVCSachetDetail::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}
