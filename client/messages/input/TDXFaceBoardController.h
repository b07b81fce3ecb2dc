// The tab strip at the foot of the emoji and fish-sticker boards: one tab per category in a
// scrolling row, the current one marked and kept in view, and a fixed right-hand button (send on
// the emoji board, settings on the fish-sticker board).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

class TDXLModeChatMore;

// One category of a board: its entry and where its pages lie among the board's pages.
struct TDXFaceBoardPageConfig {
    std::shared_ptr<TDXLModeChatMore> mode;
    int64_t pageCount = 1;
    int64_t curIndex = 0;  // the page of the category last shown
    int64_t start = 0;     // board-wide index of its first page
    int64_t end = 0;       // and of its last: start + pageCount - 1
};
using TDXFaceBoardConfigPtr = std::shared_ptr<TDXFaceBoardPageConfig>;

class TDXFaceBoardControllerDelegate {
public:
    virtual ~TDXFaceBoardControllerDelegate() = default;
    virtual void fbcItemClicked(const TDXFaceBoardConfigPtr& config) = 0;
    // 0 send (emoji board), 1 settings (fish-sticker board).
    virtual void fbcOprWithType(int8_t type) = 0;
};

class TDXFaceBoardController : public pf::UIView {
public:
    static constexpr int64_t kTabTag = 10010;
    static constexpr double kHeight = 33.5;

    static std::shared_ptr<TDXFaceBoardController> initWithOffsetY(
        double y, const std::shared_ptr<TDXFaceBoardControllerDelegate>& target);
    explicit TDXFaceBoardController(const pf::CGRect& frame);

    void updateWithMode(const std::shared_ptr<TDXLModeChatMore>& mode,
                        const std::vector<TDXFaceBoardConfigPtr>& items);
    // Selects the configuration's tab and scrolls it into view.
    void jumpToSubMode(const TDXFaceBoardConfigPtr& config);
    void sendStatusChanged(bool enable, bool hide);
    void btnClicked(pf::UIControl& button);

    std::weak_ptr<TDXFaceBoardControllerDelegate> delegate;
    pf::UIScrollView* scrollView() const { return scroll_.get(); }
    pf::UIButton* btnR() const { return btnR_.get(); }
    const TDXFaceBoardConfigPtr& selectModeConfig() const { return selected_; }

private:
    void setupUI();

    std::vector<TDXFaceBoardConfigPtr> arrItem_;
    std::shared_ptr<TDXLModeChatMore> mode_;
    std::shared_ptr<pf::UIScrollView> scroll_;
    std::shared_ptr<pf::UIButton> btnR_;
    TDXFaceBoardConfigPtr selected_;
    bool sendBtnEnable_ = false, sendBtnHide_ = false;
};
