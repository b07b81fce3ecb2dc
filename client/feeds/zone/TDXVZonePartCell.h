// The feed cell of the game-event zone: friends' game events drawn as cards (a fish cub's walk,
// a pond activity, a shared net, a boat race, a catering game, a purchase, a pond result) and
// merchants' tide posts with the rob button and the waves of tools used on them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/feeds/zone/TDXVZoneCell.h"

class TDXDataMsgSysShop;

// The class-level heights of the game-event cell.
class TDXVZonePartCellKind : public TDXVZoneCellKind {
public:
    double getCellH_Image(TDXDataMsgCircle& msg) const override;
    double getCellH_Expand(TDXDataMsgCircle& msg) const override;
    double getCellH_Action(TDXDataMsgCircle& msg) const override;
    double getCellH_Comment(TDXDataMsgCircle& msg) const override;

    static double height_Walk(TDXDataMsgCircle&) { return 120; }
    static double height_Yutang_Share(TDXDataMsgCircle&) { return 200; }
    static double height_Paper(TDXDataMsgCircle&) { return 50; }
    static double height_PayShare(TDXDataMsgCircle& msg);
    static double height_PoolGameOver(TDXDataMsgCircle&) { return 315; }
    static double height_Net(TDXDataMsgCircle&) { return 158; }
    static double height_Boat(TDXDataMsgCircle&) { return 200; }
    static double height_Cate(TDXDataMsgCircle&) { return 200; }
    // The wave rows of a tide post on its detail page.
    static double height_Assist_Tide(TDXDataMsgCircle& msg);
    static double height_Comment_Tide(TDXDataMsgCircle& msg);
};

class TDXVZonePartCell : public TDXVZoneCell {
public:
    using TDXVZoneCell::TDXVZoneCell;
    static const TDXVZoneCellKind& kind();
    static double getCellHeight(TDXDataMsgCircle& msg) { return kind().getCellHeight(msg); }
    static double getCellHeight(const TDXCircle& msg) { return msg ? getCellHeight(*msg) : 0; }
    const TDXVZoneCellKind& cellKind() const override { return kind(); }

    void updateView_Header(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Image(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Time(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Expand(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Action(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Comment(pf::UIView& row, TDXDataMsgCircle& msg) override;
    std::optional<std::vector<std::string>> getOpration() override;
    void circleOpr(int64_t index, const std::string& imgName) override;

    // Tide waves.
    static void getIndex(TDXDataMsgCircle& wave);
    void drawAssist_Tide(TDXDataMsgCircle& msg);
    void drawComment_Tide(TDXDataMsgCircle& msg);
    // The post's waves in display order, built once per post shown.
    const std::vector<TDXCircle>& sortedWaves(TDXDataMsgCircle& msg);

    // Cards.
    void drawWalk(TDXDataMsgCircle& msg);
    void drawYuTangShare(TDXDataMsgCircle& msg);
    void drawBoat(TDXDataMsgCircle& msg);
    void drawCate(TDXDataMsgCircle& msg);
    void drawNet(TDXDataMsgCircle& msg);
    void drawPayShareWithArr(const std::vector<std::shared_ptr<TDXDataMsgSysShop>>& products,
                             TDXDataMsgCircle& msg);
    void drawImage(const std::shared_ptr<TDXDataText>& text, const pf::CGRect& frame);
    void drawPoolGameOver(TDXDataMsgCircle& msg);
    // The statistics strip of a pond result: four numbers scaled to ten-thousands or
    // hundred-millions under their badges.
    void drawMatchEnd(const std::map<std::string, int64_t>& numbers, double deltay,
                      const pf::CGRect& rect);
    // A count shown on a statistics badge and the badge's image.
    static std::pair<int64_t, std::string> scaledCount(int64_t value);

    void tapGestureHandle_Ads(pf::UIGestureRecognizer& g);
    void tapGestureHandle_Touch(pf::UIGestureRecognizer& g);

    pf::CGRect frameAd;
    std::vector<TDXCircle> mArrWave;

private:
    // Which post mArrWave was built for.
    const TDXDataMsgCircle* wavesOf_ = nullptr;
};
