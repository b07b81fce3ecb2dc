// The search layer of a list screen: while its bar is in use it covers the screen below the
// top bars with a blurred snapshot and a results table, and hands every search and every
// table question to its delegate (the screen), which filters its own records. It sits with the
// screen base because it drives its screen's bars, back gesture and empty-list placeholder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/EmptyDataSet.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

class TDXData;
class TDXSearchDisplay;
class TDXViewController;
namespace pf {
class UIActivityIndicatorView;
class UIButton;
class UIControl;
}  // namespace pf

// Every message is optional. Which search forms the delegate answers it says in searchForms;
// table and placeholder questions it does not answer return nullopt (or null).
class TDXSearchDisplayDelegate {
public:
    // (found, message shown when nothing was found); may be called on any thread.
    using Completion = std::function<void(bool found, const std::string& message)>;
    enum SearchForm : unsigned {
        kSearchPlain = 1,
        kSearchBlock = 2,
        kSearchShortLook = 4,
        kSearchShortLookBlock = 8,
    };

    virtual ~TDXSearchDisplayDelegate() = default;
    virtual void displayWillShow(TDXSearchDisplay& display, pf::UISearchBar& bar) {}
    virtual void displayWillHide(TDXSearchDisplay& display, pf::UISearchBar& bar) {}
    virtual std::optional<std::vector<std::string>> displayWithShortLookKey() {
        return std::nullopt;
    }
    virtual std::optional<std::vector<std::shared_ptr<TDXData>>> displayDataSource(
        pf::UITableView& table) {
        return std::nullopt;
    }

    virtual unsigned searchForms() const { return 0; }
    // No text is nullopt; no key is nullopt.
    virtual void searchTextDidChange(pf::UISearchBar& bar, const std::optional<std::string>& text) {
    }
    virtual void searchTextDidChange(pf::UISearchBar& bar, const std::optional<std::string>& text,
                                     Completion done) {}
    virtual void searchTextDidChangeShortLook(pf::UISearchBar& bar,
                                              const std::optional<std::string>& text,
                                              const std::optional<std::string>& key) {}
    virtual void searchTextDidChangeShortLook(pf::UISearchBar& bar,
                                              const std::optional<std::string>& text,
                                              const std::optional<std::string>& key,
                                              Completion done) {}

    virtual std::optional<double> heightForRow(pf::UITableView& table, pf::NSIndexPath ip) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeader(pf::UITableView& table, int64_t section) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooter(pf::UITableView& table, int64_t section) {
        return std::nullopt;
    }
    virtual std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& table, int64_t section) {
        return nullptr;
    }
    virtual std::shared_ptr<pf::UIView> viewForFooter(pf::UITableView& table, int64_t section) {
        return nullptr;
    }
    virtual void didSelectRow(pf::UITableView& table, pf::NSIndexPath ip) {}
    virtual void didDeselectRow(pf::UITableView& table, pf::NSIndexPath ip) {}
    virtual std::optional<int64_t> numberOfSections(pf::UITableView& table) { return std::nullopt; }
    virtual std::optional<int64_t> numberOfRows(pf::UITableView& table, int64_t section) {
        return std::nullopt;
    }
    virtual std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& table,
                                                            pf::NSIndexPath ip) {
        return nullptr;
    }

    // The empty-list placeholder of the results table.
    virtual std::optional<std::string> emptyTitle() { return std::nullopt; }
    virtual std::optional<std::string> emptyDescription() { return std::nullopt; }
    virtual std::optional<std::string> emptyImageName() { return std::nullopt; }
    virtual std::shared_ptr<pf::UIView> emptyCustomView() { return nullptr; }
    virtual void emptyDidTapView() {}
    virtual void emptyDidTapButton() {}
};

class TDXSearchDisplay : public pf::UIImageView,
                         public pf::UISearchBarDelegate,
                         public pf::UITableViewDataSource,
                         public pf::UITableViewDelegate,
                         public pf::EmptyDataSetSource,
                         public pf::EmptyDataSetDelegate {
public:
    static constexpr double kTopBand = 64;
    static constexpr int64_t kKeyTagBase = 1000;
    // "A" to "Z" and "#", made once.
    static const std::vector<std::string>& defaultKeys();

    // Hidden, and already placed on the screen's view.
    static std::shared_ptr<TDXSearchDisplay> initWithSearchBar(
        const std::shared_ptr<pf::UISearchBar>& bar, const std::shared_ptr<TDXViewController>& vc);
    TDXSearchDisplay(const std::shared_ptr<pf::UISearchBar>& bar,
                     const std::shared_ptr<TDXViewController>& vc);

    // Shows or hides with every side effect; asking for the present state does nothing.
    // (Deliberately hides the view's own setter: the plain flag is set last inside.)
    void setHidden(bool hidden);
    void cancelSearch(pf::UIControl& sender) { setHidden(true); }
    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override {
        setHidden(true);
    }
    // Ends the cycle with the screen: the screen calls it in its own clean-up.
    void cleanSelf();

    pf::UISearchBar* searchBar() const { return bar_.get(); }
    TDXViewController* viewController() const { return vc_.get(); }
    pf::UITableView* searchResultsTableView() const { return table_.get(); }
    pf::UIButton* cancelBtn() const { return cancel_.get(); }
    pf::UITextField* searchTxtF() const { return field_.lock().get(); }
    pf::UIActivityIndicatorView* activity() const { return activity_.get(); }
    std::weak_ptr<TDXSearchDisplayDelegate> delegate;
    bool isHideWhenCellSelected = true;
    bool showEmptyView = true;

    bool isShortLook() const { return shortLook_; }
    void setIsShortLook(bool on);
    std::shared_ptr<pf::UIView> tableViewHeader();
    void btnClicked(pf::UIControl& key);
    bool isSearching() const { return searching_; }
    void setIsSearching(bool on);
    void updateRightItem();
    int64_t shortIndex() const { return shortIndex_; }
    const std::vector<std::string>& mArrShortLook() const { return keys_; }
    uint32_t selCount() const { return selCount_; }
    // The placeholder shown in an empty results table (null while not shown).
    pf::UIView* emptyView() const;
    double emptyVerticalOffset() const { return shortLook_ ? -50 : -100; }

    // The search dispatch: every text change, the hiding and a key choice run it.
    void searchTextDidChange(pf::UISearchBar* bar, const std::optional<std::string>& text);

    // Search bar.
    bool searchBarShouldBeginEditing(pf::UISearchBar& sb) override;
    void searchBarTextDidBeginEditing(pf::UISearchBar& sb) override;
    void searchBarTextDidEndEditing(pf::UISearchBar& sb) override;
    void textDidChange(pf::UISearchBar& sb, const std::string& text) override;
    void searchButtonClicked(pf::UISearchBar& sb) override;
    void cancelButtonClicked(pf::UISearchBar& sb) override { setHidden(true); }

    // Results table.
    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override;
    pf::CGFloat heightForFooter(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForFooter(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didDeselectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewDidScroll(pf::UIScrollView& sv) override;
    void scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) override;

    // The results table's placeholder: the delegate's parts, else a default picture and title.
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::NSAttributedString> descriptionForEmptyDataSet(
        pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIView> customViewForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override {
        return emptyVerticalOffset();
    }
    pf::CGFloat spaceHeightForEmptyDataSet(pf::UIScrollView&) override { return 10; }
    bool emptyDataSetShouldDisplay(pf::UIScrollView&) override { return showEmptyView; }
    // An empty list can still be pulled down to close the search.
    bool emptyDataSetShouldAllowScroll(pf::UIScrollView&) override { return true; }
    void emptyDataSetDidTapView(pf::UIScrollView&, pf::UIView&) override { emptyViewTapped(); }
    void emptyDataSetDidTapButton(pf::UIScrollView&, pf::UIButton&) override {
        emptyButtonTapped();
    }
    void emptyViewTapped();
    void emptyButtonTapped();

private:
    void show();
    void hide();
    void closing(bool shown);
    void reloadResults();
    void finishSearch(uint64_t sequence, bool found, const std::string& message);
    TDXSearchDisplayDelegate::Completion completionFor(uint64_t sequence);
    pf::UIScrollView* listAbove() const;
    bool screenIsRoot() const;
    void setTabBarHidden(bool hidden);
    std::shared_ptr<pf::UIImage> blurredSnapshot() const;

    std::shared_ptr<pf::UISearchBar> bar_;
    std::shared_ptr<TDXViewController> vc_;
    std::shared_ptr<pf::UITableView> table_;
    std::shared_ptr<pf::UIButton> cancel_;
    std::weak_ptr<pf::UITextField> field_;
    std::shared_ptr<pf::UIActivityIndicatorView> activity_;
    std::vector<std::string> keys_;
    int64_t shortIndex_ = -1;
    uint32_t selCount_ = 0;
    pf::CGRect frameTF_, frameCancel_;
    bool shortLook_ = false;
    bool searching_ = false;
    bool shown_ = false;
    // Every search gets the next number; only the newest search's answer counts.
    uint64_t sequence_ = 0;
};
