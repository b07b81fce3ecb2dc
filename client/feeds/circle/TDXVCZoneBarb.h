// The fish-letter zone: the user's fish letters as a feed, with a guide until the first letter
// is shown, confirmation of received letters, one voice at a time played through the earpiece
// while the screen is open, deletion and revocation, and the list of a letter's receivers who
// have not confirmed yet.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/feeds/circle/TDXVZoneBarbCell.h"
#include "client/feeds/zone/TDXVCZone.h"

class TDXFishLetterVoice;
class TDXDataPlayer;
namespace pf {
class UILabel;
}

// The bar of the header that tells how many related messages wait, from whom.
class TDXVZoneBarbNewBar : public pf::UIControl, public TDXZoneHeaderNewMsg {
public:
    using pf::UIControl::UIControl;
    void updateNewMsgView(uint64_t code, uint32_t msgCount) override;
    std::weak_ptr<pf::UIImageView> imgVIcon;
    std::weak_ptr<pf::UILabel> labCount;
};

class TDXVCZoneBarb : public TDXVCZone, public TDXVZoneBarbCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCZoneBarb";
    static constexpr double kHeaderHeight = 35;
    static void registerScreens();

    TDXVCZoneBarb();
    void setSessionCode(uint64_t code) { sessionCode = code; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void cleanSelf() override;
    std::shared_ptr<pf::UIView> zoneHeaderView() override { return viewHeader(); }
    void addPullViewOld() override {}
    std::shared_ptr<TDXVZoneCell> getZoneCell(const TDXCircle& post) override;
    double getZoneCellHeight(const TDXCircle& post) override;
    void gotoPublish() override;
    void getUnReadCount() override;

    void cellDidClickedToPlayVoice(TDXVZoneBarbCell& cell, const TDXCircle& msg) override;
    void cellDidClickedToPlayerInfo(TDXVZoneBarbCell& cell, const TDXCircle& msg) override;
    void cellDidClickedToConfirm(TDXVZoneBarbCell& cell, const TDXCircle& msg) override;
    void cellDidClickedToUnConfirm(TDXVZoneBarbCell& cell, const TDXCircle& msg) override;
    void cellDidClickedToChangeVoiceMode(TDXVZoneBarbCell& cell, const TDXCircle& msg) override;
    void cellDidClickedToDeleteWithMsg(TDXVZoneBarbCell& cell, const TDXCircle& msg) override;

    void playAudio(const TDXCircle& msg);
    void stopAudio(const TDXCircle& msg);
    void updateCellFor(const TDXCircle& msg);
    bool isFirstTime() const;
    void updataFirstTime();
    void didMsgLoad();
    void actionGotoFirstPublish() { gotoPublish(); }
    void actionClickedNewMessage() { tapRelated(); }
    // A new header each call: the related-message bar at its right.
    std::shared_ptr<pf::UIView> viewHeader();
    // The guide, made on first use.
    std::shared_ptr<pf::UIView> defaultView();
    // The letters listed now, in row order.
    std::vector<TDXCircle> letters() const;

    uint64_t sessionCode = 0;
    bool isSysMicroPlay = false;
    bool needShowHelp = false;
    std::shared_ptr<pf::UIView> viewDefault;
    std::weak_ptr<TDXVZoneBarbNewBar> messageNew;
    std::shared_ptr<TDXFishLetterVoice> voice;

private:
    void restoreVoiceMode();
    bool microRestored_ = true;
};

// The receivers of one letter who have not confirmed it.
class TDXVCZoneBarbUnConfirm : public TDXViewController,
                               public pf::UITableViewDataSource,
                               public pf::UITableViewDelegate,
                               public TDXTableViewCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCZoneBarbUnConfirm";
    void setupData(const std::vector<std::shared_ptr<TDXDataPlayer>>& players) {
        mArrBarb = players;
    }
    using TDXViewController::setupData;
    void viewDidLoad() override;
    void cleanSelf() override;
    void setupUI();

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void cellElementClicked(TDXTableViewCell& cell) override;

    std::vector<std::shared_ptr<TDXDataPlayer>> mArrBarb;
    std::weak_ptr<pf::UITableView> tableView;
};
