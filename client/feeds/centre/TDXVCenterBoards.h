// The personal centre's two boards below its header: the entry board (brush, hot spots,
// catering, dragon-boat race) and the fortune card (the day's sentence and the five elements).
// Both report taps to a delegate and open nothing themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

class TDXVCenterBarb;
class TDXVCenterFortune;

// Every method optional; each receives the board.
class TDXVCenterBarbDelegate {
public:
    virtual ~TDXVCenterBarbDelegate() = default;
    virtual void centerBarbDidClicked(TDXVCenterBarb&) {}
    virtual void centerBarbHotClicked(TDXVCenterBarb&) {}
    virtual void centerBoatDidClicked(TDXVCenterBarb&) {}
    virtual void centerCateDidClicked(TDXVCenterBarb&) {}
};

class TDXVCenterBarb : public pf::UIView {
public:
    explicit TDXVCenterBarb(const pf::CGRect& frame);
    // Call once the board is owned by a shared pointer: the hot-spot tap reaches it weakly.
    void setupUI();
    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesCancelled(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void actionToViewWithTouch(const pf::UIView* view, bool highlight);
    void actionTapHot();

    std::shared_ptr<pf::UIImageView> imgV, imgVHot, imgVCate, imgVBoat;
    std::shared_ptr<pf::UILabel> labDesc, labDesc1, labCate, labBoat;
    std::weak_ptr<TDXVCenterBarbDelegate> delegate;

private:
    const pf::UIView* touched_ = nullptr;
};

class TDXVCenterFortuneDelegate {
public:
    virtual ~TDXVCenterFortuneDelegate() = default;
    virtual void fortuneDidCicked(TDXVCenterFortune&, pf::UIControl&) {}
    virtual void fortuneViewDidClickedIndex(TDXVCenterFortune&, int64_t) {}
};

class TDXVCenterFortune : public pf::UIView {
public:
    static constexpr const char* kFirstDesc = "今日你五行Na旺，缺Na，属于Na，Na座";

    explicit TDXVCenterFortune(const pf::CGRect& frame);
    void setupUI();
    // An empty sentence keeps the one shown.
    void setupDesc(const std::string& desc);
    // Counts in element order; a missing count reads 0 and extra ones are ignored.
    void setupElementData(const std::vector<uint32_t>& counts);
    // The gap between two element pictures on a content column of width `column`.
    static double pictureGap(double column) { return (column - 275 - 36) / 4; }

    std::vector<std::shared_ptr<pf::UILabel>> mArrLabels;
    std::vector<std::shared_ptr<pf::UIImageView>> pictures;
    std::shared_ptr<pf::UILabel> labDesc;
    std::shared_ptr<pf::UIButton> btnFortune;
    std::weak_ptr<TDXVCenterFortuneDelegate> delegate;
};
