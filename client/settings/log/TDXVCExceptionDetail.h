// One log file: a header with its name, time and size, its whole text in a searchable text view,
// a menu to reload, search, jump, copy and empty it, and a draggable panel that steps through
// the matches of a case-insensitive literal search.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/settings/log/TDXVCException.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXMenuDrop.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITextField.h"

namespace pf {
class UIPanGestureRecognizer;
class UILabel;
}  // namespace pf
class TDXVTextView;

// The round previous/next button of the match panel: a triangle up for row type 0, down else.
class cutomBtn : public pf::UIButton {
public:
    cutomBtn(const pf::CGRect& frame, int32_t rowType);
    int32_t rowType() const { return rowType_; }
    void setRowType(int32_t t);
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

private:
    int32_t rowType_ = 0;
};

class TDXVCExceptionDetail : public TDXViewController,
                             public pf::UISearchBarDelegate,
                             public TDXMenuDropDelegate {
public:
    static constexpr int64_t kTagPrevious = 100;
    static constexpr int64_t kTagNext = 101;
    // Case-insensitive, the text taken literally.
    static constexpr uint32_t kSearchOptions = 1;

    std::string name;
    std::string fileName;
    TDXLogEntry dic;
    // Folders the file must lie in to be read or emptied; the app's log folders by default.
    std::vector<std::string> logFolders;

    std::optional<std::string> content;
    int32_t index = 0;

    void viewDidLoad() override;
    void setup() override;
    void refresh();
    void cleanSelf() override;

    void navRightBtnClick();
    void menuDropDidSelectItemAtIndex(TDXMenuDrop& menu, int64_t row) override;
    // Menu entries by index: refresh, search, top, bottom, copy, clear.
    void runMenu(int64_t row);
    void adjustUIForSearch(bool search);
    void removeHighlights();
    void hideBord();
    void turn(pf::UIView* sender);
    void turnToRange();
    void panViewTurn(pf::UIPanGestureRecognizer& g);

    void searchBarTextDidBeginEditing(pf::UISearchBar& sb) override;
    void textDidChange(pf::UISearchBar& sb, const std::string& text) override;
    void searchBarTextDidEndEditing(pf::UISearchBar& sb) override;
    void searchButtonClicked(pf::UISearchBar& sb) override;
    void cancelButtonClicked(pf::UISearchBar& sb) override;

    TDXVTextView* textView() const { return textView_.lock().get(); }
    pf::UISearchBar* searchBar() const { return searchBar_.lock().get(); }
    pf::UIView* viewTop() const { return viewTop_.lock().get(); }
    pf::UIView* viewTurn() const { return viewTurn_.lock().get(); }
    pf::CGRect orginTopRect{}, orginTextRect{};

    // Where a dragged panel comes to rest, for a panel frame and screen size.
    static pf::CGRect restingFrame(const pf::CGRect& panel, double screenW, double screenH);

private:
    std::weak_ptr<TDXVTextView> textView_;
    std::weak_ptr<pf::UISearchBar> searchBar_;
    std::weak_ptr<pf::UIView> viewTop_;
    std::weak_ptr<pf::UIView> viewTurn_;
};
