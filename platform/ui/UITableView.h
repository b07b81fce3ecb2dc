// Table views: sections of rows with variable heights, headers and footers,
// cells reused by identifier, reloads, and animated row inserts and deletes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIScrollView.h"

namespace pf {

class UILabel;
class UIImageView;
class UITableView;

struct NSIndexPath {
    int64_t section = 0;
    int64_t row = 0;  // also the item of a collection view
    int64_t item() const { return row; }
    static NSIndexPath forRow(int64_t row, int64_t section) { return {section, row}; }
    static NSIndexPath forItem(int64_t item, int64_t section) { return {section, item}; }
    auto operator<=>(const NSIndexPath&) const = default;
};

enum class UITableViewStyle { Plain, Grouped };
enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellAccessoryType {
    None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark
};
enum class UITableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class UITableViewCellSeparatorStyle { None, SingleLine };
enum class UITableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class UITableViewScrollPosition { None, Top, Middle, Bottom };

class UITableViewCell : public UIView {
public:
    explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             std::string reuseIdentifier = std::string());
    ~UITableViewCell() override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    UITableViewCellStyle style() const { return style_; }
    UIView* contentView() const { return content_.get(); }
    // Made on first use.
    UILabel* textLabel();
    UILabel* detailTextLabel();
    UIImageView* imageView();

    UITableViewCellAccessoryType accessoryType() const { return accessory_; }
    void setAccessoryType(UITableViewCellAccessoryType t);
    std::shared_ptr<UIView> accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<UIView> v);
    UITableViewCellSelectionStyle selectionStyle = UITableViewCellSelectionStyle::Default;
    void setBackgroundView(std::shared_ptr<UIView> v);
    void setSelectedBackgroundView(std::shared_ptr<UIView> v);
    UIEdgeInsets separatorInset = {0, 15, 0, 0};

    bool isSelected() const { return selected_; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setSelected(bool selected, bool animated = false);
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // Called before a reused cell is handed out again.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;
    std::string accessibilityText() const override;

    // Internal to the table.
    void setSeparatorInternal(bool show, const UIColor& color);
    UITableView* tableInternal() const;

private:
    UITableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> content_;
    std::shared_ptr<UILabel> text_, detail_;
    std::shared_ptr<UIImageView> image_;
    std::shared_ptr<UIView> accessoryView_, background_, selectedBackground_;
    UITableViewCellAccessoryType accessory_ = UITableViewCellAccessoryType::None;
    bool selected_ = false, highlighted_ = false;
    bool separator_ = true;
    UIColor separatorColor_ = UIColor::colorWithRGB255(200, 199, 204);
};

// A reusable section header or footer with a title label.
class UITableViewHeaderFooterView : public UIView {
public:
    explicit UITableViewHeaderFooterView(std::string reuseIdentifier = std::string());
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    UIView* contentView() const { return content_.get(); }
    UILabel* textLabel();
    virtual void prepareForReuse() {}
    void layoutSubviews() override;
    std::string accessibilityText() const override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> content_;
    std::shared_ptr<UILabel> text_;
};

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int64_t numberOfSections(UITableView& tv) { return 1; }
    virtual int64_t numberOfRows(UITableView& tv, int64_t section) = 0;
    virtual std::shared_ptr<UITableViewCell> cellForRow(UITableView& tv, NSIndexPath ip) = 0;
    virtual std::string titleForHeader(UITableView& tv, int64_t section) { return {}; }
    virtual std::string titleForFooter(UITableView& tv, int64_t section) { return {}; }
};

// Heights below zero mean "use the table's default".
class UITableViewDelegate : public UIScrollViewDelegate {
public:
    virtual CGFloat heightForRow(UITableView& tv, NSIndexPath ip) { return -1; }
    virtual CGFloat heightForHeader(UITableView& tv, int64_t section) { return -1; }
    virtual CGFloat heightForFooter(UITableView& tv, int64_t section) { return -1; }
    virtual std::shared_ptr<UIView> viewForHeader(UITableView& tv, int64_t section) {
        return nullptr;
    }
    virtual std::shared_ptr<UIView> viewForFooter(UITableView& tv, int64_t section) {
        return nullptr;
    }
    virtual void willDisplayCell(UITableView& tv, UITableViewCell& cell, NSIndexPath ip) {}
    virtual void didEndDisplayingCell(UITableView& tv, UITableViewCell& cell, NSIndexPath ip) {}
    virtual bool shouldHighlightRow(UITableView& tv, NSIndexPath ip) { return true; }
    virtual void didSelectRow(UITableView& tv, NSIndexPath ip) {}
    virtual void didDeselectRow(UITableView& tv, NSIndexPath ip) {}
};

class UITableView : public UIScrollView {
public:
    explicit UITableView(const CGRect& frame = CGRect(),
                         UITableViewStyle style = UITableViewStyle::Plain);
    ~UITableView() override;

    UITableViewStyle style() const { return style_; }
    std::weak_ptr<UITableViewDataSource> dataSource;
    void setDelegate(const std::shared_ptr<UITableViewDelegate>& d);
    std::shared_ptr<UITableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

    CGFloat rowHeight = 44;
    CGFloat sectionHeaderHeight = -1;  // below zero: 22 plain (when there is a title), 10 grouped
    CGFloat sectionFooterHeight = -1;
    UITableViewCellSeparatorStyle separatorStyle = UITableViewCellSeparatorStyle::SingleLine;
    UIColor separatorColor = UIColor::colorWithRGB255(200, 199, 204);
    bool allowsSelection = true;
    void setTableHeaderView(std::shared_ptr<UIView> v);
    void setTableFooterView(std::shared_ptr<UIView> v);
    std::shared_ptr<UIView> tableHeaderView() const { return header_; }
    std::shared_ptr<UIView> tableFooterView() const { return footer_; }
    void setBackgroundView(std::shared_ptr<UIView> v);

    // Cell reuse: a registered maker serves dequeue when the pool is empty.
    void registerCell(const std::string& identifier,
                      std::function<std::shared_ptr<UITableViewCell>()> maker);
    // A pooled cell, or nullptr when none waits (and no maker is registered).
    std::shared_ptr<UITableViewCell> dequeueReusableCell(const std::string& identifier);
    template <class T>
    std::shared_ptr<T> dequeue(const std::string& identifier) {
        return std::dynamic_pointer_cast<T>(dequeueReusableCell(identifier));
    }
    size_t reusePoolSize(const std::string& identifier) const;
    void registerHeaderFooter(const std::string& identifier,
                              std::function<std::shared_ptr<UITableViewHeaderFooterView>()> maker);
    std::shared_ptr<UITableViewHeaderFooterView> dequeueReusableHeaderFooterView(
        const std::string& identifier);

    void reloadData();
    void reloadRows(const std::vector<NSIndexPath>& rows, UITableViewRowAnimation a);
    void reloadSections(const std::vector<int64_t>& sections, UITableViewRowAnimation a);
    // The data source already holds the change; rows move to their new places on the clock.
    void insertRows(const std::vector<NSIndexPath>& rows, UITableViewRowAnimation a);
    void deleteRows(const std::vector<NSIndexPath>& rows, UITableViewRowAnimation a);
    // The data source already holds the row at its new place: its cell keeps its content and
    // slides there with the rows between, on the clock when the table is in a window.
    void moveRow(NSIndexPath from, NSIndexPath to);
    void beginUpdates() {}
    void endUpdates() {}

    int64_t numberOfSections() const { return int64_t(sections_.size()); }
    int64_t numberOfRows(int64_t section) const;
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath ip);  // visible ones only
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell* cell) const;
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint p) const;
    CGRect rectForRow(NSIndexPath ip) const;
    CGRect rectForHeader(int64_t section) const;
    CGRect rectForSection(int64_t section) const;
    void scrollToRow(NSIndexPath ip, UITableViewScrollPosition pos, bool animated);

    std::optional<NSIndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRow(std::optional<NSIndexPath> ip, bool animated, UITableViewScrollPosition pos);
    void deselectRow(NSIndexPath ip, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    int64_t emptyDataSetItemCount() override;
    CGFloat emptyDataSetTop() const override;

private:
    struct Section {
        CGFloat top = 0, headerH = 0, footerH = 0;
        std::vector<CGFloat> rowTops;  // plus one entry: the end of the last row
        CGFloat bottom() const { return rowTops.back() + footerH; }
    };
    void rebuildGeometry();
    void tile();
    void enqueue(const std::shared_ptr<UITableViewCell>& cell, NSIndexPath ip);
    std::shared_ptr<UIView> makeHeader(int64_t section, bool footer);
    void remapVisible(const std::function<std::optional<NSIndexPath>(NSIndexPath)>& map,
                      const std::vector<NSIndexPath>& gone, UITableViewRowAnimation a);
    CGFloat contentTop() const;

    UITableViewStyle style_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
    std::shared_ptr<UIView> header_, footer_, backgroundView_;
    std::vector<Section> sections_;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible_;
    std::map<int64_t, std::shared_ptr<UIView>> headers_, footers_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> pool_;
    std::map<std::string, std::function<std::shared_ptr<UITableViewCell>()>> makers_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewHeaderFooterView>>> headerPool_;
    std::map<std::string, std::function<std::shared_ptr<UITableViewHeaderFooterView>()>>
        headerMakers_;
    void dropHeader(const std::shared_ptr<UIView>& h);
    std::optional<NSIndexPath> selected_;
    std::optional<NSIndexPath> pressed_;
    bool loaded_ = false;
};

}  // namespace pf
