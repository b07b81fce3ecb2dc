// The base of the settings screens: one full-screen table the screen itself feeds, the list of
// the screen's text fields that give up the keyboard together, and an optional mask over the
// table while a field is edited. It holds no rows: each screen keeps its own and answers the
// table. TDXVCLeftPanelHelper draws the grouped-looking separators of those rows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "platform/base/json_fwd.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UIImageView;
class UITextField;
}  // namespace pf
class TDXVBackGround;

class TDXVCLeftPanelRoot : public TDXViewController,
                           public pf::UITableViewDataSource,
                           public pf::UITableViewDelegate {
public:
    // Tag of the editing mask inside the screen's root view.
    static constexpr int64_t kMaskTag = 2001;
    // Every live settings screen ends editing when this is posted.
    static constexpr const char* kNotifyKeyBoard = "KeyBoard";

    TDXVCLeftPanelRoot();
    ~TDXVCLeftPanelRoot() override;

    // Subclasses call it before their own set-up.
    void viewDidLoad() override;
    void cleanSelf() override;

    bool isMask() const { return isMask_; }
    // YES also lays a hidden mask over the table; NO only stores the flag.
    void setIsMask(bool on);
    // The mask, once made.
    TDXVBackGround* maskView() const;

    const std::shared_ptr<pf::UITableView>& tableViewRoot() const { return tableViewRoot_; }
    // The screen's text fields in the order they were added; subclasses read them by index.
    std::shared_ptr<std::vector<std::shared_ptr<pf::UITextField>>> mTextField;

    // A touch that reaches the screen ends editing on every settings screen.
    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void keyboardWillHide();
    bool resignFirstResponder() override;
    void returnKeyboard();

    // Subclasses answer the table themselves; the base shows nothing.
    int64_t numberOfRows(pf::UITableView&, int64_t) override { return 0; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath) override;

protected:
    // Shows the mask; a screen calls it when one of its fields is about to start editing.
    void showMask();

private:
    bool isMask_ = false;
    std::shared_ptr<pf::UITableView> tableViewRoot_;
};

namespace TDXVCLeftPanelHelper {

// Adds the separator layers for a row's position in its section; it never removes any, so it
// belongs to the making of a cell.
void setCellLine(pf::UIView& cell, pf::NSIndexPath indexPath, int64_t rowsInSection, double height);
// The same with the row count taken from sections kept as lists of rows.
template <class Row>
void setCellLine(pf::UIView& cell, pf::NSIndexPath indexPath,
                 const std::vector<std::vector<Row>>& data, double height) {
    auto s = static_cast<size_t>(indexPath.section);
    int64_t rows =
        s < data.size() ? static_cast<int64_t>(data[s].size()) : static_cast<int64_t>(data.size());
    setCellLine(cell, indexPath, rows, height);
}
// The same over free-form data: a section that is a list counts its entries, a dictionary
// counts as numberOfRowsInSection does, anything else counts the sections.
void setCellLine(pf::UIView& cell, pf::NSIndexPath indexPath, const pf::Json& data, double height);
// Rows of a section kept as a dictionary whose first value is its row list; when that value is
// not a list, the number of sections.
int64_t numberOfRowsInSection(int64_t section, const pf::Json& data);
// The small arrow shown at the right of rows that open another screen.
std::shared_ptr<pf::UIImageView> arrowheadView();

}  // namespace TDXVCLeftPanelHelper
