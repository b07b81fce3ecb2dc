// The strip along the bottom of a multi-selection picker: the icons of the records chosen so
// far, in the order chosen; a tap on an icon drops that record.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UIView.h"

class TDXData;
class TDXDataText;
namespace pf {
class UICollectionView;
}

class TDXVShowSelectedDelegate {
public:
    virtual ~TDXVShowSelectedDelegate() = default;
    virtual void sendData(const std::vector<std::shared_ptr<TDXData>>& records) = 0;
    virtual void dataRemoved(const std::shared_ptr<TDXData>& record) = 0;
};

class TDXVShowSelected : public pf::UIView {
public:
    using Records = std::vector<std::shared_ptr<TDXData>>;
    // The display text whose icon stands for a record (players, departments, communities); the
    // feature layers install it. Unset or empty: no icon.
    using IconText = std::function<std::shared_ptr<TDXDataText>(const TDXData&)>;
    static IconText& iconText();

    static std::shared_ptr<TDXVShowSelected> initWithFrame(const pf::CGRect& frame);
    explicit TDXVShowSelected(const pf::CGRect& frame);
    ~TDXVShowSelected() override;

    const Records& mArrSelData() const { return records_; }
    pf::UICollectionView* scrollView() const { return collection_.get(); }
    void setDelegate(const std::shared_ptr<TDXVShowSelectedDelegate>& d) { delegate_ = d; }

    // Adds a record not chosen yet, else removes it.
    void updateSelData(const std::shared_ptr<TDXData>& record);
    // No list or the strip's own list: clears. A group whose first record is chosen: removes the
    // group's chosen records; otherwise adds those of the group not chosen yet.
    void updateWithArray(const Records* records);
    // A tap on the icon at `index`.
    void iconTapped(size_t index);
    double itemSide() const;
    double contentWidth() const;

    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

private:
    struct Source;
    void setup();
    void scrollToNewest(double seconds);
    Records records_;
    std::shared_ptr<pf::UICollectionView> collection_;
    std::shared_ptr<Source> source_;
    std::weak_ptr<TDXVShowSelectedDelegate> delegate_;
};
