// System notices of the system sessions: the general notice record (game events, system,
// diary, newbie pack, meeting, catering, wallet, residential, rally, room and merchant notices),
// purchases, fish cubs, rankings, the fishing pond and the work area. Each turns the class- and
// type-specific tags of its extension into a kind title, a display text and typed records; a
// notice it has no text for goes to the message record's own parse.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

class TDXDataPlayer;
class TDXDataLiveSecBase;

// --- Records of other features, as far as the notices read them. Packed records read missing
// bytes as zeros. ---

// Silver fish returned to its sender: the friend it was given to and its grams.
class TDXDataSaltSendRecord : public TDXDataKind<TDXDataSaltSendRecord> {
public:
    void updateWithData(const TDXSharedBytes& data) override;
    uint64_t code = 0;
    uint32_t weight = 0;
};

// Expired silver fish: where it came from and its weight in thousandths of a gram.
class TDXDataSaltRecord : public TDXDataKind<TDXDataSaltRecord> {
public:
    void updateWithData(const TDXSharedBytes& data) override;
    uint64_t code = 0;
    uint64_t weight = 0;
};

// A land-poker result: the four seats' players and their scores.
class TDXDataLandPoker : public TDXDataKind<TDXDataLandPoker> {
public:
    static constexpr size_t kSeats = 4;
    void updateWithData(const TDXSharedBytes& data) override;
    std::vector<uint64_t> mArrPlayers;
    std::vector<int32_t> mArrScore;
};

// A shipping order of a fish cub.
class TDXDataGiftOrder : public TDXDataKind<TDXDataGiftOrder> {
public:
    void updateWithData(const TDXSharedBytes& data) override;
    uint64_t code = 0;
};

// A member or applicant of a residential community.
class TDXDataResident : public TDXDataKind<TDXDataResident> {
public:
    uint64_t code = 0, liveCode = 0;
    std::string phone, name, address;
    uint32_t areaCode = 0;
    uint8_t rType = 0, pType = 0;
    uint32_t floor = 0, unit = 0, room = 0;
};

// The pond's props by id, empty for an unknown id.
struct TDXPondHelp {
    static std::string getPropName(uint32_t prop);
};

// --- The notices. ---

class TDXDataMsgSystem : public TDXDataKind<TDXDataMsgSystem, TDXDataMsg> {
public:
    void parseMore(TDXTLV* ext) override;
    // The title as a display text, built from typeName on first read; nullptr without a title.
    std::shared_ptr<TDXDataText> typeNameText();
    void setTypeNameText(std::shared_ptr<TDXDataText> t) { typeNameText_ = std::move(t); }

    std::shared_ptr<TDXDataText> textOther;
    std::string typeName;
    std::shared_ptr<TDXDataRoom> dataRoom;
    std::shared_ptr<TDXDataPlayer> dataPlayer;
    uint64_t invitorCode = 0;
    std::vector<std::shared_ptr<TDXDataSaltSendRecord>> mArrSaltSend;
    std::vector<std::shared_ptr<TDXDataSaltRecord>> mArrSalt;
    uint64_t landCode = 0;
    uint64_t objCode = 0;
    uint32_t count = 0;
    std::shared_ptr<TDXDataText> dataTextDesc;
    uint32_t fishNumber = 0;
    uint32_t fishSize = 0;
    uint32_t selfScore = 0;
    uint32_t tripDistance = 0;
    uint32_t token = 0;
    std::shared_ptr<TDXDataLandPoker> dataPoker;
    std::vector<int32_t> mArrScore;
    uint8_t sex = 0;
    uint64_t winnerCode = 0;
    uint64_t entityCode = 0;
    uint32_t sysTime = 0;
    uint64_t ticketCode = 0;
    uint64_t associationCode = 0;
    uint32_t result = 0;
    std::string tableName;
    std::shared_ptr<TDXDataResident> dataResident;
    std::shared_ptr<TDXDataLiveSecBase> dataSec;
    std::string phone, name, address;
    std::string applyReason;
    std::string reply;
    // The diary notice's codes already shown elsewhere (tags 0x32, then 0x32F).
    std::vector<uint64_t> mArrCodes;

private:
    void parseSystem(TDXTLV& ext, TDXDataText& t);
    void parseGame(TDXTLV& ext, TDXDataText& t);
    void parseRoomNotice(TDXTLV& ext, TDXDataText& t);
    void parseMeeting(TDXTLV& ext, TDXDataText& t);
    void parseCatering(TDXTLV& ext, TDXDataText& t);
    void parseWallet(TDXTLV& ext, TDXDataText& t);
    void parseMerchant(TDXTLV& ext, TDXDataText& t);
    void parseResidential(TDXTLV& ext, TDXDataText& t);
    void parseDiary(TDXTLV& ext, TDXDataText& t);
    void parseRally(TDXTLV& ext, TDXDataText& t);
    void parseLandPoker(TDXTLV& ext);
    std::shared_ptr<TDXDataText> typeNameText_;
};

// Purchases in the props mall (class 5); also a circle post's purchased item.
class TDXDataMsgSysShop : public TDXDataKind<TDXDataMsgSysShop, TDXDataMsg> {
public:
    void parseMore(TDXTLV* ext) override;
    // The product's name and "*count", fixed at first read.
    std::shared_ptr<TDXDataText> nameText();
    void setNameText(std::shared_ptr<TDXDataText> t) { nameText_ = std::move(t); }

    std::string typeName;
    std::string imgIcon;
    uint64_t productID = 0;
    uint32_t count = 0;

private:
    std::shared_ptr<TDXDataText> nameText_;
};

// Fish cubs (class 10).
class TDXDataMsgSysGift : public TDXDataKind<TDXDataMsgSysGift, TDXDataMsg> {
public:
    static constexpr const char* kKeyAllMyGifts = "key_all_my_gifts";
    static constexpr const char* kNotificationGiftSuccess = "key_gift_success";
    void parseMore(TDXTLV* ext) override;

    std::string typeName;
    std::shared_ptr<TDXDataGift> dataGift;
    std::shared_ptr<TDXDataGiftOrder> dataOrder;

private:
    void noteAdopted();
};

// Rankings (class 20).
class TDXDataMsgSysRank : public TDXDataKind<TDXDataMsgSysRank, TDXDataMsg> {
public:
    void parseMore(TDXTLV* ext) override;
    std::string typeName;
    uint8_t type = 0;
};

// The fishing pond (class 6): seats taken, duels for seats, fish hooked.
class TDXDataMsgSysPool : public TDXDataKind<TDXDataMsgSysPool, TDXDataMsg> {
public:
    void parseMore(TDXTLV* ext) override;
    std::shared_ptr<TDXDataText> textDefier();
    std::shared_ptr<TDXDataText> textbyDefier();
    void setTextDefier(std::shared_ptr<TDXDataText> t) { textDefier_ = std::move(t); }
    void setTextbyDefier(std::shared_ptr<TDXDataText> t) { textbyDefier_ = std::move(t); }

    uint64_t master = 0;
    uint32_t schedule = 0;
    uint32_t seatNumber = 0;
    uint64_t defier = 0;
    uint64_t byDefier = 0;
    uint32_t defierProp = 0;
    uint32_t byDefierProp = 0;
    uint64_t podCode = 0;

private:
    std::shared_ptr<TDXDataText> textDefier_, textbyDefier_;
};

// The work area (class 18): applications, replies, companies, clock-ins, diaries, tasks,
// certificates and the monthly ranking.
class TDXDataMsgSysWork : public TDXDataKind<TDXDataMsgSysWork, TDXDataMsg> {
public:
    void parseMore(TDXTLV* ext) override;

    std::string typeName;
    std::shared_ptr<TDXDataText> typeNameText;
    uint64_t code = 0;
    std::shared_ptr<TDXDataText> codeText;
    uint64_t entityCode = 0;
    uint64_t roomCode = 0;
    std::string name;
    uint64_t phoneNumber = 0;
    std::string address;
    std::string work;
    uint8_t sex = 0;
    uint8_t age = 0;
    std::string phone;
    std::string IDCard;
    std::string reason;
    uint32_t department = 0;
    uint8_t role = 0;
    std::string roleName;

private:
    void readApplicant(TDXTLV& ext);
};
