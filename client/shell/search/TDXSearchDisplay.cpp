#include "client/shell/search/TDXSearchDisplay.h"

#include <cstdio>

#include "client/core/TDXData.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/dispatch/queue.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

using Delegate = TDXSearchDisplayDelegate;

namespace {

void testBuildNotice(const char* text) {
    if (tdxw::theme().runingMode() == 0) TDXHUD::showWithText(std::string(text));
}

}  // namespace

const std::vector<std::string>& TDXSearchDisplay::defaultKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (char c = 'A'; c <= 'Z'; ++c) k.emplace_back(1, c);
        k.emplace_back("#");
        return k;
    }();
    return keys;
}

std::shared_ptr<TDXSearchDisplay> TDXSearchDisplay::initWithSearchBar(
    const std::shared_ptr<pf::UISearchBar>& bar, const std::shared_ptr<TDXViewController>& vc) {
    auto d = std::make_shared<TDXSearchDisplay>(bar, vc);
    bar->delegate = std::static_pointer_cast<pf::UISearchBarDelegate>(d);
    d->table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(d);
    d->table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(d));
    d->table_->emptyDataSetSource = std::static_pointer_cast<pf::EmptyDataSetSource>(d);
    d->table_->emptyDataSetDelegate = std::static_pointer_cast<pf::EmptyDataSetDelegate>(d);
    vc->view()->addSubview(d);
    return d;
}

TDXSearchDisplay::TDXSearchDisplay(const std::shared_ptr<pf::UISearchBar>& bar,
                                   const std::shared_ptr<TDXViewController>& vc)
    : bar_(bar), vc_(vc) {
    auto& t = tdxw::theme();
    pf::CGRect b = vc->view()->bounds();
    setFrame({b.origin.x, b.origin.y + kTopBand, b.size.width, b.size.height - kTopBand});
    setBackgroundColor(pf::UIColor::clearColor());
    pf::UIView::setHidden(true);
    setUserInteractionEnabled(false);
    bar->setPlaceholder(tdxw::localized("actSearch"));
    bar->barTintColor = t.color_Bg_Search();

    table_ = std::make_shared<pf::UITableView>(bounds(), pf::UITableViewStyle::Plain);
    table_->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                                pf::UIViewAutoresizingFlexibleHeight);
    table_->delaysContentTouches = false;
    table_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table_->setBackgroundColor(pf::UIColor::clearColor());
    addSubview(table_);
    layer().addSublayer(lineWithFrame({0, 0, tdxw::screenWidth(), t.height_Separate()}));
}

// ---- showing and hiding ----

void TDXSearchDisplay::setHidden(bool hidden) {
    if (hidden == !shown_) return;
    hidden ? hide() : show();
}

pf::UIScrollView* TDXSearchDisplay::listAbove() const {
    for (pf::UIView* v = bar_->superview(); v; v = v->superview())
        if (auto* sv = dynamic_cast<pf::UIScrollView*>(v)) return sv;
    return nullptr;
}

bool TDXSearchDisplay::screenIsRoot() const {
    auto* nav = vc_->navigationController();
    return nav && !nav->viewControllers().empty() &&
           nav->viewControllers().front().get() == vc_.get();
}

void TDXSearchDisplay::setTabBarHidden(bool hidden) {
    if (!screenIsRoot()) return;
    if (auto* tabs = vc_->tabBarController()) tabs->tabBar().setHidden(hidden);
}

std::shared_ptr<pf::UIImage> TDXSearchDisplay::blurredSnapshot() const {
    pf::CGRect screen = tdxw::screenBounds();
    pf::UIGraphicsImageContext ctx(screen.size, true);
    pf::UIApplication::sharedApplication().render(ctx.context());
    auto shot = ctx.image();
    if (!shot) return nullptr;
    auto cropped = shot->croppedToRect({0, kTopBand, shot->size().width, frame().size.height});
    auto blurred = cropped ? cropped->boxBlurred(40, 3) : nullptr;
    if (!blurred) return nullptr;
    // The blur fades out at the edges; over the screen's own background the list below stays
    // hidden.
    pf::UIGraphicsImageContext out(blurred->size(), true);
    pf::CGRect all(0, 0, blurred->size().width, blurred->size().height);
    out.context().setFillColor(tdxw::theme().color_Bg_VC());
    out.context().fillRect(all);
    blurred->drawInRect(out.context(), all);
    return out.image();
}

void TDXSearchDisplay::show() {
    auto& t = tdxw::theme();
    bar_->setShowsCancelButton(true, true);
    if (cancel_) {
        // The bar's own button gave its place to ours.
        if (auto* own = bar_->cancelButton()) own->setHidden(true);
        cancel_->setHidden(false);
    }
    vc_->setIsPopGuestureEnable(false);
    auto d = delegate.lock();
    if (d) d->displayWillShow(*this, *bar_);
    if (auto* list = listAbove()) {
        list->stopScrolling();
        list->scrollEnabled = false;
    }
    setTabBarHidden(true);
    bar_->barTintColor = t.color_Bg_VC();
    if (d && (d->searchForms() & Delegate::kSearchShortLook))
        d->searchTextDidChangeShortLook(*bar_, std::nullopt, std::nullopt);
    else if (d && (d->searchForms() & Delegate::kSearchPlain))
        d->searchTextDidChange(*bar_, std::nullopt);
    reloadResults();
    table_->setHidden(true);
    setAlpha(0);
    selCount_ = 0;
    updateRightItem();
    closing(true);
    std::weak_ptr<TDXSearchDisplay> weak = sharedAs<TDXSearchDisplay>();
    pf::UIView::animate(0.2, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->setImage(self->blurredSnapshot());
        self->setAlpha(1);
        self->table_->setHidden(false);
    });
}

void TDXSearchDisplay::hide() {
    bar_->setShowsCancelButton(false, true);
    if (cancel_) cancel_->setHidden(true);
    vc_->setIsPopGuestureEnable(true);
    if (auto d = delegate.lock()) d->displayWillHide(*this, *bar_);
    if (auto* f = bar_->searchField()) f->resignFirstResponder();
    bar_->setText(std::string());
    vc_->showEmptyView = false;
    setIsSearching(false);
    searchTextDidChange(bar_.get(), std::nullopt);
    setImage(nullptr);
    if (auto* list = listAbove()) list->scrollEnabled = true;
    setTabBarHidden(false);
    bar_->barTintColor = tdxw::theme().color_Bg_Search();
    closing(false);
}

void TDXSearchDisplay::closing(bool shown) {
    shown_ = shown;
    if (auto* nav = vc_->navigationController()) nav->setNavigationBarHidden(shown, true);
    setUserInteractionEnabled(shown);
    pf::UIView::setHidden(!shown);
}

void TDXSearchDisplay::cleanSelf() {
    delegate.reset();
    removeFromSuperview();
    bar_->delegate.reset();
    table_->dataSource.reset();
    table_->setDelegate(nullptr);
    table_->removeFromSuperview();
    cancel_.reset();
}

// ---- searching ----

TDXSearchDisplayDelegate::Completion TDXSearchDisplay::completionFor(uint64_t sequence) {
    std::weak_ptr<TDXSearchDisplay> weak = sharedAs<TDXSearchDisplay>();
    return [weak, sequence](bool found, const std::string& message) {
        pf::mainQueue()->async([weak, sequence, found, message] {
            if (auto self = weak.lock()) self->finishSearch(sequence, found, message);
        });
    };
}

void TDXSearchDisplay::finishSearch(uint64_t sequence, bool found, const std::string& message) {
    // A late answer to an older query must not undo the newer one.
    if (!searching_ || sequence != sequence_) return;
    setIsSearching(false);
    if (found)
        reloadResults();
    else
        TDXHUD::showWithText(isNilOrEmpty(message) ? std::string("未查询到结果") : message);
}

void TDXSearchDisplay::searchTextDidChange(pf::UISearchBar* bar,
                                           const std::optional<std::string>& text) {
    auto d = delegate.lock();
    if (bar && !d) {
        testBuildNotice("还没有实现查询栏目委托");
        return;
    }
    unsigned forms = d ? d->searchForms() : 0;
    const uint64_t sequence = ++sequence_;
    if (shortLook_) {
        std::optional<std::string> key;
        if (shortIndex_ >= 0 && size_t(shortIndex_) < keys_.size() &&
            size_t(shortIndex_) + 1 != keys_.size())
            key = keys_[size_t(shortIndex_)];
        if (forms & Delegate::kSearchShortLookBlock) {
            setIsSearching(key.has_value() || !isNilOrEmpty(text));
            d->searchTextDidChangeShortLook(*bar_, text, key, completionFor(sequence));
        } else if (forms & Delegate::kSearchShortLook) {
            d->searchTextDidChangeShortLook(*bar_, text, key);
            reloadResults();
        } else {
            testBuildNotice("没有实现有字母查询的委托");
        }
        return;
    }
    if (forms & Delegate::kSearchBlock) {
        setIsSearching(!isNilOrEmpty(text));
        d->searchTextDidChange(*bar_, text, completionFor(sequence));
    } else if (forms & Delegate::kSearchPlain) {
        d->searchTextDidChange(*bar_, text);
        reloadResults();
    } else {
        testBuildNotice("没有实现查询的委托");
    }
}

void TDXSearchDisplay::setIsSearching(bool on) {
    searching_ = on;
    if (on) {
        auto* field = bar_->searchField();
        if (!activity_ && field) {
            activity_ = std::make_shared<pf::UIActivityIndicatorView>(
                pf::UIActivityIndicatorViewStyle::Gray);
            pf::CGSize fs = field->bounds().size;
            activity_->setFrame({fs.width - 49, (fs.height - 22) / 2, 22, 22});
            field->addSubview(activity_);
        }
        if (activity_) {
            activity_->setHidden(false);
            activity_->startAnimating();
        }
    } else if (activity_) {
        activity_->stopAnimating();
        activity_->setHidden(true);
    }
}

// ---- key grid ----

void TDXSearchDisplay::setIsShortLook(bool on) {
    shortLook_ = on;
    if (on) table_->setTableHeaderView(tableViewHeader());
}

std::shared_ptr<pf::UIView> TDXSearchDisplay::tableViewHeader() {
    auto& t = tdxw::theme();
    auto view = std::make_shared<pf::UIView>();
    view->setBackgroundColor(t.color_Bg_VC());
    std::vector<std::string> keys = defaultKeys();
    if (auto d = delegate.lock())
        if (auto own = d->displayWithShortLookKey()) keys = *own;
    if (!keys.empty()) keys_ = keys;
    const double width = tdxw::screenWidth();
    const size_t perRow = std::max<size_t>(1, static_cast<size_t>(width / 45));
    const size_t rows = (keys.size() + perRow - 1) / perRow;
    double x = 0, y = 5;
    std::weak_ptr<TDXSearchDisplay> weak = sharedAs<TDXSearchDisplay>();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i % perRow == 0) {
            x = (width - static_cast<double>(perRow) * 45) / 2;
            if (i) y += 30;
        }
        auto key = std::make_shared<pf::UIButton>(pf::CGRect(x + 2.5, y + 2.5, 40, 25));
        customStyleWithColor(*key, t.color_ffffff(), 3, 0.5, t.color_666666());
        key->setBackgroundImage(TDXImageDraw::imageWithColor(t.color_Btn_Blue(), {0, 0, 1, 1}),
                                pf::UIControlStateSelected);
        key->setTitle(keys[i], pf::UIControlStateNormal);
        key->setTitleColor(t.color_666666(), pf::UIControlStateNormal);
        key->setTitleColor(t.color_ffffff(), pf::UIControlStateSelected);
        key->setTitleFont(t.font_10());
        key->setTag(kKeyTagBase + static_cast<int64_t>(i));
        key->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            if (auto self = weak.lock()) self->btnClicked(c);
        });
        view->addSubview(key);
        x += 45;
    }
    view->setFrame({0, 0, width, static_cast<double>(rows) * 30 + 10});
    return view;
}

void TDXSearchDisplay::btnClicked(pf::UIControl& key) {
    if (auto header = table_->tableHeaderView())
        if (auto* old =
                dynamic_cast<pf::UIControl*>(header->viewWithTag(shortIndex_ + kKeyTagBase)))
            old->setSelected(false);
    shortIndex_ = key.tag() - kKeyTagBase;
    key.setSelected(!key.isSelected());
    searchTextDidChange(bar_.get(), bar_->text());
}

// ---- the bar ----

bool TDXSearchDisplay::searchBarShouldBeginEditing(pf::UISearchBar&) {
    setHidden(false);
    return true;
}

void TDXSearchDisplay::searchBarTextDidBeginEditing(pf::UISearchBar&) {
    setIsShortLook(shortLook_);
    if (cancel_) return;
    auto& t = tdxw::theme();
    if (auto* f = bar_->searchField()) {
        f->setFont(t.font_AlertInput());
        f->setTextColor(t.color_999999());
        field_ = std::static_pointer_cast<pf::UITextField>(f->sharedView());
        frameTF_ = f->frame();
    }
    auto* own = bar_->cancelButton();
    if (!own) return;
    own->setTitle(std::string(), pf::UIControlStateNormal);
    own->setHidden(true);
    frameCancel_ = own->frame();
    frameCancel_.origin.y += 2;
    cancel_ = std::make_shared<pf::UIButton>(frameCancel_);
    cancel_->setTitleFont(t.font_NavItem());
    cancel_->setTitleColor(t.color_16a8ef(), pf::UIControlStateNormal);
    cancel_->addTarget(sharedAs<TDXSearchDisplay>(), &TDXSearchDisplay::cancelSearch,
                       pf::UIControlEventTouchUpInside);
    bar_->addSubview(cancel_);
    updateRightItem();
}

void TDXSearchDisplay::searchBarTextDidEndEditing(pf::UISearchBar&) {
    table_->setTableHeaderView(nullptr);
}

void TDXSearchDisplay::textDidChange(pf::UISearchBar& sb, const std::string& text) {
    searchTextDidChange(&sb, text);
}

void TDXSearchDisplay::searchButtonClicked(pf::UISearchBar& sb) {
    sb.endEditing(true);
}

void TDXSearchDisplay::updateRightItem() {
    auto d = delegate.lock();
    const std::string cancelText = tdxw::localized("actCancel");
    std::optional<std::vector<std::shared_ptr<TDXData>>> records;
    if (d) records = d->displayDataSource(*table_);
    if (!records) {
        if (cancel_) cancel_->setTitle(cancelText, pf::UIControlStateNormal);
        return;
    }
    uint32_t n = 0;
    if (!records->empty() && records->front())
        for (auto& r : *records) n += r && r->isSelected;
    if (!cancel_) return;
    if (n == selCount_ && (n > 0 || cancel_->titleForState(pf::UIControlStateNormal) == cancelText))
        return;
    selCount_ = n;
    std::string title = cancelText;
    if (n > 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "(%u)", n);
        title = tdxw::localized("actConfirm") + buf;
    }
    cancel_->setTitle(title, pf::UIControlStateNormal);
    double w = n == 0 ? 0 : n < 10 ? 20 : n < 100 ? 30 : 40;
    if (auto f = field_.lock())
        f->setFrame(
            {frameTF_.origin.x, frameTF_.origin.y, frameTF_.size.width - w, frameTF_.size.height});
    cancel_->setFrame({frameCancel_.origin.x - w, frameCancel_.origin.y,
                       frameCancel_.size.width + w, frameCancel_.size.height});
}

// ---- results table ----

void TDXSearchDisplay::reloadResults() {
    table_->reloadData();
}

pf::UIView* TDXSearchDisplay::emptyView() const {
    return table_->emptyDataSetView();
}

std::shared_ptr<pf::NSAttributedString> TDXSearchDisplay::titleForEmptyDataSet(pf::UIScrollView&) {
    auto& t = tdxw::theme();
    auto d = delegate.lock();
    std::optional<std::string> text = d ? d->emptyTitle() : std::nullopt;
    pf::TextAttributes a;
    a.font = fontWithSize_M(t.fontSize_15());
    a.foregroundColor = t.color_666666();
    return std::make_shared<pf::NSAttributedString>(text ? *text : "没有数据", a);
}

std::shared_ptr<pf::NSAttributedString> TDXSearchDisplay::descriptionForEmptyDataSet(
    pf::UIScrollView&) {
    auto& t = tdxw::theme();
    auto d = delegate.lock();
    std::optional<std::string> text = d ? d->emptyDescription() : std::nullopt;
    if (!text) return nullptr;
    pf::TextAttributes a;
    a.font = t.font_13();
    a.foregroundColor = t.color_999999();
    return std::make_shared<pf::NSAttributedString>(*text, a);
}

std::shared_ptr<pf::UIImage> TDXSearchDisplay::imageForEmptyDataSet(pf::UIScrollView&) {
    auto d = delegate.lock();
    std::optional<std::string> name = d ? d->emptyImageName() : std::nullopt;
    return imageWithFileName(name ? *name : "ic_error_no_data");
}

std::shared_ptr<pf::UIView> TDXSearchDisplay::customViewForEmptyDataSet(pf::UIScrollView&) {
    auto d = delegate.lock();
    return d ? d->emptyCustomView() : nullptr;
}

void TDXSearchDisplay::emptyViewTapped() {
    if (auto d = delegate.lock()) d->emptyDidTapView();
    setHidden(true);
}

void TDXSearchDisplay::emptyButtonTapped() {
    if (auto d = delegate.lock()) d->emptyDidTapButton();
}

int64_t TDXSearchDisplay::numberOfSections(pf::UITableView& tv) {
    auto d = delegate.lock();
    auto n = d ? d->numberOfSections(tv) : std::nullopt;
    return n ? *n : 1;
}

int64_t TDXSearchDisplay::numberOfRows(pf::UITableView& tv, int64_t section) {
    auto d = delegate.lock();
    auto n = d ? d->numberOfRows(tv, section) : std::nullopt;
    return n ? *n : 0;
}

std::shared_ptr<pf::UITableViewCell> TDXSearchDisplay::cellForRow(pf::UITableView& tv,
                                                                  pf::NSIndexPath ip) {
    updateRightItem();
    if (auto d = delegate.lock())
        if (auto cell = d->cellForRow(tv, ip)) return cell;
    return TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
        pf::UITableViewCellStyle::Default, "emptyTbvResue");
}

pf::CGFloat TDXSearchDisplay::heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    auto d = delegate.lock();
    auto h = d ? d->heightForRow(tv, ip) : std::nullopt;
    return h ? *h : TDXTableViewCellOne::getCellHeight();
}

pf::CGFloat TDXSearchDisplay::heightForHeader(pf::UITableView& tv, int64_t section) {
    auto d = delegate.lock();
    auto h = d ? d->heightForHeader(tv, section) : std::nullopt;
    return h ? *h : 0;
}

pf::CGFloat TDXSearchDisplay::heightForFooter(pf::UITableView& tv, int64_t section) {
    auto d = delegate.lock();
    auto h = d ? d->heightForFooter(tv, section) : std::nullopt;
    return h ? *h : 0;
}

std::shared_ptr<pf::UIView> TDXSearchDisplay::viewForHeader(pf::UITableView& tv, int64_t section) {
    auto d = delegate.lock();
    return d ? d->viewForHeader(tv, section) : nullptr;
}

std::shared_ptr<pf::UIView> TDXSearchDisplay::viewForFooter(pf::UITableView& tv, int64_t section) {
    auto d = delegate.lock();
    return d ? d->viewForFooter(tv, section) : nullptr;
}

void TDXSearchDisplay::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    if (auto d = delegate.lock()) d->didSelectRow(tv, ip);
    if (!isHideWhenCellSelected) return;
    pf::UIApplication::sharedApplication().setStatusBarHidden(false);
    if (auto* nav = vc_->navigationController()) nav->setNavigationBarHidden(false, false);
    setHidden(true);
}

void TDXSearchDisplay::didDeselectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    if (auto d = delegate.lock()) d->didDeselectRow(tv, ip);
}

void TDXSearchDisplay::scrollViewDidScroll(pf::UIScrollView&) {
    bar_->endEditing(true);
}

void TDXSearchDisplay::scrollViewDidEndDragging(pf::UIScrollView& sv, bool) {
    if (sv.contentOffset().y < -100) setHidden(true);
}
