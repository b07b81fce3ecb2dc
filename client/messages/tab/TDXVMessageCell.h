// The row of the message tab: one conversation with its avatar and name, the last message's
// summary, the time, an unread dot, a pin bar, a mute notice, a "NEW" ribbon on the two
// recommendation sessions and a task mark on task rooms. The texts come from the session; the
// cell only fetches the few records the session lacks and redraws itself when they arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "client/widgets/TDXTableViewCell.h"

class TDXDataSession;
class TDXRichTextView;
namespace pf {
class UILabel;
class UIImageView;
class UIView;
}  // namespace pf

// What the row asks of the friends, rooms and work features. A missing source finds nothing;
// each completion runs on the main queue with the code it was asked for.
struct TDXMessageCellSources {
    // A friend's mute setting (hideWarningMsg), or nothing when the friend is unknown.
    std::function<void(uint64_t player, std::function<void(uint64_t, std::optional<bool>)>)>
        friendNotice;
    struct Room {
        uint64_t code = 0;
        uint8_t roomType = 0;
        uint8_t msgNotice = 0;
    };
    // A room record by fetch mode 4, or nothing.
    std::function<void(uint64_t room, std::function<void(std::optional<Room>)>)> room;
    // The level of a task room's first mission, or nothing when it has none.
    std::function<void(uint64_t room, std::function<void(std::optional<uint32_t>)>)> missionLevel;
};

class TDXVMessageCell : public TDXTableViewCellTwo {
public:
    using TDXTableViewCellTwo::TDXTableViewCellTwo;
    static TDXMessageCellSources& sources();

    void setup() override;
    void layoutSubviews() override;

    // The only call the list makes per row: shows the session and redraws every element.
    void setupData(const std::shared_ptr<TDXDataSession>& session);
    void updateNotice();
    void updateName();
    void updateDesc();
    void updateTime();
    void updateBadge();
    void updateTop();

    std::shared_ptr<TDXDataSession> session() const { return session_.lock(); }
    pf::UILabel* labBadge() const { return badge_.lock().get(); }
    pf::UIView* viewTop() const { return top_.lock().get(); }
    pf::UIView* viewIntro() const { return intro_.lock().get(); }
    TDXRichTextView* txtNotice() const { return notice_.lock().get(); }
    pf::UIImageView* imgVTask() const { return task_.lock().get(); }

private:
    bool shows(const TDXDataSession* s) const { return s && session_.lock().get() == s; }

    std::weak_ptr<TDXDataSession> session_;
    std::weak_ptr<pf::UILabel> badge_;
    std::weak_ptr<pf::UIView> top_, intro_;
    std::weak_ptr<TDXRichTextView> notice_;
    std::weak_ptr<pf::UIImageView> task_;
};
