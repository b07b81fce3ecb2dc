// The player command class: every read and write of player data the client posts to the
// engine's player module (records by info part, display names, icons, the name-cache warm-up,
// profile and account-setting writes, passwords, phone, linked accounts), the region and
// surname queries, the rankings, and the roles, licences and seals; with the failure texts of
// the player commands. Every completion runs on the main queue unless said otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/core/TDXDataPartion.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataRegion.h"
#include "client/core/TDXLAPI.h"

class TDXDataAccount;

// Where a player read comes from (tag 35104): the device only, the server only, the device as
// an intermediate answer then the server (the completion runs twice), or the device when it
// has a copy, else the server. Any other value is taken as the last.
enum : uint8_t {
    kPlayerGetLocal = 1,
    kPlayerGetServer = 2,
    kPlayerGetLocalThenServer = 3,
    kPlayerGetLocalElseServer = 4,
};

// Info parts of the player-info command.
enum : uint8_t {
    kPlayerPartIcon = 1,
    kPlayerPartName = 2,
    kPlayerPartPersonal = 3,
    kPlayerPartAccount = 4,
    kPlayerPartPhone = 5,
    kPlayerPartCacheNames = 6,
};

// Parts of the profile write and the parameters the profile editors send with them.
enum : uint32_t {
    kPlayerSetID = 0,
    kPlayerSetNameIcon = 1,
    kPlayerSetPersonal = 2,
    kPlayerSetAccount = 3,
    kPlayerSetHome = 4,
    kPlayerSetRegion = 5,

    kPlayerSetNameSign = 0,  // with kPlayerSetNameIcon
    kPlayerSetThumb = 1,
    kPlayerSetMedium = 2,
    kPlayerSetRaw = 3,

    kPlayerSetBirthday = 1,  // with kPlayerSetPersonal
    kPlayerSetZodiac = 2,
    kPlayerSetHoroscope = 3,
    kPlayerSetSurname = 4,
};

// Setting groups of the switch write, and the kind bits of the settings read.
enum : uint32_t {
    kPlayerSettingCycle = 1,
    kPlayerSettingReminder = 2,
    kPlayerSettingWave = 3,
    kPlayerSettingPrivacy = 4,
    kPlayerSettingCarBubble = 5,
    kPlayerSettingFeeds = 6,
    kPlayerSettingPhoneCheck = 256,
    kPlayerSettingPhoneBook = 257,

    kPlayerInfoSwitches = 1,
    kPlayerInfoAccountState = 2,
    kPlayerInfoOperators = 4,
    kPlayerInfoFishChapters = 8,
    kPlayerInfoFishSigns = 16,
};

using TDXPlayerPtr = std::shared_ptr<TDXDataPlayer>;
using TDXRegionPtr = std::shared_ptr<TDXdataRegion>;
using TDXRegionList = std::vector<TDXRegionPtr>;
using TDXPartionList = std::vector<std::shared_ptr<TDXDataPartion>>;

class TDXLAPIPlayer : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIPlayer"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIPlayer>(), tlv, std::move(q), std::move(b));
    }
    // The failure texts of the player commands by command, step (phone change) and status;
    // nothing for pairs without a text, so the common status text applies.
    static std::optional<std::string> parseMoreError(TDXDataError& e);

    using PlayerBlock = std::function<void(const TDXPlayerPtr&, const TDXDataErrorPtr&)>;
    using PhotoBlock =
        std::function<void(const std::shared_ptr<TDXDataPhoto>&, const TDXDataErrorPtr&)>;
    using PartionsBlock =
        std::function<void(const std::optional<TDXPartionList>&, const TDXDataErrorPtr&)>;
    using FishRankList = std::vector<std::shared_ptr<TDXDataFishRank>>;
    using FishRankBlock = std::function<void(const FishRankList&, const TDXDataErrorPtr&)>;
    using SwitchBlock = std::function<void(uint8_t, const TDXDataErrorPtr&)>;
    using RegionListBlock =
        std::function<void(const std::optional<TDXRegionList>&, const TDXDataErrorPtr&)>;
    using RegionBlock = std::function<void(const TDXRegionPtr&, const TDXDataErrorPtr&)>;
    using RegionNameBlock = std::function<void(
        const std::optional<std::map<std::string, std::string>>&, const TDXDataErrorPtr&)>;
    using SurnameBlock =
        std::function<void(const std::shared_ptr<TDXDataSurname>&, const TDXDataErrorPtr&)>;
    using FailureBlock = std::function<void(const std::string&)>;

    // ---- player queries and cached names ----

    // The record of an info part (3 personal, 4 account details) of a code; the record's
    // playerCode stays 0: callers copy the fields they asked for.
    static void getPlayerBasic(uint64_t code, uint8_t part, uint8_t getType, PlayerBlock block);
    // A record whose phone is the user's own number.
    static void getPlayerPhone(uint8_t getType, PlayerBlock block);
    static void getPlayerSign(uint64_t code, uint8_t getType, PlayerBlock block);
    // Style 0 thumbnail, 1 medium, 2 full size; any other asks for no size.
    static void getPlayerIcon(uint64_t code, uint8_t style, uint8_t getType, PhotoBlock block);
    // The name of a player in a context (context code and room token; 0 for none) under a
    // naming rule; the record has the code, the name and its pinyin.
    static void getPlayerDispName(uint64_t context, uint32_t token, uint64_t playerCode,
                                  uint8_t showType, uint8_t getType, PlayerBlock block);
    // Fills the display-text name caches with the names of one kind; the completion gets the
    // parts that came without a name. Runs on a global background queue.
    static void getCacheNameWithType(uint8_t type, PartionsBlock block);
    // The friends-picture data of a player (0: the user); the caller reads the answer TLV.
    // Runs on a global background queue.
    static void getFishPictureWithType(uint32_t type, uint64_t playerCode, TDXResultBlock block);
    // The issuer's then the entity's fish-rank records of a code.
    static void getIssuerAndEntityWithCode(uint64_t code, FishRankBlock block);

    // ---- profile and account-setting writes ----

    // One profile part of the record: see the part and parameter enums. Choosing a sex writes
    // the sex only: a zero birthday is never sent.
    static void setPlayerInfo(const TDXPlayerPtr& player, uint32_t part, uint32_t param,
                              TDXResultBlock block);
    static void setPlayerInfoBirthDay(uint64_t playerCode, uint32_t date, TDXResultBlock block);
    // The three sizes of a new profile picture at once.
    static void setPlayerIcon(uint64_t playerCode, const TDXBytes& thubData,
                              const TDXBytes& mediaData, const TDXBytes& rawData,
                              TDXResultBlock block);
    // Reads the account's settings and applies the first kind bit asked to the logged-in
    // account; a failed read leaves the account as it was.
    static void getPlayerSettingInfoWithParam(uint8_t getType, uint32_t infoParam,
                                              TDXResultBlock block);
    // Writes one setting group from the account's switches.
    static void setPlayerSettingInfo(const std::shared_ptr<TDXDataAccount>& account, uint32_t group,
                                     TDXResultBlock block);
    static void changePassword(const std::string& oldPassword, const std::string& newPassword,
                               TDXResultBlock block);
    static void comparePassword(const std::string& password, TDXResultBlock block);
    // Step 1 checks the numbers, 2 sends a code by SMS, 3 confirms with the code and flag.
    static void changePhone(const std::string& newPhone, const std::string& oldPhone,
                            uint32_t param, uint8_t flag, const std::string& code,
                            TDXResultBlock block);
    static void getPlayerSafeInfo(uint8_t param, TDXResultBlock block);
    static void setPlayerProtection(uint8_t on, TDXResultBlock block);
    // Links the account of an ID under a name.
    static void addAccountRelation(const std::string& tidemarID, const std::string& nickName,
                                   TDXResultBlock block);
    static void setRelationRemin(uint64_t code, uint8_t flag, TDXResultBlock block);
    // The reminder switch of a linked account; 0 when absent or failed.
    static void getRelationRemin(uint64_t code, SwitchBlock block);

    // ---- regions and surnames ----

    // Level 1 countries (parent 0), 2 provinces of a country, 3 cities of a province; each
    // region's regionParent is the parent asked for. Nothing on failure.
    static void getGeographyList(uint32_t level, uint64_t regionCode, RegionListBlock block);
    // The region of a code (the last one of the answer).
    static void getGeographyRegion(uint64_t regionCode, RegionBlock block);
    // {"reginName": name} of a code; nothing on failure.
    static void reverseGeographyWithCode(uint64_t code, RegionNameBlock block);
    // [country, state, city] of a position in millionths of a degree; nothing and an error
    // "获取位置失败" when any step finds nothing.
    static void getGeographySelf(int32_t longitude, int32_t latitude, RegionListBlock block);
    // Kind 1 looks up the surname of an index, 0 lists the common surnames.
    static void getSurName(uint32_t index, uint32_t param, SurnameBlock block);
    static void getSurNameIndex(const std::vector<std::string>& names, SurnameBlock block);

    // ---- rankings ----

    using OmenRankBlock =
        std::function<void(const std::shared_ptr<TDXDataOmen>&, const std::vector<uint32_t>& zodiac,
                           const std::vector<uint32_t>& solar, const std::vector<uint32_t>& element,
                           const std::vector<uint32_t>& sex)>;
    using StepCountBlock = std::function<void(uint32_t count, uint32_t time)>;
    using FiveRankDays = std::vector<std::vector<std::shared_ptr<TDXDataFiveRank>>>;
    using FiveRankBlock = std::function<void(const FiveRankDays&)>;
    using FiveRankUpBlock =
        std::function<void(const std::vector<std::shared_ptr<TDXDataFiveRankUp>>&)>;

    static void playerGetOmenRankWithCode(uint64_t code, OmenRankBlock success,
                                          FailureBlock failure);
    static void playerGetStepCountWithCode(uint64_t code, StepCountBlock success,
                                           FailureBlock failure);
    // Param 0 praises a player's entry of a ranking; 1 refreshes the user's own rankings.
    static void playerGetOmenUpWithParam(uint32_t param, uint64_t playerCode, int8_t rankType,
                                         uint32_t time, TDXResultBlock block);
    // Param 0 the latest `count` days, 3 the day of a time, 1 deletes that day, 2 all days.
    static void playerGetFiveRankWithParam(uint32_t param, uint32_t count, uint64_t time,
                                           FiveRankBlock success, FailureBlock failure);
    static void playerGetFiveRankUpParam(uint8_t param, uint64_t time, uint64_t sender,
                                         int8_t rankType, FiveRankUpBlock success,
                                         FailureBlock failure);
    // The days of a command-800 answer, each the five rankings in rank-type order.
    static FiveRankDays fiveRankDaysWithTLV(const TDXTLV* tlv, uint64_t accountCode);

    // ---- roles, licences and seals ----

    using SealListBlock = std::function<void(
        const std::optional<std::vector<std::shared_ptr<TDXDataSeal>>>&, const TDXDataErrorPtr&)>;
    using RoleListBlock =
        std::function<void(const std::vector<std::shared_ptr<TDXDataOperatorRole>>&)>;
    using LicenseListBlock =
        std::function<void(const std::optional<std::vector<std::shared_ptr<TDXDataLicense>>>&,
                           const TDXDataErrorPtr&)>;
    using SystemRoleListBlock = std::function<void(
        const std::optional<std::vector<std::shared_ptr<TDXDataRoles>>>&, const TDXDataErrorPtr&)>;

    static void playerGetSelalList(SealListBlock block);
    // Role type 44 keeps types 2-9, 147 keeps 48-50, 4096 keeps every record, any other
    // value the records of that type.
    static void playerGetOperatorRoleWithDataType(uint8_t dataType, int64_t roleType,
                                                  RoleListBlock success, FailureBlock failure);
    static bool operatorRoleMatches(int64_t requested, int64_t roleType);
    static void playerGetLicenseWithDataType(uint8_t dataType, LicenseListBlock block);
    static void getSystemRoleListForPerson(SystemRoleListBlock block);
};
