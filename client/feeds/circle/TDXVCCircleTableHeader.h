// The header of the circle feeds: the cover across the width, the user's round avatar over its
// lower edge, and the "新消息" bubble that peeks in from the right, or slides open with the
// latest sender and the count of related messages. Taps go to the owning screen's blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/feeds/zone/TDXVCZone.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIImage;
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVCCircleTableHeader : public pf::UIView, public TDXZoneHeaderNewMsg {
public:
    static constexpr double kBubbleW = 122, kBubbleH = 28;
    // The header type of a work entity's cover; any other value is a player's.
    static constexpr uint8_t kTypeEntity = 2;

    // `code` 0 is the logged-in account.
    static std::shared_ptr<TDXVCCircleTableHeader> initWithFrame(
        const pf::CGRect& frame, const std::vector<uint8_t>& rankTypeArray, uint8_t type,
        uint64_t code);
    explicit TDXVCCircleTableHeader(const pf::CGRect& frame) : pf::UIView(frame) {}
    // The cover's height on a screen `width` wide.
    static double coverHeight(double width) { return width * 236 / 320; }
    // The badge's text and width for a count.
    static std::string badgeText(int64_t count);
    static double badgeWidth(int64_t count);

    void updateBackGroundImage(const std::shared_ptr<pf::UIImage>& picture);
    void updateMyheadVeiw(const std::shared_ptr<pf::UIImage>& picture);
    void updateNewMsgView(uint64_t code, uint32_t msgCount) override;
    void updateNewMsgView(uint64_t code, int64_t msgCount);
    void cleanSelf();
    void tapHandler(pf::UIGestureRecognizer& g);
    // Whether the bubble rests open (a count of 1 or more) rather than peeking.
    bool isBubbleOpen() const { return bubbleOpen_; }

    std::weak_ptr<pf::UIImageView> backImageV;
    std::shared_ptr<pf::UIImage> originBackImage;
    std::weak_ptr<pf::UIImageView> imageVMyHead;
    std::weak_ptr<pf::UIView> msgView;
    std::weak_ptr<pf::UILabel> lblMsgCount;
    std::weak_ptr<pf::UIImageView> rightArrow;
    std::function<void()> backgroundClick, myHeadViewClick, newMsgViewClick;

private:
    void setup(uint8_t type, uint64_t code);
    bool bubbleOpen_ = false;
};
