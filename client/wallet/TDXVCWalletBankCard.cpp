#include "client/wallet/TDXVCWalletBankCard.h"

#include <string>
#include <utility>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletCardShare.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/widgets/TDXHUD.h"
#include "platform/graphics/bezier_path.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

// The cell.

std::shared_ptr<TDXVWalletBankCardCell> TDXVWalletBankCardCell::make() {
    return TDXTableViewCellBase::initWithStyle<TDXVWalletBankCardCell>(
        pf::UITableViewCellStyle::Default, kReuseIdentifier);
}

void TDXVWalletBankCardCell::setup() {
    TDXTableViewCellOne::setup();
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width, h = getCellHeight();
    setHideTopSeparate(true);
    setHideBottomSeparate(true);
    setHideLeftIcon(true);
    txtVTitle()->setHidden(true);
    setBackgroundColor(pf::UIColor::clearColor());

    auto face = std::make_shared<pf::UIView>(pf::CGRect{15, 7.5, w - 30, h - 15});
    face->layer().cornerRadius = 6;
    face->layer().masksToBounds = true;
    face->setBackgroundColor(theme.color_16a8ef());
    contentView()->addSubview(face);
    baseCell_ = face;

    auto inner = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
        pf::UITableViewCellStyle::Default, std::string());
    inner->setWidthLeftIcon(30);
    inner->setHideTopSeparate(true);
    inner->setHideBottomSeparate(true);
    inner->setFrame(pf::CGRect{0, 5, w - 30, 40});
    inner->setWidthCell(w - 30);
    inner->setHeightCell(40);
    inner->setBackgroundColor(pf::UIColor::clearColor());
    inner->setUserInteractionEnabled(false);
    inner->layerBottomLine()->hidden = true;
    auto title = inner->txtVTitle();
    title->textColor = pf::UIColor::whiteColor();
    title->font = theme.font_15();
    auto second = inner->txtVSecond();
    second->textColor = pf::UIColor::whiteColor();
    second->font = theme.font_13();
    face->addSubview(inner);
    cell_ = inner;

    auto number = std::make_shared<pf::UILabel>(pf::CGRect{15, 40, w - 30 - 30, 30});
    number->setTextAlignment(pf::NSTextAlignment::Right);
    number->setFont(theme.font_18());
    number->setTextColor(theme.color_ffffff());
    number->setText(formatNo("980989020928905").value_or(std::string()));
    face->addSubview(number);
    lblCardNo_ = number;

    auto highlight = std::make_shared<pf::UIView>(face->bounds());
    highlight->setBackgroundColor(pf::UIColor::blackColor().colorWithAlphaComponent(0.2));
    highlight->setHidden(true);
    highlight->setUserInteractionEnabled(false);
    face->addSubview(highlight);
    highlightView_ = highlight;

    std::weak_ptr<TDXVWalletBankCardCell> weak =
        std::static_pointer_cast<TDXVWalletBankCardCell>(shared_from_this());
    auto press =
        std::make_shared<pf::UILongPressGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            if (auto s = weak.lock()) s->longClick(g);
        });
    press->minimumPressDuration = 0.05;
    press->cancelsTouchesInView = false;
    face->addGestureRecognizer(press);
}

std::string TDXVWalletBankCardCell::bankPrefix(const std::string& bankNo) {
    return bankNo.substr(0, 3);
}

void TDXVWalletBankCardCell::refresh(const TDXWalletCardPtr& card) {
    if (!card) return;
    if (auto face = baseCell_.lock())
        face->setBackgroundColor(colorWithARGBString(card->backgroundColor));
    auto inner = cell_.lock();
    if (inner) {
        // Pictures: ic_wallet_bank_102 ic_wallet_bank_103 ic_wallet_bank_104 ic_wallet_bank_105
        // ic_wallet_bank_301 ic_wallet_bank_305 ic_wallet_bank_306 ic_wallet_bank_309
        inner->imgVIcon()->setImage(
            imageWithFileName("ic_wallet_bank_" + bankPrefix(walletText(card->bankNo))));
        inner->txtVTitle()->redrawViewWithTDXDataText(
            TDXDataText::initWithText(walletText(card->bankName)));
        inner->txtVSecond()->redrawViewWithTDXDataText(
            TDXDataText::initWithText(card->isCreditCard ? "信用卡" : "储蓄卡"));
    }
    if (auto l = lblCardNo_.lock())
        l->setText(formatNo(walletText(card->cardNo)).value_or(std::string()));
}

std::optional<std::string> TDXVWalletBankCardCell::formatNo(const std::string& no) {
    for (char c : no)
        if (c < '0' || c > '9') return std::nullopt;
    if (no.empty()) return std::string();
    std::string result;
    size_t end = no.size();
    bool last = true;
    while (end > 0) {
        const size_t start = end >= 4 ? end - 4 : 0;
        if (last)
            result = no.substr(start, end - start) + " " + result;
        else
            result = "**** " + result;
        last = false;
        end = start;
    }
    return result;
}

void TDXVWalletBankCardCell::longClick(pf::UIGestureRecognizer& g) {
    auto h = highlightView_.lock();
    if (!h) return;
    if (g.state() == pf::UIGestureRecognizerState::Began)
        h->setHidden(false);
    else if (g.state() == pf::UIGestureRecognizerState::Ended)
        h->setHidden(true);
}

// The list.

void TDXVCWalletBankCard::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCWalletBankCard>(); });
}

std::string TDXVCWalletBankCard::cardColor(const std::map<std::string, std::string>& table,
                                           const std::string& bankNo) {
    if (bankNo.empty()) return "#1a65a4";
    auto it = table.find(TDXVWalletBankCardCell::bankPrefix(bankNo));
    return it == table.end() ? std::string() : it->second;
}

void TDXVCWalletBankCard::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The content starts below the navigation bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setupData();
    setup();
}

void TDXVCWalletBankCard::setupData() {
    dict = {{"102", "#c75058"}, {"104", "#c75058"}, {"306", "#c75058"}, {"105", "#1a65a4"},
            {"301", "#1a65a4"}, {"309", "#1a65a4"}, {"305", "#018c77"}, {"103", "#018c77"}};
}

void TDXVCWalletBankCard::setupConfig() {
    TDXViewController::setupConfig();
    auto* nav = navigationController();
    if (!nav || nav->viewControllers().empty() || nav->viewControllers().front().get() == this)
        return;
    std::weak_ptr<TDXVCWalletBankCard> weak = me();
    TDXNavigationItem::setBackItemWithTarget(
        navigationItem(),
        [weak] {
            if (auto s = weak.lock()) s->pullBack();
        },
        TDXBundle::localizedString("actBack"));
}

void TDXVCWalletBankCard::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("银行卡"));
    auto table = std::make_shared<pf::UITableView>(view()->bounds());
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->setContentInset(pf::UIEdgeInsets{7.5, 0, 0, 0});
    table->setBackgroundColor(theme.color_333333());
    table->dataSource = me();
    table->setDelegate(me());
    table->setTableFooterView(createFooter());
    view()->addSubview(table);
    tableView_ = table;
    if (TDXWalletScreens::find(aNavigationController(*this), {"TDXVCWalletNoBankCard"}, false))
        setIsPopGuestureEnable(false);
    auto helper = TDXWalletHelper::shareManager();
    cards = helper->cards ? *helper->cards : TDXWalletCardList{};
}

std::shared_ptr<pf::UIView> TDXVCWalletBankCard::createFooter() {
    const double w = TDXBundle::mainScreenBounds().width;
    auto footer = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 70});
    auto button = std::make_shared<pf::UIButton>(pf::CGRect{15, 10, w - 30, 45});
    const pf::UIColor grey = pf::UIColor::grayColor();
    button->setTitle(std::string(" 添加银行卡"), pf::UIControlStateNormal);
    button->setTitleColor(grey, pf::UIControlStateNormal);
    button->setImage(TDXImageDraw::imageWithShape(0, pf::CGSize{15, 15}, pf::UIColor::clearColor(),
                                                  grey, 2, 0, 0, 0, false),
                     pf::UIControlStateNormal);
    auto outline = pf::CAShapeLayer::layer();
    outline->frame = button->bounds();
    outline->path = pf::UIBezierPath::bezierPathWithRect(button->bounds());
    outline->strokeColor = grey;
    outline->fillColor = std::nullopt;
    outline->lineWidth = 2;
    outline->lineCap = pf::CGLineCap::Square;
    outline->lineDashPattern = {8, 5};
    button->layer().addSublayer(outline);
    std::weak_ptr<TDXVCWalletBankCard> weak = me();
    button->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->addCard();
    });
    footer->addSubview(button);
    return footer;
}

void TDXVCWalletBankCard::addCard() {
    auto vc = std::make_shared<TDXVCWalletSetPasswd>();
    vc->passwdType = kPasswdTypeAddCard;
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

std::shared_ptr<pf::UITableViewCell> TDXVCWalletBankCard::cellForRow(pf::UITableView& tv,
                                                                     pf::NSIndexPath ip) {
    TDXWalletCardPtr card =
        ip.row >= 0 && ip.row < static_cast<int64_t>(cards.size()) ? cards[ip.row] : nullptr;
    if (card) card->backgroundColor = cardColor(dict, walletText(card->bankNo));
    auto cell = tv.dequeue<TDXVWalletBankCardCell>(TDXVWalletBankCardCell::kReuseIdentifier);
    if (!cell) {
        cell = TDXVWalletBankCardCell::make();
        cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
        cell->delegate = me();
        cell->setRightButtons({TDXSwipeTableCell::buttonWithTitle(
            std::string(), imageWithFileName("ic_circle_left_delete"), std::nullopt, 60)});
    }
    cell->refresh(card);
    return cell;
}

void TDXVCWalletBankCard::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
}

bool TDXVCWalletBankCard::swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                                     Direction direction) {
    auto table = tableView_.lock();
    if (direction != RightToLeft || index != 0 || !table) return true;
    auto ip = table->indexPathForCell(&cell);
    if (ip && ip->row >= 0 && ip->row < static_cast<int64_t>(cards.size())) unbind(cards[ip->row]);
    return true;
}

void TDXVCWalletBankCard::unbind(const TDXWalletCardPtr& card) {
    auto vc = std::make_shared<TDXVCWalletSetPasswd>();
    vc->passwdType = kPasswdTypeUnbind;
    vc->cardInfo = card;
    std::weak_ptr<TDXVCWalletBankCard> weak = me();
    vc->block = [weak, card](bool ok) {
        auto s = weak.lock();
        if (!ok || !s || s->hadCleaned()) return;
        std::erase(s->cards, card);
        TDXNavigationItem::setLoading(s->navigationItem(), true);
        TDXWalletHelper::shareManager()->refrehBankCardList(
            false, [weak](const TDXDataErrorPtr& e) {
                auto t = weak.lock();
                if (!t || t->hadCleaned()) return;
                if (!e || !e->succeed()) TDXHUD::showWithText(e ? e->errDesc() : std::string());
                if (auto table = t->tableView()) table->reloadData();
                TDXNavigationItem::setLoading(t->navigationItem(), false);
            });
    };
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCWalletBankCard::refreshCards(bool) {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCWalletBankCard> weak = me();
    TDXWalletHelper::shareManager()->refrehBankCardList(false, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (e && e->succeed()) {
            auto h = TDXWalletHelper::shareManager();
            s->cards = h->cards ? *h->cards : TDXWalletCardList{};
        } else {
            TDXHUD::showWithText(e ? e->errDesc() : std::string());
        }
        if (auto table = s->tableView()) table->reloadData();
        TDXNavigationItem::setLoading(s->navigationItem(), false);
    });
}

void TDXVCWalletBankCard::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (isAddCard || isUnbindCard) refreshCards(true);
}

void TDXVCWalletBankCard::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    const char* notice = nullptr;
    if (isAddCard) {
        notice = "银行卡绑定成功";
        isAddCard = false;
    } else if (isUnbindCard) {
        notice = "银行卡解绑成功";
        isUnbindCard = false;
    }
    if (!notice) return;
    // The delayed notice keeps the screen until it has shown.
    auto keep = me();
    std::string text = notice;
    UIHelper::delayDoingWithAsyc(0.5, keep, [keep, text](std::shared_ptr<void>) {
        if (!keep->hadCleaned()) keep->alertWithTitle(text);
    });
}

void TDXVCWalletBankCard::alertWithTitle(const std::string& title) {
    const double w = view()->bounds().size.width, h = view()->bounds().size.height;
    auto cover = std::make_shared<pf::UIView>(view()->bounds());
    cover->setBackgroundColor(pf::UIColor::blackColor().colorWithAlphaComponent(0.5));
    view()->addSubview(cover);
    notice_ = cover;
    auto img =
        std::make_shared<pf::UIImageView>(pf::CGRect{(w - 120) / 2, (h - 120) / 2, 120, 120});
    img->setImage(imageWithFileName("ic_wallet_success"));
    img->setTransform(pf::CGAffineTransform::makeScale(0.1, 0.1));
    cover->addSubview(img);
    auto label =
        std::make_shared<pf::UILabel>(pf::CGRect{(w - 120) / 2, (h - 120) / 2 + 120, 120, 40});
    label->setText(title);
    label->setTextColor(TDXThemeConfig::sharedInstance().color_ffffff());
    label->setTextAlignment(pf::NSTextAlignment::Center);
    cover->addSubview(label);
    std::weak_ptr<pf::UIView> weakCover = cover;
    pf::UIView::animateSpring(
        1.0, 0, 0.4, 1.0, 0, [img] { img->setTransform(pf::CGAffineTransform{}); },
        [weakCover](bool) {
            UIHelper::delayDoingWithAsyc(1.0, nullptr, [weakCover](std::shared_ptr<void>) {
                if (auto c = weakCover.lock()) c->removeFromSuperview();
            });
        });
}

void TDXVCWalletBankCard::pullBack() {
    auto* nav = aNavigationController(*this);
    auto keep = me();
    if (auto home = TDXWalletScreens::find(nav, {"TDXVCWallet"}, false)) {
        cleanSelf();
        nav->popToViewController(home.get(), true);
        return;
    }
    TDXViewController::pullBack();
}

void TDXVCWalletBankCard::cleanSelf() {
    if (hadCleaned()) return;
    if (auto table = tableView_.lock()) {
        table->dataSource.reset();
        table->setDelegate(nullptr);
    }
    tableView_.reset();
    dict.clear();
    TDXViewController::cleanSelf();
}
