// The feed cell of a fish letter: the sender's own copy with its counters, a received letter
// closed behind a fish picture until confirmed, or opened with its text or voice bubble. Also
// the voice bubble and the counters of the letter's summary row.
#pragma once

#include <cstdint>
#include <memory>

#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/widgets/TDXWidgetSupport.h"

class TDXImageView;
class TDXVZoneBarbCell;
namespace pf {
class UIImageView;
class UILabel;
}  // namespace pf

// What a letter cell asks of the screen that lists it; every request is optional.
class TDXVZoneBarbCellDelegate {
public:
    virtual ~TDXVZoneBarbCellDelegate() = default;
    virtual void cellDidClickedToPlayVoice(TDXVZoneBarbCell& cell, const TDXCircle& msg) {}
    virtual void cellDidClickedToPlayerInfo(TDXVZoneBarbCell& cell, const TDXCircle& msg) {}
    virtual void cellDidClickedToUnConfirm(TDXVZoneBarbCell& cell, const TDXCircle& msg) {}
    virtual void cellDidClickedToConfirm(TDXVZoneBarbCell& cell, const TDXCircle& msg) {}
    virtual void cellDidClickedToChangeVoiceMode(TDXVZoneBarbCell& cell, const TDXCircle& msg) {}
    virtual void cellDidClickedToDeleteWithMsg(TDXVZoneBarbCell& cell, const TDXCircle& msg) {}
};

// The voice bubble of a voice letter: as wide as the clip is long, up to a minute.
class TDXVZoneBarbCellVoice : public pf::UIView {
public:
    static std::shared_ptr<TDXVZoneBarbCellVoice> initWithFrame(const pf::CGRect& frame);
    explicit TDXVZoneBarbCellVoice(const pf::CGRect& frame) : pf::UIView(frame) {}
    // Shows the letter's first voice item and whether it plays; a letter without one changes
    // nothing.
    void setupData(TDXDataMsgCircle& letter);
    void layoutSubviews() override;
    // The bubble's width for a clip of `seconds` in a view `width` wide.
    static double bubbleWidth(double width, uint32_t seconds);
    static double bubbleHeight() { return tdxw::isLargeScreen() ? 46 : 43; }

    std::weak_ptr<pf::UIImageView> imgV;
    std::weak_ptr<TDXImageView> imageV;
    std::weak_ptr<pf::UILabel> labSecond;
    TDXCircle msg;

private:
    void build();
};

// One counter of the summary row: confirmed (0), unconfirmed (1) or comments (2).
class TDXVZoneBarbCellExpendItem : public pf::UIView {
public:
    static std::shared_ptr<TDXVZoneBarbCellExpendItem> initWithType(int type, long count);
    TDXVZoneBarbCellExpendItem(int type, long count) : type(type), count(count) {}
    void updateCount(long value);
    void layoutSubviews() override;

    int type = 0;
    long count = 0;
    std::weak_ptr<pf::UIImageView> imgVIcon;
    std::weak_ptr<pf::UILabel> labCount;
};

// The class-level row heights of a letter, by how the user sees it.
class TDXVZoneBarbCellKind : public TDXVZoneCellKind {
public:
    double getCellH_Header(TDXDataMsgCircle& msg) const override;
    double getCellH_Text(TDXDataMsgCircle& msg) const override;
    double getCellH_Image(TDXDataMsgCircle& msg) const override;
    double getCellH_Loc(TDXDataMsgCircle&) const override { return 0; }
    double getCellH_Time(TDXDataMsgCircle& msg) const override;
    double getCellH_Expand(TDXDataMsgCircle& msg) const override;
};

class TDXVZoneBarbCell : public TDXVZoneCell, public TDXSwipeTableCellDelegate {
public:
    static constexpr double kRowTime = 36, kRowExpand = 36;
    static constexpr double kDeleteWidth = 60;

    using TDXVZoneCell::TDXVZoneCell;
    static const TDXVZoneCellKind& kind();
    static double getCellHeight(TDXDataMsgCircle& msg) { return kind().getCellHeight(msg); }
    static double getCellHeight(const TDXCircle& msg) { return msg ? getCellHeight(*msg) : 0; }
    const TDXVZoneCellKind& cellKind() const override { return kind(); }

    void updateView_Header(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Text(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Image(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Loc(pf::UIView&, TDXDataMsgCircle&) override {}
    void updateView_Time(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Expand(pf::UIView& row, TDXDataMsgCircle& msg) override;
    // The summary row: confirmed, comments and (own letters only) unconfirmed counters.
    void drawExpand(TDXDataMsgCircle& msg);
    // Redraws the voice bubble's playing state.
    void updateVoicePlayStatus(const TDXCircle& msg);

    void actionTapedToPlayerInfo();
    void actionTapedToPlayVoice();
    void actionTapedToConfirm();
    void actionTapedUnConfirm();
    // Asks only as the long press begins.
    void actionTapedToChangeMode(pf::UIGestureRecognizer& g);
    void actionTapedToComment();

    void cellElementClicked(TDXTableViewCell& cell) override;
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;

    std::weak_ptr<TDXVZoneBarbCellDelegate> barbCellDelegate;
    std::weak_ptr<TDXImageView> imageV;
    std::weak_ptr<TDXVZoneBarbCellVoice> voiceView;

private:
    template <class F>
    void tell(F&& f) {
        auto d = barbCellDelegate.lock();
        if (d && msg) f(*d);
    }
};
