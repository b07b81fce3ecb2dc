// The page of one circle post ("详情"): a zone screen whose list is that post alone, drawn by
// the cell of the post's own zone with its likes and comments open, answering the game actions
// and the fish letter's delete, voice mode and voice playback, and handing the changed post
// back to the feeds when it closes.
#pragma once

#include <memory>
#include <vector>

#include "client/feeds/circle/TDXVZoneBarbCell.h"
#include "client/feeds/zone/TDXVCZone.h"

class TDXFishLetterVoice;

class TDXVCCircleDetail : public TDXVCZone, public TDXVZoneBarbCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCircleDetail";
    static void registerScreens();

    void viewDidLoad() override;
    void setNavigation() override;
    void loadMsg(bool isOld) override;
    void addPullViewNew() override {}
    void addPullViewOld() override {}
    void cleanSelf() override;
    std::shared_ptr<TDXVZoneCell> getZoneCell(const TDXCircle& post) override;
    double getZoneCellHeight(const TDXCircle& post) override;
    void actionZoneCell(const std::shared_ptr<TDXData>& post, int64_t actionType,
                        const TDXZoneConfig& config) override;

    void cellDidClickedToDeleteWithMsg(TDXVZoneBarbCell& cell, const TDXCircle& msg) override;
    void cellDidClickedToChangeVoiceMode(TDXVZoneBarbCell& cell, const TDXCircle& msg) override;
    void cellDidClickedToPlayVoice(TDXVZoneBarbCell& cell, const TDXCircle& msg) override;
    void playAudio(const TDXCircle& post);
    void stopAudio(const TDXCircle& post);
    void updateCellFor(const TDXCircle& post);
    // The listed posts: the one post, or none once it was deleted here.
    std::vector<TDXCircle> posts() const;

    // The post shown; set before the screen loads (or passed as "msgDetail").
    TDXCircle msgDetail;
    std::shared_ptr<TDXFishLetterVoice> voice;
};
