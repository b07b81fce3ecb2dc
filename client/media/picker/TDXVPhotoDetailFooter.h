// The count line under the last row of the picture grids ("共有%ld张照片" or "共有%ld个视频",
// filled in by the grid). Each grid has its own class of the same shape.
#pragma once

#include <memory>

#include "platform/ui/UICollectionView.h"

namespace pf {
class UILabel;
}

class TDXVPhotoDetailFooterView : public pf::UICollectionReusableView {
public:
    static constexpr double kHeight = 20;
    explicit TDXVPhotoDetailFooterView(const pf::CGRect& frame = {});
    pf::UILabel* lblCount() const { return lblCount_.get(); }

protected:
    void setupUI();
    std::shared_ptr<pf::UILabel> lblCount_;
};

// The same line for the library photo grid.
class TDXVPhotoDetailFooter : public TDXVPhotoDetailFooterView {
public:
    using TDXVPhotoDetailFooterView::TDXVPhotoDetailFooterView;
};
