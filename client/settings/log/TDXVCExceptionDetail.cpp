#include "client/settings/log/TDXVCExceptionDetail.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDate.h"
#include "client/settings/log/TDXVTextView.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/context.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr int32_t kDetailMenuTopRight = 2;
constexpr int8_t kDetailDateFormat = 3;
// Top of the content under the status and navigation bars.
constexpr double kTop = 64;
constexpr double kSwitchSeconds = 0.2;
constexpr double kSettleSeconds = 0.25;

}  // namespace

// ---- the round button ----

cutomBtn::cutomBtn(const pf::CGRect& frame, int32_t rowType)
    : pf::UIButton(frame), rowType_(rowType) {}

void cutomBtn::setRowType(int32_t t) {
    rowType_ = t;
    setNeedsDisplay();
}

void cutomBtn::drawRect(pf::CGContext& ctx, const pf::CGRect&) {
    const pf::CGRect rect = bounds();
    const double w = rect.size.width, h = rect.size.height;
    ctx.setFillColor(pf::UIColor::colorWithWhite(0.1, 0.5));
    ctx.fillEllipseInRect(rect);
    const double a = rowType_ == 0 ? 0.75 * h : 0.25 * h;
    const double b = rowType_ == 0 ? 0.25 * h : 0.75 * h;
    ctx.setFillColor(pf::UIColor::whiteColor());
    ctx.setStrokeColor(pf::UIColor::whiteColor());
    ctx.moveToPoint({rect.origin.x + w / 4, rect.origin.y + a});
    ctx.addLineToPoint({rect.origin.x + 3 * w / 4, rect.origin.y + a});
    ctx.addLineToPoint({rect.origin.x + w / 2, rect.origin.y + b});
    ctx.closePath();
    ctx.drawPath(pf::CGPathDrawingMode::FillStroke);
}

// ---- the screen ----

void TDXVCExceptionDetail::viewDidLoad() {
    TDXViewController::viewDidLoad();
    std::weak_ptr<TDXVCExceptionDetail> weak =
        std::static_pointer_cast<TDXVCExceptionDetail>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->navRightBtnClick();
        },
        std::nullopt, std::string("ic_navi_more"));
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("日志详情"));
    if (logFolders.empty()) logFolders = TDXLogFiles::folders();
    setup();
    refresh();
}

void TDXVCExceptionDetail::setup() {
    const auto screen = TDXBundle::mainScreenBounds();
    const double W = screen.width, H = screen.height;
    const double X = view()->frame().origin.x, VW = view()->frame().size.width;
    std::weak_ptr<TDXVCExceptionDetail> weak =
        std::static_pointer_cast<TDXVCExceptionDetail>(sharedController());

    auto bar = std::make_shared<pf::UISearchBar>(pf::CGRect{{0, kTop}, {W, 44}});
    bar->setHidden(true);
    bar->setPlaceholder(tdxw::localized("actSearch"));
    bar->setShowsCancelButton(true);
    bar->delegate = std::static_pointer_cast<pf::UISearchBarDelegate>(
        std::static_pointer_cast<TDXVCExceptionDetail>(sharedController()));
    view()->addSubview(bar);
    searchBar_ = bar;

    orginTopRect = {{X, kTop}, {VW, 90}};
    auto top = std::make_shared<pf::UIView>(orginTopRect);
    top->setBackgroundColor(pf::UIColor::clearColor());
    char size[64];
    std::snprintf(size, sizeof size, "  文件大小：%.2fK", static_cast<double>(dic.size) / 1024.0);
    const std::string lines[] = {
        "  文件名称：" + name,
        "  更新时间：" + TDXDate::date2String(dic.modificationDate, kDetailDateFormat).value_or(""),
        size};
    for (int i = 0; i < 3; ++i) {
        auto l = std::make_shared<pf::UILabel>(pf::CGRect{{X, 30.0 * i}, {VW, 30}});
        l->setFont(pf::UIFont::systemFontOfSize(15));
        l->setBackgroundColor(pf::UIColor::clearColor());
        l->setText(lines[i]);
        top->addSubview(l);
    }
    view()->addSubview(top);
    viewTop_ = top;

    orginTextRect = {{X, kTop + 100}, {VW, H - (kTop + 100)}};
    auto tv = std::make_shared<TDXVTextView>(orginTextRect);
    tv->editable = false;
    tv->scrollEnabled = true;
    tv->setAutoresizesSubviews(true);
    tv->setFont(pf::UIFont::systemFontOfSize(11));
    tv->setText(content.value_or(""));
    view()->addSubview(tv);
    textView_ = tv;

    auto panel = std::make_shared<pf::UIView>(pf::CGRect{{W - 50, H / 2 - 75}, {50, 150}});
    panel->setBackgroundColor(pf::UIColor::clearColor());
    panel->setHidden(true);
    for (auto [y, type, tag] : {std::tuple{0.0, 0, kTagPrevious}, std::tuple{90.0, 1, kTagNext}}) {
        auto b = std::make_shared<cutomBtn>(pf::CGRect{{5, y}, {40, 40}}, type);
        b->setTag(tag);
        b->layer().cornerRadius = 20;
        b->layer().masksToBounds = true;
        b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->turn(&c);
        });
        panel->addSubview(b);
    }
    panel->addGestureRecognizer(
        std::make_shared<pf::UIPanGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            auto s = weak.lock();
            if (s && !s->hadCleaned()) s->panViewTurn(static_cast<pf::UIPanGestureRecognizer&>(g));
        }));
    view()->addSubview(panel);
    viewTurn_ = panel;

    auto tap = std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->hideBord();
    });
    tap->cancelsTouchesInView = false;
    view()->addGestureRecognizer(tap);
}

void TDXVCExceptionDetail::refresh() {
    hideBord();
    TDXNavigationItem::setLoading(navigationItem(), true);
    content = TDXLogFiles::readText(fileName, logFolders);
    TDXNavigationItem::setLoading(navigationItem(), false);
    if (auto tv = textView_.lock()) tv->setText(content.value_or(""));
}

void TDXVCExceptionDetail::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
    content.reset();
    dic = {};
    if (auto tv = textView_.lock()) {
        tv->resetSearch();
        tv->removeFromSuperview();
    }
    if (auto sb = searchBar_.lock()) {
        sb->delegate.reset();
        sb->removeFromSuperview();
    }
    if (auto top = viewTop_.lock()) top->removeFromSuperview();
    textView_.reset();
    searchBar_.reset();
    viewTop_.reset();
}

void TDXVCExceptionDetail::navRightBtnClick() {
    auto items = TDXMenuDropItem::itemsWithTitles(
        {"刷新", "查询", "置顶", "置底", "拷贝", "清理"},
        std::vector<std::string>{"ic_drop_refresh", "ic_drop_search", "ic_drop_order",
                                 "ic_drop_pair", "ic_drop_copy", "ic_drop_clean"});
    TDXHUD::menuDropWithItems(items, kDetailMenuTopRight,
                              std::static_pointer_cast<TDXVCExceptionDetail>(sharedController()));
}

void TDXVCExceptionDetail::menuDropDidSelectItemAtIndex(TDXMenuDrop&, int64_t row) {
    runMenu(row);
}

void TDXVCExceptionDetail::runMenu(int64_t row) {
    auto tv = textView_.lock();
    auto bar = searchBar_.lock();
    switch (row) {
        case 0:
            refresh();
            break;
        case 1:
            hideBord();
            if (bar && bar->isHidden()) {
                if (auto* f = bar->searchField()) f->becomeFirstResponder();
                adjustUIForSearch(true);
            }
            break;
        case 2:
            if (tv) tv->setContentOffset(tv->minContentOffset(), true);
            break;
        case 3:
            if (tv) tv->setContentOffset(tv->maxContentOffset(), true);
            break;
        case 4:
            if (content) {
                pf::UIPasteboard::generalPasteboard().setString(*content);
                TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("已拷贝到剪切板"));
            }
            break;
        case 5:
            // Only a file of the log folders is emptied; the header keeps what the list showed.
            if (TDXLogFiles::isLogFile(fileName, logFolders)) FileHelper::writeString("", fileName);
            refresh();
            break;
        default:
            break;
    }
}

void TDXVCExceptionDetail::adjustUIForSearch(bool search) {
    auto bar = searchBar_.lock();
    auto top = viewTop_.lock();
    auto tv = textView_.lock();
    if (!bar || !top || !tv) return;
    const auto screen = TDXBundle::mainScreenBounds();
    const pf::CGRect searchText{{0, orginTopRect.origin.y + 44}, {screen.width, screen.height}};
    const pf::CGRect readText = orginTextRect;
    if (search) {
        bar->setAlpha(0.1);
        bar->setHidden(false);
        pf::UIView::animate(
            kSwitchSeconds,
            [bar, top, tv, searchText] {
                bar->setAlpha(1);
                top->setAlpha(0.1);
                tv->setFrame(searchText);
            },
            [top](bool) { top->setHidden(true); });
    } else {
        top->setAlpha(0.1);
        top->setHidden(false);
        pf::UIView::animate(
            kSwitchSeconds,
            [bar, top, tv, readText] {
                tv->setFrame(readText);
                top->setAlpha(1);
                bar->setAlpha(0.1);
            },
            [bar](bool) { bar->setHidden(true); });
    }
}

void TDXVCExceptionDetail::removeHighlights() {
    if (auto tv = textView_.lock()) {
        tv->initializePrimaryHighlights();
        tv->initializeSecondaryHighlights();
        tv->arrAllRanges().clear();
    }
}

void TDXVCExceptionDetail::hideBord() {
    if (auto bar = searchBar_.lock())
        if (auto* f = bar->searchField(); f && f->isFirstResponder()) f->resignFirstResponder();
}

void TDXVCExceptionDetail::turn(pf::UIView* sender) {
    auto tv = textView_.lock();
    if (!tv) return;
    const auto n = static_cast<int32_t>(tv->arrAllRanges().size());
    const int64_t tag = sender ? sender->tag() : 0;
    if (tag == kTagPrevious) {
        if (index <= 0) {
            index = 0;
            return;
        }
        --index;
    } else if (tag == kTagNext) {
        if (n == 0) return;
        if (index + 1 > n - 1) {
            index = n - 1;
            return;
        }
        ++index;
    }
    turnToRange();
}

void TDXVCExceptionDetail::turnToRange() {
    auto tv = textView_.lock();
    if (!tv || tv->arrAllRanges().empty()) return;
    const auto& ranges = tv->arrAllRanges();
    const auto i = static_cast<size_t>(std::clamp<int32_t>(index, 0, ranges.size() - 1));
    tv->scrollRangeToVisible(ranges[i], true);
}

pf::CGRect TDXVCExceptionDetail::restingFrame(const pf::CGRect& panel, double screenW,
                                              double screenH) {
    pf::CGRect f = panel;
    const double centreX = f.origin.x + f.size.width / 2;
    f.origin.x = centreX < screenW / 2 ? 0 : screenW - f.size.width;
    if (f.origin.y < kTop)
        f.origin.y = kTop;
    else if (f.origin.y > screenH - f.size.height)
        f.origin.y = screenH - f.size.height;
    return f;
}

void TDXVCExceptionDetail::panViewTurn(pf::UIPanGestureRecognizer& g) {
    auto panel = viewTurn_.lock();
    if (!panel) return;
    const pf::CGPoint t = g.translationInView(view().get());
    pf::CGRect f = panel->frame();
    f.origin.x += t.x;
    f.origin.y += t.y;
    panel->setFrame(f);
    g.setTranslation({0, 0}, view().get());
    if (g.state() != pf::UIGestureRecognizerState::Ended) return;
    const auto screen = TDXBundle::mainScreenBounds();
    const pf::CGRect rest = restingFrame(f, screen.width, screen.height);
    pf::UIView::animate(kSettleSeconds, [panel, rest] { panel->setFrame(rest); });
}

// ---- search ----

void TDXVCExceptionDetail::searchBarTextDidBeginEditing(pf::UISearchBar&) {
    if (auto panel = viewTurn_.lock()) panel->setHidden(false);
}

void TDXVCExceptionDetail::textDidChange(pf::UISearchBar&, const std::string& text) {
    auto tv = textView_.lock();
    if (!tv) return;
    if (text.empty()) {
        tv->resetSearch();
        return;
    }
    tv->scrollToString(text, kSearchOptions);
    tv->getAllHighlightRanges();
    index = 0;
}

void TDXVCExceptionDetail::searchBarTextDidEndEditing(pf::UISearchBar& sb) {
    sb.setText("");
}

void TDXVCExceptionDetail::searchButtonClicked(pf::UISearchBar& sb) {
    if (auto tv = textView_.lock()) tv->scrollToString(sb.text(), kSearchOptions);
}

void TDXVCExceptionDetail::cancelButtonClicked(pf::UISearchBar& sb) {
    sb.setText("");
    if (auto tv = textView_.lock()) tv->resetSearch();
    removeHighlights();
    adjustUIForSearch(false);
    hideBord();
    if (auto panel = viewTurn_.lock()) panel->setHidden(true);
}
