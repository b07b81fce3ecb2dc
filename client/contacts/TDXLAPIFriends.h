// The friend command class: every request of the client to the engine's friend module (module
// 0x0F) encoded as TLV, posted through the engine and turned into friend records, and the texts
// of the module's failure statuses. Completions run on the main queue and get the error last;
// a nil completion is allowed. Commands whose mode asks for the device's data first (mode 3,
// list kind 3) complete twice: with the device's data (0x10065) and then with the server's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/contacts/TDXDataFriend.h"
#include "client/core/TDXLAPI.h"

// Where an answer comes from (tag 35104): the device, the server, the device first as an
// intermediate answer then the server, or the server only when the device had nothing.
enum : uint8_t {
    kFriendGetLocal = 1,
    kFriendGetServer = 2,
    kFriendGetLocalThenServer = 3,
    kFriendGetLocalElseServer = 4,
};

// Kinds of the friend-list command.
enum : uint32_t {
    kFriendListServer = 2,
    kFriendListLocalThenServer = 3,
    kFriendListBlack = 4,
};

// Types of the per-friend setting command; each sends one value.
enum : uint32_t {
    kFriendSetNote = 2,
    kFriendSetHideSendCycle = 3,
    kFriendSetNoticeOff = 4,
    kFriendSetSoundOff = 5,
    kFriendSetVibrateOff = 6,
    kFriendSetHideRecvCycle = 7,
    kFriendSetBlack = 8,
};

// Operations on groups and on their members.
enum : uint32_t {
    kFriendGroupCreate = 1,
    kFriendGroupRename = 2,
    kFriendGroupDelete = 3,
    kFriendGroupAddMembers = 1,
    kFriendGroupRemoveMembers = 2,
};

// Parts of the seal detail: the friends whose seals are on the user's weekdays, the user's seal
// counts by type, the user's charm counts.
enum : uint32_t {
    kSealPartFriends = 1,
    kSealPartSeals = 2,
    kSealPartCharms = 4,
};

using TDXFriendGroupPtr = std::shared_ptr<TDXDataFriendGroup>;
using TDXFriendGroupList = std::vector<TDXFriendGroupPtr>;
using TDXSymbolPtr = std::shared_ptr<TDXDataSymbol>;
using TDXSymbolList = std::vector<TDXSymbolPtr>;
using TDXPlayerList = std::vector<std::shared_ptr<TDXDataPlayer>>;

class TDXLAPIFriends : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIFriends"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIFriends>(), tlv, std::move(q), std::move(b));
    }
    // The friend module's texts by the request's command (and, for groups, its type) and the
    // status; nothing for pairs it has no text for.
    static std::optional<std::string> parseMoreError(TDXDataError& e);

    using ListBlock = std::function<void(const TDXFriendList&, const TDXDataErrorPtr&)>;
    using FriendBlock = std::function<void(const TDXFriendPtr&, const TDXDataErrorPtr&)>;
    using NoteBlock = std::function<void(const std::string&, const TDXDataErrorPtr&)>;
    using FriendshipBlock = std::function<void(uint8_t, const TDXDataErrorPtr&)>;
    using GroupModifyBlock = std::function<void(uint64_t, uint32_t, const TDXDataErrorPtr&)>;
    using GroupListBlock = std::function<void(const TDXFriendGroupList&, const TDXDataErrorPtr&)>;
    using SymbolBlock = std::function<void(const TDXSymbolList&, const TDXDataErrorPtr&)>;
    using SymbolCountBlock =
        std::function<void(const TDXSymbolList&, const TDXSymbolList&, const TDXDataErrorPtr&)>;
    using SealDetailBlock =
        std::function<void(const std::vector<uint64_t>&, const std::vector<uint32_t>&,
                           const std::vector<uint32_t>&, const TDXDataErrorPtr&)>;

    // ---- requests, confirmation and removal ----

    // Asks a player to become a friend, with a greeting; the system session and message codes
    // name the notice the request answers (0: none).
    static void friendRequest(uint64_t code, const std::string& text, uint64_t systemCode,
                              uint64_t msgCode, TDXResultBlock block);
    static void friendRequestConfirm(uint64_t requesterCode, uint64_t systemCode, uint64_t msgCode,
                                     TDXResultBlock block);
    // A reply in a temporary chat with a player who is not a friend.
    static void friendChatTemp(uint64_t code, uint64_t sessionCode, uint64_t msgCode,
                               uint64_t othersCode, const std::string& text, TDXResultBlock block);
    static void friendDelete(uint64_t friendCode, TDXResultBlock block);
    static void friendDelAllWithBlock(TDXResultBlock block);

    // ---- lists ----

    // Every answer of the list command, failed ones too, parsed off the main queue; without a
    // completion the answers are not parsed.
    static void friendGetList(uint32_t kind, uint32_t sign, ListBlock block);
    static void friendGetListWithSign(uint32_t sign, ListBlock block) {
        friendGetList(kFriendListLocalThenServer, sign, std::move(block));
    }
    static void friendGetListFromServer(uint32_t sign, ListBlock block) {
        friendGetList(kFriendListServer, sign, std::move(block));
    }
    static void friendGetBlackList(ListBlock block) {
        friendGetList(kFriendListBlack, 0, std::move(block));
    }
    // The friends of the repeated friend elements of an answer, in answer order.
    static TDXFriendList friendListWithTLV(const TDXTLV* tlv);
    // Codes, note names and seal records of the friends.
    static void friendGetNoteListWithSymbol(uint8_t mode, ListBlock block);

    // ---- one friend ----

    // Relation, settings and daily values of the friend, set on the same record on success.
    static void friendInfo(const TDXFriendPtr& aFriend, FriendBlock block);
    // The friend's note name, stored in the record whatever the status when the answer has
    // one, and on success its seal record.
    static void friendNote(const TDXFriendPtr& aFriend, NoteBlock block);
    static void friendSetting(const TDXFriendPtr& aFriend, uint32_t type,
                              const std::shared_ptr<TDXDataFriendSetting>& data,
                              TDXResultBlock block);
    // 0 when the player is a friend; any other value (the module answers 2) is a stranger.
    static void playerIsMyFriend(uint64_t playerCode, FriendshipBlock block);
    // Parts of the friend on the device: 1 relation and settings, 2 seal record; the lowest
    // part asked is applied.
    static void friendGetInfo(const TDXFriendPtr& aFriend, uint32_t infoPart, TDXResultBlock block);
    // The friend's special link (a seal record). The module does not serve it yet.
    static void friendLink(const TDXFriendPtr& aFriend, TDXResultBlock block);
    // The friends with their links. The module does not serve it yet.
    static void friendGetSignList(ListBlock block);

    // ---- groups ----

    // Creates (with name and members), renames or deletes a group; the completion gets the
    // answer's group code and member count (0 when absent).
    static void friendGroupModify(uint32_t type, uint32_t groupCode, const std::string& name,
                                  const TDXPlayerList& friends, GroupModifyBlock block);
    // Puts players into a group or takes them out.
    static void friendSetGroup(const TDXPlayerList& players, uint32_t type, uint32_t groupCode,
                               TDXResultBlock block);
    static void friendGetAllGroupsGetType(uint8_t mode, GroupListBlock block);
    static void friendGroupDetail(uint32_t groupCode, TDXResultBlock block);

    // ---- fish charms and seals ----

    static void friendSetSymbol(uint64_t friendCode, uint16_t symbolType, TDXResultBlock block);
    static void friendSymbolDetail(uint64_t playerCode, SymbolBlock block);
    // Counts of the charms the player gave and received (answer tags 673, 672).
    static void friendSymbolCount(uint64_t playerCode, SymbolCountBlock block);
    static void friendSymbolSendDetail(const TDXSymbolPtr& symbol, SymbolBlock block);
    static void friendSymbolRecvDetail(const TDXSymbolPtr& symbol, SymbolBlock block);
    // The charms the player shows.
    static void friendSymbolShow(uint64_t playerCode, SymbolBlock block);
    // Puts a seal of a type on a friend's weekday (1 Monday .. 7 Sunday).
    static void friendSign(uint64_t friendCode, uint8_t signType, uint8_t week,
                           TDXResultBlock block);
    // The parts asked (kSealPart*) of the user's seal detail; the lists of other parts, and all
    // lists of an answer that has none, are empty.
    static void friendGetSealDetail(uint8_t mode, uint32_t part, SealDetailBlock block);
};
