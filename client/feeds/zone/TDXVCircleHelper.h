// The feeds' stateless helpers: the display text of a post's sub-records (likes, comments,
// notices, props, work events), the height of a post's picture block, and the confirmation
// asked before an action that costs the user fish.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/messages/model/TDXDataMsgCircle.h"

class TDXDataText;
class TDXDataAccount;
namespace pf {
class UIView;
}

class TDXVCircleHelper {
public:
    // The text of a list of sub-records. The cells measure and draw with the same call, so the
    // result depends on the input alone (apart from the colours it leaves on name texts).
    static std::shared_ptr<TDXDataText> analyzeTextObj(const std::vector<TDXCircle>& items,
                                                       int actionType, bool getRepText);
    // The list of props friends brought to a game-event post.
    static std::shared_ptr<TDXDataText> analyzeTextObj(const std::vector<TDXCircle>& items,
                                                       int actionType);
    // The height of a post's picture block; `width` is the side of one picture square.
    static double getImageDisplayHeight(TDXDataMsg& post, double width);
    // The display name of a prop, "未知" for one the client does not know.
    static std::string propName(uint16_t waveType);

    // --- Fish-cost confirmations. ---
    // The confirmation's content: the message and a "do not remind again" box (tag 9).
    static std::shared_ptr<pf::UIView> getCircleAlert(const std::string& message);
    static constexpr int64_t kCheckTag = 9;
    enum class FishCost { Praise, Reply, Publish, Share };
    // Runs `action` at once when the account skips this confirmation (or the edition never
    // asks), else asks first. A confirmation with the box ticked writes the skip flag of the
    // use (saving the account's circle settings where the flag is kept on the server).
    static void confirmFishCost(FishCost use, uint8_t zoneType, const std::string& message,
                                std::function<void()> action);
    // The skip flag a use reads and writes in a zone.
    static uint8_t* skipFlag(TDXDataAccount& account, FishCost use, uint8_t zoneType);
};
