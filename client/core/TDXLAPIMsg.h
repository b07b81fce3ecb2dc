// The message command class. The channel, the related-circle count and the failure texts live
// here in the command layer because the shell holds the channel open; the commands that take
// message records are defined by the message model (client/messages/api), which owns those
// records, so only code that links the message model may call them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "client/core/TDXLAPI.h"

class TDXDataMsg;
class TDXDataMedia;
class TDXDataMediaTag;
class TDXDataMsgSysFriend;
class TDXDataTowerPoker;
class TDXDataPokerDetail;

class TDXLAPIMsg : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIMsg"; }
    static constexpr bool kMinusOneFails = true;
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIMsg>(), tlv, std::move(q), std::move(b));
    }

    // Failure texts by command and status; commands of the first table never fall through to
    // the poker table.
    static std::optional<std::string> parseMoreError(TDXDataError& e);
    static std::optional<std::string> parseGamePokerError(TDXDataError& e);

    // Registers (flag 0) or unregisters (flag 1) the message channel. The block hears every
    // answer: 0x10065 for each engine event while registered. A code other than 0 addresses
    // the command to that account instead of the logged-in one.
    static void msgRegister(uint8_t flag, TDXResultBlock block, uint64_t code = 0);
    // The number of related circle messages of a zone type (action 2 asks for the count); the
    // block gets count and code, both 0 on failure.
    static void msgRecordCircleRelatedMsg(
        uint8_t zoneType, uint8_t action,
        std::function<void(uint32_t count, uint64_t code, const TDXDataErrorPtr&)> block);

    // --- Defined by the message model. ---
    using MsgPtr = std::shared_ptr<TDXDataMsg>;

    // Sends a message by its class and type. A class-100 message is encoded, posted and
    // returned prepared as the local echo (a circle post is posted but not echoed); the other
    // routed kinds post their own command and return nothing.
    static MsgPtr msgSend(const MsgPtr& msg, TDXResultBlock block);
    // Fish gifts of class 16; types without a command answer -100 and post nothing.
    static void msgSendFish(const MsgPtr& msg, TDXResultBlock block);
    // Stores new values of extension tags of a stored message; an empty tag list sends nothing.
    static void msgUpdateExt(const MsgPtr& msg, const std::vector<uint16_t>& tags,
                             const TDXTLV& values, TDXResultBlock block);
    // Pulls a variant of a message's media (style 0 main, 1 normal, 2 raw) and writes the main
    // variant and documents to the media's file. The engine's local hit (status 1) is found.
    static void msgMediaPull(const MsgPtr& msg, const std::shared_ptr<TDXDataMedia>& media,
                             uint8_t mStyle, TDXResultBlock block);
    // Asks for a page of a conversation's history before (isOld) or after the anchor.
    static void msgRecord(uint64_t code, const MsgPtr& anchor, uint8_t type, bool isOld,
                          TDXResultBlock block);
    // Asks the server to fill the history gap a placeholder stands for.
    static void msgRecordChatDummy(const MsgPtr& dummy, TDXResultBlock block);

    // The special senders msgSend routes to.
    static void msgSendNetShared(const MsgPtr& msg, TDXResultBlock block);
    static void msgSendWorkLocation(const MsgPtr& msg, TDXResultBlock block);
    static void msgSendCateRob(const MsgPtr& msg, TDXResultBlock block);
    static void msgSendFishRob(const MsgPtr& msg, TDXResultBlock block);
    static void msgSendBitRob(const MsgPtr& msg, TDXResultBlock block);

    // Tells the engine which screen is shown.
    static void msgDialogChanged(uint32_t screen, TDXResultBlock block);
    // Sends one attachment, or the media of a message, to several persons or rooms (codes). A
    // picture goes once to all of them; anything else once per receiver with one send id. The
    // block gets the number of sends that succeeded; with no receivers it gets 0 at once.
    static void msgSendMedia(const std::shared_ptr<TDXDataMedia>& media, const MsgPtr& msg,
                             const std::vector<uint64_t>& receivers,
                             std::function<void(uint32_t)> block);
    // The codes of the players among receiver records, in order; other records are skipped.
    static std::vector<uint64_t> receiverCodes(const std::vector<std::shared_ptr<TDXData>>& list);
    // Re-sends a stored message to its conversation, or forwards it to the receivers (codes).
    // The flag is the record's circle type, 0 for a chat message.
    static void msgSendOther(const MsgPtr& msg, uint8_t flag,
                             const std::vector<uint64_t>& receivers, TDXResultBlock block);
    // Re-sends a failed circle action.
    static void msgReSendAction(const MsgPtr& action, TDXResultBlock block);
    // Deletes a message for this account, or revokes it for everybody.
    static void msgDelete(const MsgPtr& msg, bool isRevoke, TDXResultBlock block);
    // Confirms the reading of a fish letter.
    static void msgBarbConfirm(const MsgPtr& msg, TDXResultBlock block);
    // Asks for the sessions of a list level; they arrive as channel events.
    static void msgRecordSession(uint8_t level, TDXResultBlock block);
    // Operates on a session (1 toggle pin, 3 clear unread, 6 ask pin time, 128 delete); the
    // block gets the answer's pin time when present, whatever the status.
    static void msgSessionOpr(uint16_t opr, uint64_t code,
                              std::function<void(uint32_t, const TDXDataErrorPtr&)> block);
    // A page of a circle feed before (isOld) or after the anchor post; owner 0 is no personal
    // page.
    static void msgRecordCircle(uint64_t owner, const MsgPtr& anchor, bool isOld,
                                TDXResultBlock block);
    static void msgRecordCircleServer(uint64_t owner, uint8_t zoneType, uint64_t start,
                                      uint64_t end, TDXResultBlock block);
    // Operates on the list of posts related to the own posts; action 0 names the post.
    static void msgRecordCircleRelatedMsg(
        const MsgPtr& post, uint32_t action,
        std::function<void(uint32_t count, uint64_t code, const TDXDataErrorPtr&)> block);
    // The tide fish of an entity's post; the block gets the weight, 0 on failure.
    static void msgPartFetch(uint64_t entity,
                             std::function<void(uint32_t, const TDXDataErrorPtr&)> block);
    // The message a forward or reply refers to, as a record of the given message's class.
    static void msgGetOriginal(const MsgPtr& msg,
                               std::function<void(MsgPtr, const TDXDataErrorPtr&)> block);
    // Asks for a player's last photo messages; each arrives as a "Notification_MSG" post.
    static void msgRecordPhoto(uint64_t player, TDXResultBlock block);

    // --- Circle records. ---
    using CircleListBlock =
        std::function<void(std::optional<std::vector<MsgPtr>>, const TDXDataErrorPtr&)>;
    using PostBlock = std::function<void(MsgPtr, const TDXDataErrorPtr&)>;
    using MediaTagBlock =
        std::function<void(std::shared_ptr<TDXDataMediaTag>, const TDXDataErrorPtr&)>;
    // Posts a like or touch built by the action record itself.
    static void msgSendCircleAction(const MsgPtr& action, TDXResultBlock block);
    // A page of 30 send-box entries before (isOld) or after the anchor's send identifier. An
    // entry that answers another post keeps that post in mDicCache["main_circle"] (a
    // TDXDataMsgCircle). Nothing on failure.
    static void msgSendBoxList(const MsgPtr& anchor, bool isOld, CircleListBlock block);
    // The post a related record refers to; nullptr when the answer holds none.
    static void msgGetMsgDetail(const MsgPtr& post, PostBlock block);
    // The posts and actions related to the own posts, older than the anchor; nothing on
    // failure.
    static void msgRecordCircleRelatedList(const MsgPtr& anchor, CircleListBlock block);
    // Asks the server to fill the feed gap a placeholder stands for; its posts arrive as
    // channel events. The gap counts as being filled (timeEnd = timeStart) until a failure.
    static void msgRecordCircleDummy(const MsgPtr& dummy, TDXResultBlock block);
    // An honor post of the work area, with its pictures, target, member, level and roles.
    static void msgSendHonor(const MsgPtr& post, TDXResultBlock block);
    // Pulls a standalone media (style 0 default, 1 larger); the block gets the same record
    // with its bytes on the main queue. A failed pull leaves progress at 1.
    static void mediaPull(const std::shared_ptr<TDXDataMediaTag>& tag, uint8_t mStyle,
                          MediaTagBlock block);

    // Answers -100 on the main queue for a kind that has no engine command; posts nothing.
    static void answerNoCommand(const TDXResultBlock& block);

    // --- Send box, stored records, awards and map pictures. ---
    using CountBlock = std::function<void(uint32_t, const TDXDataErrorPtr&)>;
    // Removes a post from the send box, or (post nullptr) the whole send box of zone 0.
    static void msgSendBoxClean(const MsgPtr& post, TDXResultBlock block);
    static void msgSendBoxCount(uint8_t zoneType, CountBlock block);
    // Clears the stored records of a conversation; the block gets how many went.
    static void msgRecordClean(uint64_t code, CountBlock block);
    static void msgRecordCleanSevenMore(const MsgPtr& msg, TDXResultBlock block);
    // The local new-friend notices; nullopt when the answer holds none.
    using FriendList = std::optional<std::vector<std::shared_ptr<TDXDataMsgSysFriend>>>;
    static void msgGetNewFriend(std::function<void(FriendList, const TDXDataErrorPtr&)> block);
    // An award (fish sign-up) operation on a message. Operations 2 and 3 list the players taking
    // part: the block gets their packed operator records, nullopt for the other operations and
    // on failure.
    using OperatorList = std::optional<std::vector<TDXSharedBytes>>;
    static void msgAwardOpr(const MsgPtr& msg, uint32_t opr,
                            std::function<void(OperatorList, const TDXDataErrorPtr&)> block);
    // The food-fish commands have no engine command: they answer -100 and post nothing.
    static void foodSendFish(uint64_t room, uint64_t msgID, uint8_t foodType, TDXResultBlock block);
    static void foodRobFish(uint64_t code, uint64_t entity, uint64_t msgID, uint64_t room,
                            uint8_t foodType, uint32_t token, TDXResultBlock block);
    // The static-map picture of a place (millionths of a degree), from the location cache or
    // the map web service; a fetched picture is cached for the same coordinates.
    static void msgMapPic(
        int32_t longitude, int32_t latitude,
        std::function<void(std::optional<TDXBytes>, std::optional<std::string>)> block);
    // The request path of the static-map picture.
    static std::string mapPicPath(int32_t longitude, int32_t latitude);

    // --- Room poker. A game is named by its sponsor and start time. ---
    using TowerPtr = std::shared_ptr<TDXDataTowerPoker>;
    // Whether the user runs an earlier game: status 527 carries it (room, start time, the
    // 0x2C0 and 0x2F0 values, shown-cards flag, level); otherwise all are 0.
    using PokerInitBlock = std::function<void(bool exists, uint64_t room, uint64_t start,
                                              uint8_t opr, uint8_t canContinue, uint8_t showed,
                                              uint32_t level, const TDXDataErrorPtr&)>;
    static void pokerInitWithRoomCode(uint64_t room, PokerInitBlock block);
    static void pokerStartWithRoomCode(
        uint64_t room, std::function<void(uint64_t, TowerPtr, const TDXDataErrorPtr&)> block);
    static void pokerJoinWithSponsorCode(
        uint64_t sponsor, uint64_t start,
        std::function<void(TowerPtr, const TDXDataErrorPtr&)> block);
    static void pokerGetWithSponsorCode(
        uint64_t sponsor, uint64_t start,
        std::function<void(TowerPtr, const TDXDataErrorPtr&)> block);
    static void pokerPlayWithSponsorCode(uint64_t sponsor, uint64_t start,
                                         const TDXDataTowerPoker& hand, TDXResultBlock block);
    static void pokerFinalWithSponsorCode(
        uint64_t sponsor, uint64_t room,
        std::function<void(uint64_t, TowerPtr, const TDXDataErrorPtr&)> block);
    static void pokerContinueWithSponsorCode(
        uint64_t sponsor, uint64_t room,
        std::function<void(TowerPtr, uint64_t, const TDXDataErrorPtr&)> block);
    static void pokerExitWithSponsorCode(uint64_t sponsor, uint64_t start, TDXResultBlock block);
    static void pokerInfoWithSponsorCode(
        uint64_t sponsor, uint64_t start,
        std::function<void(std::shared_ptr<TDXDataPokerDetail>, const TDXDataErrorPtr&)> block);
};
