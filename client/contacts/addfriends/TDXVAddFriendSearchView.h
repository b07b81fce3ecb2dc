// The full-screen search overlay of the friend-finding screens: a search bar with the keyboard
// up over a dimmed screen, and, once something is typed, a panel with the host's result list.
// It searches nothing itself: it reports the text and the search requests to its delegate and
// hides the host's navigation bar while it is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UITextField.h"

namespace pf {
class UILabel;
class UITableView;
class UIViewController;
}  // namespace pf

class TDXVAddFriendSearchView;

class TDXVAddFriendSearchViewDelegate {
public:
    virtual ~TDXVAddFriendSearchViewDelegate() = default;
    virtual void searchViewTextDidChange(TDXVAddFriendSearchView&, const std::string&) {}
    virtual void searchViewSearchResultText(TDXVAddFriendSearchView&, const std::string&) {}
    virtual void SearchViewShouldBeginShow(TDXVAddFriendSearchView&) {}
    virtual void SearchViewShouldEndClose(TDXVAddFriendSearchView&) {}
};

class TDXVAddFriendSearchView : public pf::UIControl, public pf::UISearchBarDelegate {
public:
    // Builds the view; call once it is held by a shared pointer.
    static std::shared_ptr<TDXVAddFriendSearchView> initWithFrame(const pf::CGRect& frame);
    ~TDXVAddFriendSearchView() override;

    // 1 adds the "搜索：" row that repeats the text and offers a search button.
    void setType(int8_t type);
    int8_t type() const { return type_; }
    void hideSearchView();
    // The keyboard comes up once the view is on screen.
    void didMoveToWindow() override;
    void clickSearchBtn();
    void endEdit();

    bool searchBarShouldBeginEditing(pf::UISearchBar& sb) override;
    void textDidChange(pf::UISearchBar& sb, const std::string& text) override;
    void searchButtonClicked(pf::UISearchBar& sb) override;
    void cancelButtonClicked(pf::UISearchBar& sb) override;

    std::shared_ptr<pf::UITableView> tableSearch;
    std::weak_ptr<TDXVAddFriendSearchViewDelegate> delegate;
    std::weak_ptr<pf::UIViewController> VC;
    std::weak_ptr<pf::UIView> viewbg;
    std::weak_ptr<pf::UISearchBar> searchBar;
    std::weak_ptr<pf::UILabel> labResult;

private:
    void build();
    int8_t type_ = 0;
};
