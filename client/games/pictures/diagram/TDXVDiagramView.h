// The diagram pages view: one player's drawn profile picture on a page-sized canvas, with the
// second picture below it (a three-page swiping strip for the spending kind), the five blessing
// buttons of the blessings kind and the detail button of the merits kind.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIButton;
class UIControl;
class UIImage;
class UIImageView;
class UIPageControl;
}  // namespace pf

class TDXDiagramPictureModel;
class TDXViewController;

class TDXVDiagramView : public pf::UIView, public pf::UIScrollViewDelegate {
public:
    // Tags of the blessing buttons (1000 + blessing index) and of the glyph inside each.
    static constexpr int64_t kTagBlessing = 1000;
    static constexpr int64_t kTagGlyph = 1035;
    static constexpr int kBlessingCount = 5;

    // Use make(): the view hands itself to its controls as a weak target.
    static std::shared_ptr<TDXVDiagramView> make(const pf::CGRect& frame);
    explicit TDXVDiagramView(const pf::CGRect& frame);
    ~TDXVDiagramView() override;

    // The page every frame is given in: the centred 414 x 768 page on a tablet, else the screen.
    static pf::CGRect pageRect();

    int32_t pictureType() const { return pictureType_; }
    void setPictureType(int32_t type);

    // Shows a model: resets the pages, has the model load and draw, and shows what it drew.
    void setupData(const std::shared_ptr<TDXDiagramPictureModel>& model);
    // Strip, indicator and blessing selection back to their start.
    void reset();
    void buttonClicked(pf::UIControl& sender);
    void pageControlDidChanged(pf::UIControl& sender);
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override;
    // Clears the subviews and references the view holds; its screen calls it on clean-up.
    void teardown();

    void layoutSubviews() override;
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

    // Subviews, created on first use by the two getters; the others read empty until built.
    std::shared_ptr<pf::UIImageView> contentView();
    std::shared_ptr<pf::UIImageView> viewOtherInfos();
    void setContentView(const std::shared_ptr<pf::UIImageView>& v) { contentView_ = v; }
    void setViewOtherInfos(const std::shared_ptr<pf::UIImageView>& v) { viewOtherInfos_ = v; }
    std::shared_ptr<pf::UIPageControl> pageControl() const { return pageControl_.lock(); }
    void setPageControl(const std::shared_ptr<pf::UIPageControl>& v) { pageControl_ = v; }
    std::shared_ptr<pf::UIScrollView> bottomView() const { return bottomView_.lock(); }
    void setBottomView(const std::shared_ptr<pf::UIScrollView>& v) { bottomView_ = v; }
    std::shared_ptr<pf::UIButton> btnDetail() const { return btnDetail_.lock(); }
    void setBtnDetail(const std::shared_ptr<pf::UIButton>& v) { btnDetail_ = v; }

    const std::shared_ptr<TDXDiagramPictureModel>& dataPicture() const { return dataPicture_; }
    void setDataPicture(const std::shared_ptr<TDXDiagramPictureModel>& m) { dataPicture_ = m; }
    // Held weakly: the screen owns this view.
    std::shared_ptr<TDXViewController> controller() const { return controller_.lock(); }
    void setController(const std::shared_ptr<TDXViewController>& vc) { controller_ = vc; }

    int32_t baifuTag() const { return baifuTag_; }
    const std::vector<std::shared_ptr<pf::UIImage>>& baifuImgs() const { return baifuImgs_; }
    const std::optional<pf::UIColor>& bgColor() const { return bgColor_; }

private:
    std::weak_ptr<TDXVDiagramView> weakSelf();
    void showLoaded(const std::shared_ptr<TDXDiagramPictureModel>& model, bool success);
    void selectBlessing(int32_t index, bool selected);

    // Layout steps of the kinds that add controls.
    void layoutSpendingStrip(const pf::CGRect& page);
    void layoutBlessingButtons(const pf::CGRect& page);
    void layoutDetailButton(const pf::CGRect& page);
    void setOtherInfoFrame(const pf::CGRect& page);
    void drawBlessingBackdrop(pf::CGContext& ctx, const pf::CGRect& page);

    int32_t baifuTag_ = 0;
    std::vector<std::shared_ptr<pf::UIImage>> baifuImgs_;
    std::optional<pf::UIColor> bgColor_;
    int32_t pictureType_ = 0;
    std::weak_ptr<pf::UIImageView> contentView_;
    std::weak_ptr<pf::UIPageControl> pageControl_;
    std::weak_ptr<pf::UIScrollView> bottomView_;
    std::weak_ptr<pf::UIImageView> viewOtherInfos_;
    std::weak_ptr<pf::UIButton> btnDetail_;
    std::shared_ptr<TDXDiagramPictureModel> dataPicture_;
    std::weak_ptr<TDXViewController> controller_;
};
