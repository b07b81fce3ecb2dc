// A headless 375x667@2 screen with a scripted engine and a logged-in account for the zone feed
// tests, builders of the posts the cells show, and a zone stand-in that records the cells'
// requests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../shell/ShellFixture.h"
#include "client/feeds/zone/TDXVZoneCell.h"
#include "platform/ui/UIViewController.h"

// What the cells asked of their zone, one line per request ("7 code=42", "9 index=2", ...).
class RecordingZone : public TDXVZoneCellDelegate {
public:
    void actionZoneCell(const std::shared_ptr<TDXData>& post, int64_t actionType,
                        const TDXZoneConfig& config) override;
    std::vector<std::string> calls;
    std::shared_ptr<TDXData> last;
    TDXZoneConfig lastConfig;
};

class ZoneTest : public ShellTest {
protected:
    static constexpr uint64_t kSelf = 0x200000001;
    static constexpr uint64_t kOther = 0x200000002;

    void SetUp() override;
    void TearDown() override;

    // A friends-zone post of `from` with a text; code distinct per call.
    TDXCircle post(uint64_t from = kOther, const std::string& text = std::string());
    // `n` pictures of w x h points on the post.
    void addPictures(const TDXCircle& p, int n, double w = 200, double h = 150);
    // A sub-record of the post: a comment, a like, a notice...
    TDXCircle addSub(const TDXCircle& p, uint8_t circleType, uint64_t from,
                     const std::string& text = std::string());
    // A text of `lines` short lines.
    static std::string lines(int lines);
    // A cell of kind T bound to `p`, placed in the shown screen at y.
    template <class T = TDXVZoneCell>
    std::shared_ptr<T> showCell(const TDXCircle& p, double y = 0) {
        auto cell = TDXVZoneCell::initWithStyle<T>(pf::UITableViewCellStyle::Default,
                                                   TDXVZoneCell::kCellIdentifier);
        place(cell, p, y);
        return cell;
    }
    void place(const std::shared_ptr<TDXVZoneCell>& cell, const TDXCircle& p, double y);
    // Renders the screen to a PNG under the temporary folder; returns its path.
    std::string render(const std::string& name);

    std::shared_ptr<pf::UIViewController> screen;
    std::shared_ptr<RecordingZone> zone = std::make_shared<RecordingZone>();
    uint64_t nextCode = 0x7100;
};
