// The drop-down menu hanging below the navigation bar: a white panel with an upward arrow and
// one row per entry, shown by itself or through the status overlay.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIControl.h"

namespace pf {
class UITableView;
}

class TDXMenuDropItem {
public:
    TDXMenuDropItem() = default;
    TDXMenuDropItem(std::string title, std::optional<std::string> imageName)
        : title(std::move(title)), imageName(std::move(imageName)) {}
    static std::shared_ptr<TDXMenuDropItem> initWithTitle(const std::string& title,
                                                          std::optional<std::string> imageName);
    // Entry i gets title i, image name i (none past the end of a shorter list) and index i.
    static std::vector<std::shared_ptr<TDXMenuDropItem>> itemsWithTitles(
        const std::vector<std::string>& titles,
        const std::optional<std::vector<std::string>>& images);

    std::string title;
    std::optional<std::string> imageName;
    int64_t index = 0;
};

class TDXMenuDrop;

class TDXMenuDropDelegate {
public:
    virtual ~TDXMenuDropDelegate() = default;
    virtual void menuDropDidSelectItem(TDXMenuDrop& menu, TDXMenuDropItem& item) {}
    virtual void menuDropDidSelectItemAtIndex(TDXMenuDrop& menu, int64_t row) {}
};

class TDXMenuDrop : public pf::UIControl {
public:
    using Items = std::vector<std::shared_ptr<TDXMenuDropItem>>;
    static std::shared_ptr<TDXMenuDrop> menuWithItems(const Items& items, int32_t location);

    TDXMenuDrop();
    ~TDXMenuDrop() override;

    int32_t location() const { return location_; }
    const Items& mArrItems() const { return items_; }
    const std::shared_ptr<pf::UIView>& dropView() const { return dropView_; }
    pf::UITableView* tableView() const { return table_.get(); }
    std::shared_ptr<TDXMenuDropDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TDXMenuDropDelegate>& d) { delegate_ = d; }

    // Panel geometry for a list of entries (fixed at creation).
    static double panelHeight(size_t count);
    static double panelWidth(const Items& items);

    void show();
    void dismiss();
    // A row was chosen (the list's selection).
    void selectRow(int64_t row);

    static constexpr double kRowHeight = 36;
    static constexpr double kTop = 54;

private:
    struct Source;
    void setup();
    void setGradientColor();
    void setMask(pf::UIView& view);

    int32_t location_ = 0;
    Items items_;
    std::shared_ptr<pf::UIView> dropView_;
    std::shared_ptr<pf::UITableView> table_;
    std::shared_ptr<Source> source_;
    std::weak_ptr<TDXMenuDropDelegate> delegate_;
    int dismissToken_ = 0;
};
