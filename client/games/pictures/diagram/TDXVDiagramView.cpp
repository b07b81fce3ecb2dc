#include "client/games/pictures/diagram/TDXVDiagramView.h"

#include <cstdio>

#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/games/pictures/diagram/TDXDiagramPictureModel.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"

pf::CGRect TDXVDiagramView::pageRect() {
    const pf::CGSize screen = TDXPictureDrawer::mainScreenSize();
    if (!TDXPictureDrawer::isTablet()) return pf::CGRect{0, 0, screen.width, screen.height};
    const pf::CGSize page = TDXPictureDrawer::kTabletSize;
    return pf::CGRect{(screen.width - page.width) / 2, (screen.height - page.height) / 2,
                      page.width, page.height};
}

std::shared_ptr<TDXVDiagramView> TDXVDiagramView::make(const pf::CGRect& frame) {
    return std::make_shared<TDXVDiagramView>(frame);
}

TDXVDiagramView::TDXVDiagramView(const pf::CGRect& frame) : pf::UIView(frame) {
    auto content = contentView();
    content->setNeedsLayout();
    setNeedsLayout();
    setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
}

TDXVDiagramView::~TDXVDiagramView() = default;

std::weak_ptr<TDXVDiagramView> TDXVDiagramView::weakSelf() {
    return std::static_pointer_cast<TDXVDiagramView>(sharedView());
}

std::shared_ptr<pf::UIImageView> TDXVDiagramView::contentView() {
    if (auto v = contentView_.lock()) return v;
    auto v = std::make_shared<pf::UIImageView>(pageRect());
    addSubview(v);
    contentView_ = v;
    return v;
}

std::shared_ptr<pf::UIImageView> TDXVDiagramView::viewOtherInfos() {
    if (auto v = viewOtherInfos_.lock()) return v;
    pf::CGRect page = pageRect();
    auto v = std::make_shared<pf::UIImageView>(
        pf::CGRect{page.origin.x, page.origin.y + page.size.height - 140, page.size.width, 140});
    addSubview(v);
    viewOtherInfos_ = v;
    return v;
}

void TDXVDiagramView::setPictureType(int32_t type) {
    pictureType_ = type;
    setNeedsLayout();
}

void TDXVDiagramView::setupData(const std::shared_ptr<TDXDiagramPictureModel>& model) {
    if (!model || model == dataPicture_) return;
    reset();
    dataPicture_ = model;
    TDXHUD::show();
    // Both are held weakly: the model keeps its completion, and the view keeps the model it
    // shows; a model that is gone is no longer the one shown.
    std::weak_ptr<TDXVDiagramView> weak = weakSelf();
    std::weak_ptr<TDXDiagramPictureModel> weakModel = model;
    model->loadData([weak, weakModel](bool success) {
        auto self = weak.lock();
        auto shown = weakModel.lock();
        if (self && shown) self->showLoaded(shown, success);
    });
}

void TDXVDiagramView::showLoaded(const std::shared_ptr<TDXDiagramPictureModel>& model,
                                 bool success) {
    // A late answer for a friend whose page was swiped away is dropped.
    if (model != dataPicture_) return;
    TDXHUD::dismiss();
    if (!success || model->isError()) TDXHUD::showWithType(TDXHUD::TypeFailure, "获取数据失败");
    if (auto main = model->imgOmenMain()) contentView()->setImage(main);
    if (auto other = model->imgOmenOther()) viewOtherInfos()->setImage(other);
    auto list = model->images();
    if (!list.empty()) {
        baifuImgs_ = std::move(list);
        if (baifuTag_ >= 0 && static_cast<size_t>(baifuTag_) < baifuImgs_.size())
            contentView()->setImage(baifuImgs_[baifuTag_]);
    }
}

void TDXVDiagramView::selectBlessing(int32_t index, bool selected) {
    auto* button = dynamic_cast<pf::UIButton*>(viewWithTag(kTagBlessing + index));
    if (!button) return;
    button->setSelected(selected);
    if (auto* glyph = dynamic_cast<pf::UIButton*>(button->viewWithTag(kTagGlyph)))
        glyph->setSelected(selected);
}

void TDXVDiagramView::reset() {
    if (auto strip = bottomView()) strip->setContentOffset(pf::CGPoint{0, 0}, false);
    if (auto dots = pageControl()) dots->setCurrentPage(0);
    if (viewWithTag(kTagBlessing)) {
        selectBlessing(baifuTag_, false);
        selectBlessing(0, true);
    }
    baifuTag_ = 0;
}

void TDXVDiagramView::buttonClicked(pf::UIControl& sender) {
    std::fprintf(stderr, "button:%p be clicked\n", static_cast<void*>(&sender));
    if (auto detail = btnDetail(); detail && detail.get() == &sender) {
        auto vc = controller();
        if (!vc) return;
        auto screen = TDXScreenRegistry::create("TDXVCExploitDetail");
        if (auto* nav = aNavigationController(*vc)) nav->pushViewController(screen, true);
        return;
    }
    int64_t index = sender.tag() - kTagBlessing;
    if (index < 0 || index >= kBlessingCount || index == baifuTag_) return;
    selectBlessing(baifuTag_, false);
    baifuTag_ = static_cast<int32_t>(index);
    selectBlessing(baifuTag_, true);
    if (baifuImgs_.size() > static_cast<size_t>(index)) contentView()->setImage(baifuImgs_[index]);
}

void TDXVDiagramView::pageControlDidChanged(pf::UIControl& sender) {
    auto* dots = dynamic_cast<pf::UIPageControl*>(&sender);
    auto strip = bottomView();
    if (!dots || !strip) return;
    double pw = pageRect().size.width;
    strip->setContentOffset(pf::CGPoint{pw * static_cast<double>(dots->currentPage()), 0}, true);
}

void TDXVDiagramView::scrollViewDidEndDecelerating(pf::UIScrollView& sv) {
    auto dots = pageControl();
    double pw = pageRect().size.width;
    if (!dots || pw <= 0) return;
    dots->setCurrentPage(static_cast<int64_t>(sv.contentOffset().x / pw + 0.5));
}

void TDXVDiagramView::teardown() {
    for (std::shared_ptr<pf::UIView> v :
         {std::shared_ptr<pf::UIView>(contentView_.lock()),
          std::shared_ptr<pf::UIView>(pageControl()), std::shared_ptr<pf::UIView>(bottomView()),
          std::shared_ptr<pf::UIView>(viewOtherInfos_.lock()),
          std::shared_ptr<pf::UIView>(btnDetail())}) {
        if (v) v->removeFromSuperview();
    }
    contentView_.reset();
    pageControl_.reset();
    bottomView_.reset();
    viewOtherInfos_.reset();
    btnDetail_.reset();
    dataPicture_.reset();
    controller_.reset();
    baifuImgs_.clear();
    bgColor_.reset();
}
