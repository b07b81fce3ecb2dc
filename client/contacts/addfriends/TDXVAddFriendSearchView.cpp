#include "client/contacts/addfriends/TDXVAddFriendSearchView.h"

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

namespace {

using pf::CGPoint;
using pf::CGRect;
using pf::CGSize;

constexpr double kBarHeight = 44;

}  // namespace

std::shared_ptr<TDXVAddFriendSearchView> TDXVAddFriendSearchView::initWithFrame(
    const CGRect& frame) {
    auto v = std::make_shared<TDXVAddFriendSearchView>();
    v->setFrame(frame);
    v->build();
    return v;
}

TDXVAddFriendSearchView::~TDXVAddFriendSearchView() {
    if (tableSearch) {
        tableSearch->dataSource.reset();
        tableSearch->setDelegate(nullptr);
    }
}

void TDXVAddFriendSearchView::build() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double x = frame().origin.x, w = frame().size.width, h = frame().size.height;
    const auto screen = TDXBundle::mainScreenBounds();
    setBackgroundColor(pf::UIColor::colorWithWhite(0, 0.5));
    std::weak_ptr<TDXVAddFriendSearchView> weak = sharedAs<TDXVAddFriendSearchView>();
    addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto self = weak.lock()) self->hideSearchView();
    });

    auto panel = std::make_shared<pf::UIView>(CGRect{CGPoint{x, 0}, CGSize{w, h}});
    panel->setBackgroundColor(theme.color_Bg_VC());
    panel->setHidden(true);
    addSubview(panel);
    viewbg = panel;

    auto bar = std::make_shared<pf::UISearchBar>(CGRect{CGPoint{x, 0}, CGSize{w, kBarHeight}});
    bar->setShowsCancelButton(true);
    bar->setPlaceholder("搜索");
    bar->barTintColor = theme.color_Bg_Search();
    bar->delegate = weak;
    addSubview(bar);
    searchBar = bar;

    tableSearch = std::make_shared<pf::UITableView>(
        CGRect{CGPoint{0, kBarHeight}, CGSize{screen.width, screen.height - 64}},
        pf::UITableViewStyle::Plain);
    tableSearch->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    panel->addSubview(tableSearch);
    auto pan = std::make_shared<pf::UIPanGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->endEdit();
    });
    tableSearch->addGestureRecognizer(pan);
}

void TDXVAddFriendSearchView::didMoveToWindow() {
    pf::UIControl::didMoveToWindow();
    auto bar = searchBar.lock();
    if (!window() || !bar || !bar->searchField() || bar->searchField()->isFirstResponder()) return;
    if (searchBarShouldBeginEditing(*bar)) bar->searchField()->becomeFirstResponder();
}

void TDXVAddFriendSearchView::setType(int8_t t) {
    type_ = t;
    if (t != 1) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    auto panel = viewbg.lock();
    if (!panel) return;
    const bool large = TDXBundle::mainScreenScale() > 2;
    const double rowH = large ? 46 : 43, b = large ? 25 : 22;
    const double screenW = TDXBundle::mainScreenBounds().width;
    auto row = std::make_shared<pf::UIView>(CGRect{CGPoint{0, kBarHeight}, CGSize{screenW, rowH}});
    row->setBackgroundColor(pf::UIColor::whiteColor());
    panel->addSubview(row);
    panel->bringSubviewToFront(tableSearch.get());

    auto btn = std::make_shared<pf::UIButton>();
    btn->setFrame(CGRect{CGPoint{12, (rowH - b) / 2}, CGSize{b, b}});
    btn->setImage(imageWithFileName("ic_navi_search"), pf::UIControlStateNormal);
    customStyle(*btn, "#16a8ef", b / 2);
    std::weak_ptr<TDXVAddFriendSearchView> weak = sharedAs<TDXVAddFriendSearchView>();
    btn->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto self = weak.lock()) self->clickSearchBtn();
    });
    row->addSubview(btn);

    const double labX = large ? 49 : 46;
    auto lab = std::make_shared<pf::UILabel>(CGRect{CGPoint{labX, 0}, CGSize{60, rowH}});
    lab->setFont(theme.font_Title());
    lab->setTextColor(theme.color_Title());
    lab->setText("搜索：");
    row->addSubview(lab);
    auto result =
        std::make_shared<pf::UILabel>(CGRect{CGPoint{labX + 45, 0}, CGSize{screenW - 60, rowH}});
    result->setFont(theme.font_Title());
    result->setTextColor(theme.color_16a8ef());
    row->addSubview(result);
    labResult = result;

    auto header = std::make_shared<pf::UILabel>(CGRect{CGPoint{0, 0}, CGSize{screenW, 27}});
    header->setText(" 通讯录好友");
    header->setBackgroundColor(theme.color_Bg_VC());
    header->setTextColor(theme.color_Content());
    header->setFont(theme.font_Content());
    tableSearch->setTableHeaderView(header);
    tableSearch->setHidden(true);
}

bool TDXVAddFriendSearchView::searchBarShouldBeginEditing(pf::UISearchBar&) {
    if (auto vc = VC.lock())
        if (auto* nav = vc->navigationController()) nav->setNavigationBarHidden(true, true);
    if (auto d = delegate.lock()) d->SearchViewShouldBeginShow(*this);
    return true;
}

void TDXVAddFriendSearchView::textDidChange(pf::UISearchBar&, const std::string& text) {
    if (auto panel = viewbg.lock()) panel->setHidden(text.empty());
    if (auto lab = labResult.lock()) lab->setText(text);
    if (auto d = delegate.lock()) d->searchViewTextDidChange(*this, text);
}

void TDXVAddFriendSearchView::searchButtonClicked(pf::UISearchBar& sb) {
    if (auto* field = sb.searchField()) field->resignFirstResponder();
    if (auto d = delegate.lock()) d->searchViewSearchResultText(*this, sb.text());
}

void TDXVAddFriendSearchView::cancelButtonClicked(pf::UISearchBar&) {
    hideSearchView();
}

void TDXVAddFriendSearchView::clickSearchBtn() {
    auto bar = searchBar.lock();
    if (auto d = delegate.lock()) d->searchViewSearchResultText(*this, bar ? bar->text() : "");
}

void TDXVAddFriendSearchView::endEdit() {
    if (auto bar = searchBar.lock())
        if (auto* field = bar->searchField()) field->resignFirstResponder();
}

void TDXVAddFriendSearchView::hideSearchView() {
    // Keeps this view alive until the close is done.
    auto self = sharedAs<TDXVAddFriendSearchView>();
    if (auto d = delegate.lock()) d->SearchViewShouldEndClose(*this);
    endEdit();
    removeFromSuperview();
    if (auto vc = VC.lock())
        if (auto* nav = vc->navigationController()) nav->setNavigationBarHidden(false, true);
}
