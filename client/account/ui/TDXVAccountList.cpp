#include "client/account/ui/TDXVAccountList.h"

#include <algorithm>

#include "client/account/TDXLAPILogin.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXViewExt.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/context.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {
const char* const kReuseId = "TDXVAccountListCell";
constexpr double kExit = 0.35, kFade = 0.25, kSlide = 0.25;
}  // namespace

// ---- row ----

std::shared_ptr<TDXVAccountListCell> TDXVAccountListCell::cellWithReuseIdentifier(
    const std::string& id) {
    auto c = std::make_shared<TDXVAccountListCell>(id);
    c->build();
    return c;
}

TDXVAccountListCell::TDXVAccountListCell(const std::string& id)
    : UITableViewCell(UITableViewCellStyle::Default, id) {}

void TDXVAccountListCell::build() {
    double w = tdxw::screenWidth();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    selectionStyle = UITableViewCellSelectionStyle::None;
    setFrame(CGRect(0, 0, w, kHeight));
    viewBg_ = std::make_shared<UIView>(CGRect(0, 0, w, kHeight));
    viewBg_->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<TDXVAccountListCell> weak =
        std::static_pointer_cast<TDXVAccountListCell>(shared_from_this());
    viewBg_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            auto me = weak.lock();
            if (!me) return;
            if (auto d = me->delegate.lock()) d->cellClickedToSeleteAccount(*me);
        }));
    contentView()->addSubview(viewBg_);
    imgVIcon_ = std::make_shared<UIImageView>(CGRect(36, 8, 53, 53));
    imgVIcon_->layer().cornerRadius = 53.0 / 2;
    imgVIcon_->layer().masksToBounds = true;
    imgVIcon_->layer().borderWidth = 2;
    imgVIcon_->layer().borderColor = colorWithARGBString("#ffffff", 0.3);
    imgVIcon_->setUserInteractionEnabled(false);
    viewBg_->addSubview(imgVIcon_);
    labAccount_ = std::make_shared<UILabel>(
        CGRect(imgVIcon_->frame().maxX() + 30, (kHeight - 30) / 2, 150, 30));
    labAccount_->setTextColor(UIColor::whiteColor());
    labAccount_->setFont(UIFont::systemFontOfSize(16));
    labAccount_->setBackgroundColor(UIColor::clearColor());
    labAccount_->setUserInteractionEnabled(false);
    viewBg_->addSubview(labAccount_);
    btnDelete_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnDelete_->setFrame(CGRect(w - 70 - 10, 0, 70, 70));
    btnDelete_->setImage(imageWithFileName("ic_login_accountdel"), UIControlStateNormal);
    btnDelete_->setBackgroundColor(UIColor::clearColor());
    btnDelete_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        auto me = weak.lock();
        if (!me) return;
        if (auto d = me->delegate.lock()) d->cellBtnClickedToDeleteAccount(*me);
    });
    viewBg_->addSubview(btnDelete_);
}

void TDXVAccountListCell::setupData(const std::shared_ptr<TDXDataAccount>& account) {
    resetFrameStatus();
    if (!account) return;
    account_ = account;
    labAccount_->setText(account->strAccount);
    setImageDataText(*imgVIcon_, TDXDataText::initWithCode(account->accountCode(), ""));
}

void TDXVAccountListCell::resetFrameStatus() {
    viewBg_->setTransform(CGAffineTransform::identity());
    viewBg_->setFrame(CGRect(0, 0, tdxw::screenWidth(), kHeight));
}

void TDXVAccountListCell::startAnimationDelay(double delay) {
    viewBg_->setTransform(CGAffineTransform::makeTranslation(tdxw::screenWidth(), 0));
    std::weak_ptr<UIView> face = viewBg_;
    UIView::animateSpring(0.65, delay, 0.8, 10, 0, [face] {
        if (auto f = face.lock()) f->setTransform(CGAffineTransform::identity());
    });
}

void TDXVAccountListCell::stopAnimation(double seconds) {
    std::weak_ptr<UIView> icon = imgVIcon_, name = labAccount_, del = btnDelete_;
    UIView::animate(seconds, [icon, name, del] {
        for (auto& v : {icon, name, del})
            if (auto s = v.lock()) s->setAlpha(0);
    });
}

void TDXVAccountListCell::deleteAnimation(double seconds, std::function<void()> complete) {
    double w = tdxw::screenWidth();
    std::weak_ptr<UIView> face = viewBg_;
    UIView::animate(
        seconds,
        [face, w] {
            if (auto f = face.lock()) f->setFrame(CGRect(-w, 0, w, kHeight));
        },
        [complete](bool) {
            if (complete) complete();
        });
}

CGRect TDXVAccountListCell::getIconFrame() const {
    return imgVIcon_->convertRectToView(imgVIcon_->bounds(), nullptr);
}

// ---- list ----

std::shared_ptr<TDXVAccountList> TDXVAccountList::initWithFrame(const CGRect& frame) {
    auto l = std::make_shared<TDXVAccountList>();
    l->setFrame(frame);
    l->build();
    return l;
}

TDXVAccountList::~TDXVAccountList() {
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
    }
}

void TDXVAccountList::build() {
    double w = tdxw::screenWidth(), hs = tdxw::screenHeight();
    setBackgroundColor(UIColor::clearColor());
    auto self = std::static_pointer_cast<TDXVAccountList>(shared_from_this());
    tableView_ = std::make_shared<UITableView>(bounds());
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->dataSource = std::static_pointer_cast<UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    tableView_->separatorStyle = UITableViewCellSeparatorStyle::None;
    tableView_->showsVerticalScrollIndicator = false;
    tableView_->rowHeight = TDXVAccountListCell::kHeight;
    addSubview(tableView_);
    imgVBlurBg_ = std::make_shared<UIImageView>(tableView_->bounds());
    imgVBlurBg_->setAlpha(0);
    tableView_->setBackgroundView(imgVBlurBg_);
    imgVHeader_ = std::make_shared<UIImageView>(CGRect(0, 0, w, kStrip));
    imgVFooter_ = std::make_shared<UIImageView>(CGRect(0, hs - kStrip, w, kStrip));
    for (auto& strip : {imgVHeader_, imgVFooter_}) {
        strip->setAlpha(0);
        strip->setUserInteractionEnabled(false);
        addSubview(strip);
    }
    std::weak_ptr<TDXVAccountList> weak = self;
    auto close = [weak](UIGestureRecognizer&) {
        if (auto me = weak.lock()) me->didDisAppearWithAniamtion();
    };
    auto tap = std::make_shared<UITapGestureRecognizer>(close);
    tap->cancelsTouchesInView = false;
    tableView_->addGestureRecognizer(tap);
    auto swipe = std::make_shared<UISwipeGestureRecognizer>(close);
    swipe->direction = UISwipeGestureRecognizerDirectionLeft;
    tableView_->addGestureRecognizer(swipe);
}

void TDXVAccountList::setupData(const std::vector<std::shared_ptr<TDXDataAccount>>& accounts) {
    accounts_ = accounts;
    if (tableView_) reloadTableView();
}

void TDXVAccountList::setImgBlurBg(std::shared_ptr<UIImage> image) {
    imgBlurBg_ = std::move(image);
    imgVBlurBg_->setImage(imgBlurBg_);
    if (!imgBlurBg_) return;
    if (auto top = cutImageFromImage(*imgBlurBg_, imgVHeader_->frame()))
        imgVHeader_->setImage(imageAddAlphaGradientEffect(*top, false));
    if (auto bottom = cutImageFromImage(*imgBlurBg_, imgVFooter_->frame()))
        imgVFooter_->setImage(imageAddAlphaGradientEffect(*bottom, true));
}

std::shared_ptr<UIImage> TDXVAccountList::cutImageFromImage(const UIImage& image,
                                                            const CGRect& range) {
    if (range.size.width <= 0 || range.size.height <= 0) return nullptr;
    UIGraphicsImageContext c(range.size, false, UIScreen::mainScreen().scale());
    c.context().drawImage(
        image, CGRect(-range.origin.x, -range.origin.y, image.size().width, image.size().height));
    return c.image();
}

std::shared_ptr<UIImage> TDXVAccountList::imageAddAlphaGradientEffect(const UIImage& image,
                                                                      bool down) {
    CGSize s = image.size();
    if (s.width <= 0 || s.height <= 0) return nullptr;
    UIGraphicsImageContext c(s, false, UIScreen::mainScreen().scale());
    auto g = CGGradient::make(
        {UIColor::whiteColor().colorWithAlphaComponent(0), UIColor::whiteColor()}, {0.0, 0.7});
    CGPoint bottom{s.width / 2, s.height}, top{s.width / 2, 0};
    c.context().drawLinearGradient(g, down ? top : bottom, down ? bottom : top);
    c.context().drawImage(image, CGRect(0, 0, s.width, s.height), CGBlendMode::SourceIn, 1);
    return c.image();
}

void TDXVAccountList::reloadTableView() {
    tableView_->reloadData();
    layoutHeaderAndFooter();
}

void TDXVAccountList::layoutHeaderAndFooter() {
    double w = tdxw::screenWidth();
    double n = static_cast<double>(accounts_.size());
    double spacer = std::max((bounds().size.height - TDXVAccountListCell::kHeight * n) / 2, kStrip);
    for (bool header : {true, false}) {
        auto v = std::make_shared<UIView>(CGRect(0, 0, w, spacer));
        v->setBackgroundColor(UIColor::clearColor());
        if (header)
            tableView_->setTableHeaderView(v);
        else
            tableView_->setTableFooterView(v);
    }
}

void TDXVAccountList::willMoveToSuperview(UIView* newSuperview) {
    UIView::willMoveToSuperview(newSuperview);
    if (newSuperview) didAppearWithAnimation();
}

std::vector<TDXVAccountListCell*> TDXVAccountList::visibleCells() const {
    std::vector<TDXVAccountListCell*> out;
    for (auto& c : tableView_->visibleCells())
        if (auto* cell = dynamic_cast<TDXVAccountListCell*>(c.get())) out.push_back(cell);
    return out;
}

void TDXVAccountList::didAppearWithAnimation() {
    tableView_->layoutIfNeeded();
    auto cells = visibleCells();
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->startAnimationDelay(0.1 + 0.05 * static_cast<double>(i));
    std::weak_ptr<UIView> bg = imgVBlurBg_, top = imgVHeader_, bottom = imgVFooter_;
    UIView::animate(kFade, [bg, top, bottom] {
        for (auto& v : {bg, top, bottom})
            if (auto s = v.lock()) s->setAlpha(1);
    });
}

void TDXVAccountList::didDisAppearWithAniamtion() {
    if (closing_) return;
    closing_ = true;
    for (auto* cell : visibleCells()) cell->stopAnimation(kFade);
    std::weak_ptr<UIView> bg = imgVBlurBg_, top = imgVHeader_, bottom = imgVFooter_;
    std::weak_ptr<TDXVAccountList> weak =
        std::static_pointer_cast<TDXVAccountList>(shared_from_this());
    UIView::animate(
        kExit,
        [bg, top, bottom] {
            for (auto& v : {bg, top, bottom})
                if (auto s = v.lock()) s->setAlpha(0);
        },
        [weak](bool) {
            auto me = weak.lock();
            if (!me) return;
            if (auto d = me->delegate.lock()) d->accountListDidDisappear();
        });
}

int64_t TDXVAccountList::numberOfRows(UITableView&, int64_t) {
    return static_cast<int64_t>(accounts_.size());
}

std::shared_ptr<UITableViewCell> TDXVAccountList::cellForRow(UITableView& tv, NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVAccountListCell>(kReuseId);
    if (!cell) cell = TDXVAccountListCell::cellWithReuseIdentifier(kReuseId);
    cell->delegate = std::static_pointer_cast<TDXVAccountList>(shared_from_this());
    cell->setupData(ip.row >= 0 && ip.row < static_cast<int64_t>(accounts_.size())
                        ? accounts_[static_cast<size_t>(ip.row)]
                        : nullptr);
    return cell;
}

void TDXVAccountList::cellClickedToSeleteAccount(TDXVAccountListCell& cell) {
    if (closing_ || !tableView_->isUserInteractionEnabled()) return;
    if (auto d = delegate.lock()) {
        d->accountListDidSelectAccount(cell.modeAccount(), cell.getIconFrame());
        didDisAppearWithAniamtion();
    }
}

void TDXVAccountList::cellBtnClickedToDeleteAccount(TDXVAccountListCell& cell) {
    auto account = cell.modeAccount();
    // Without a name the engine would remove every saved login.
    if (!account || account->strAccount.empty() || !tableView_->isUserInteractionEnabled()) return;
    tableView_->setUserInteractionEnabled(false);
    auto self = std::static_pointer_cast<TDXVAccountList>(shared_from_this());
    std::weak_ptr<TDXVAccountListCell> weakCell =
        std::static_pointer_cast<TDXVAccountListCell>(cell.shared_from_this());
    TDXLAPILogin::accountDeleteWith(
        account->strAccount,
        [self, weakCell, account] {
            if (auto d = self->delegate.lock()) d->accountListDidDeleteAccount(account);
            auto finish = [self, account] {
                auto it = std::find(self->accounts_.begin(), self->accounts_.end(), account);
                if (it != self->accounts_.end()) self->accounts_.erase(it);
                if (self->accounts_.empty()) {
                    self->didDisAppearWithAniamtion();
                    return;
                }
                // The rest close up: the list is laid out again around the remaining rows.
                self->reloadTableView();
                for (auto* c : self->visibleCells()) c->resetFrameStatus();
                self->tableView_->setUserInteractionEnabled(true);
            };
            if (auto c = weakCell.lock())
                c->deleteAnimation(kSlide, finish);
            else
                finish();
        },
        [self](const std::string&) {
            self->tableView_->setUserInteractionEnabled(true);
            TDXHUD::showWithText(std::string("删除数据失败"));
        });
}
