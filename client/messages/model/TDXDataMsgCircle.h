// The feed records: a circle or zone post with the records that hang under it (picture items,
// comments, likes and other actions, gifts, clock-ins, results, waves), the action record the
// client sends when the user acts on a post, and the operator entry of a fish award.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/messages/model/TDXDataMsg.h"

class TDXDataPlayer;
class TDXDataMsgSysShop;
class TDXDataLiveSecBase;
class TDXDataWorkSum;
class TDXDataWorkerDiary;
class TDXDataWorkerMemo;
class TDXDataWorkMission;
class TDXDataWorkSearch;
class TDXDataWorkMissionGamer;
class TDXDataWorkMissionMemo;
class TDXDataMsgCircle;
using TDXCircle = std::shared_ptr<TDXDataMsgCircle>;

class TDXDataMsgCircle : public TDXDataKind<TDXDataMsgCircle, TDXDataMsg> {
public:
    // Zone types (the feed a post belongs to).
    enum : uint8_t {
        kZoneFriend = 0,
        kZonePart = 1,
        kZoneWork = 2,
        kZoneLive = 3,
        kZonePerson = 7,
        kZoneBarb = 20,
        kZoneDiary = 31,
    };
    // Circle types that the record's own logic acts on.
    enum : uint8_t {
        kCircleMain = 1,
        kCirclePicture = 2,
        kCircleComment = 3,
        kCircleLike = 10,
        kCircleTouch = 11,
        kCircleFishGift = 17,
        kCircleClockIn = 20,
        kCircleDiarySubmit = 21,
        kCircleDiary = 22,
        kCirclePaper = 23,
        kCircleMissionTaken = 24,
        kCircleMissionDone = 25,
        kCircleReward = 26,
        kCircleRewardExtra = 27,
        kCircleWave = 30,
        kCircleTideResult = 31,
        kCircleBarb = 40,
        kCircleDiaryCheck = 50,
        kCircleDiaryNotice = 51,
        kCircleLiveJoin = 60,
    };

    static TDXCircle init() { return TDXData::init<TDXDataMsgCircle>(); }
    static TDXCircle initWithTlv(const TDXTLV* tlv) {
        return TDXData::initWithTlv<TDXDataMsgCircle>(tlv);
    }
    // A record of the placeholder alone: the 56-byte layout, or the 72-byte layout of the game
    // feed. The defaults when the entry holds no placeholder.
    static TDXCircle initWithDummy(const TDXTLV& entry);
    static TDXCircle initWithDummyPart(const TDXTLV& entry);
    // A post with its sub-records and actions from one entry of a circle history.
    static TDXCircle initWithHistory(const TDXTLV& entry, uint8_t zoneType);

    void setDefaultValue() override;
    void updateWithTlv(const TDXTLV* tlv) override;
    void parseMore(TDXTLV* ext) override;

    // Types 1-3 also make the record a class-100 message of the matching type.
    void setCircleType(uint8_t type);
    // Also the zone of every picture item.
    void setZoneType(uint8_t zone);

    std::shared_ptr<TDXTLV> getSendMsg() override;
    TDXTLV getSendExt() override;

    // The items of a composite post of one media class, in order; nothing when the post has no
    // items at all.
    std::optional<std::vector<TDXCircle>> getMediaArrayWithClass(int8_t mediaClass);
    bool hasNew() const { return timeStart != timeEnd; }
    void setHasNew(bool v) { hasNew_ = v; }
    void prepareUpdate() override;
    void updateWithDummyMsg(const TDXDataMsgCircle& newer);

    // --- Sub-records and notices. ---
    // Files, replaces or removes a sub-record and marks the rows it touches.
    void appendSub(const std::shared_ptr<TDXData>& sub);
    void deelCircleSubChanged(const TDXDataMsgCircle& sub);
    // The records of a circle type sorted by time; nothing for a type without records.
    std::optional<std::vector<TDXCircle>> getSubArrayWithType(uint8_t type, bool asc = true);
    std::vector<TDXCircle> getSubNotice();
    uint8_t getAssitType() const;
    std::optional<std::vector<TDXCircle>> getSubAssit();
    std::vector<TDXCircle> getSubAssit(bool hideAll);
    std::optional<std::vector<TDXCircle>> getWorkCircleSubSum(uint8_t subType);
    bool hasChecked();
    void setHasChecked(bool v) { hasChecked_ = v; }
    bool isInterested();
    void setIsInterested(bool v) { isInterested_ = v; }

    // --- Zone parsing and display texts. ---
    void parseMoreFriend(TDXTLV& ext, TDXDataText& txt);
    void parseMorePart(TDXTLV& ext, TDXDataText& txt);
    void parseMoreWork(TDXTLV& ext, TDXDataText& txt);
    void parseMoreLive(TDXTLV& ext, TDXDataText& txt);
    void parseMoreBarb(TDXTLV& ext, TDXDataText& txt);
    std::shared_ptr<TDXDataText> replyToName();
    std::shared_ptr<TDXDataText> workerTxt();
    std::shared_ptr<TDXDataText> workerRankTxt();
    std::shared_ptr<TDXDataText> componyTxt();
    std::shared_ptr<TDXDataText> paperTxt();
    std::shared_ptr<TDXDataText> addressText();
    std::shared_ptr<TDXDataText> txtLive();
    void setReplyToName(std::shared_ptr<TDXDataText> t) { replyToName_ = std::move(t); }
    void setWorkerTxt(std::shared_ptr<TDXDataText> t) { workerTxt_ = std::move(t); }
    void setWorkerRankTxt(std::shared_ptr<TDXDataText> t) { workerRankTxt_ = std::move(t); }
    void setComponyTxt(std::shared_ptr<TDXDataText> t) { componyTxt_ = std::move(t); }
    void setPaperTxt(std::shared_ptr<TDXDataText> t) { paperTxt_ = std::move(t); }
    void setAddressText(std::shared_ptr<TDXDataText> t) { addressText_ = std::move(t); }
    void setTxtLive(std::shared_ptr<TDXDataText> t) { txtLive_ = std::move(t); }
    std::string disTanceText();
    void setDisTanceText(std::string s) { disTanceText_ = std::move(s); }
    std::string workAwardName() const;
    std::optional<std::string> workSubmitText() const;
    std::string workSearchTimeStart() const;
    std::string workSearchTimeEnd() const;
    void setWorkSearchTimeStart(std::string s) { workSearchTimeStart_ = std::move(s); }
    void setWorkSearchTimeEnd(std::string s) { workSearchTimeEnd_ = std::move(s); }
    static std::string getWaveToolName(uint16_t waveType);
    static std::string getWaveToolImageName(uint16_t waveType);
    // Drops pictures and icons held in memory and marks every row for a new layout.
    void prepareForReuse();
    std::vector<std::shared_ptr<TDXDataPlayer>>& mArrBarb() { return mArrBarb_; }

    // Structure and placeholder.
    bool isFreeCopy = false;
    // A post's groups, one per circle type; a group's own records. An ordinary group heads its
    // own list without owning itself, so read the records through getSubArrayWithType, whose
    // lists own every entry.
    std::vector<TDXCircle> mArrSubs;
    uint8_t circleType = 0;
    uint32_t msgCircleIndex = 0;
    uint32_t dummyTimeSecond = 0, dummyTimeMicro = 0;
    uint32_t actCount = 0;
    uint32_t isPhoto = 0;
    uint64_t timeStart = 0, timeEnd = 0;
    uint32_t timeCreate = 0, timeMini = 0;
    bool isRelated = false, isURL = false, isTop = false;
    uint8_t zoneType = 0;
    bool isBarb = false;
    bool isFriend = false;

    // Work circle.
    uint8_t workMainType = 0;
    uint32_t workAssistCount = 0;
    uint8_t workSubType = 0;
    uint64_t workerCode = 0;
    uint8_t workSubmitType = 0;
    uint32_t workDepart = 0;
    std::string workDepartName;
    std::shared_ptr<TDXDataWorkSum> workSum;
    bool luckyGet = false;
    uint8_t workReward = 0;
    uint32_t workOnTotal = 0;
    uint8_t workOnLate = 0;
    int32_t workLongitude = 0, workLatitude = 0;
    int32_t entityLongitude = 0, entityLatitude = 0;
    bool isEntityLocaion = false;
    uint8_t workClockType = 0;
    uint8_t companyType = 0;
    double distance = 0;
    bool isDailyScore = false;
    uint32_t diaryScoreDate = 0;
    std::string diarySchedule;
    std::shared_ptr<TDXDataText> txtSeal;
    uint32_t fishCount = 0, studyScore = 0;
    bool result = false;
    std::vector<std::shared_ptr<TDXDataWorkSearch>> mArrResults;
    uint64_t workSearchEntityCode = 0;
    uint32_t workSearchStartTime = 0, workSearchEndTime = 0;
    uint8_t workSearchType = 0, workSearchMode = 0, workSearchClockType = 0;
    std::string strWorkSearchClockType;
    std::shared_ptr<TDXDataWorkerDiary> diary;
    std::shared_ptr<TDXDataWorkerMemo> memo;
    bool isDiary = false, isPer = false, isSearch = false, hasCheckRole = false;
    std::string lessonName;
    std::shared_ptr<TDXDataWorkMission> dataMisssion;
    bool missionSuccess = false;
    uint32_t missionScore = 0;
    uint64_t missionGamer = 0;
    std::string missionLession;
    std::vector<std::shared_ptr<TDXDataWorkMissionGamer>> mArrGamer;
    std::vector<std::shared_ptr<TDXDataWorkMissionMemo>> mArrTaskMemo;
    std::string missionTimespan, missionDistance, missionSpeed, missionStatus;
    uint64_t honorTarget = 0, honorMember = 0;
    uint32_t honorLevel = 0;
    std::vector<uint32_t> honorRole;

    // Tides and game events.
    bool isTide = false, tideCanRob = false;
    uint8_t tideFrom = 0;
    bool tideSecret = false;
    uint32_t tideLevel = 0, tideFishType = 0;
    uint32_t schedule = 0;
    uint32_t waveCount = 0, waveCountHistory = 0;
    uint16_t waveType = 0;
    uint32_t waveFishCount = 0;
    uint64_t waveFrom = 0;
    uint32_t waveTypeIndex = 0;
    std::shared_ptr<TDXDataText> waveTxt;
    std::vector<std::shared_ptr<TDXDataMsgSysShop>> mArrPayShare;

    // View state and residential.
    bool isTextDetail = false, isDetailPage = false;
    uint8_t typeSub = 0, luckyTag = 0;
    std::string strMain;
    std::shared_ptr<TDXDataLiveSecBase> liveSecB;

    // Rows that need a new layout; the feed cell clears them once drawn.
    bool isChangedHeader = true, isChangedText = true, isChangedImage = true, isChangedLoc = true,
         isChangedTime = true, isChangedExpand = true, isChangedAction = true,
         isChangedComment = true, isChangedNotify = true;

private:
    void setAllChanged();
    // Reads the wave record of a tide post's sub-record.
    void parseWave(std::span<const uint8_t> record);
    // The fish-gift sentence of a class-16 post.
    void parseFishGift(TDXTLV& ext, TDXDataText& txt);
    void appendMissionRewards(const TDXDataMsgCircle& done);
    void parsePaper(TDXTLV& ext);
    void appendSelfCopy(uint8_t type);
    TDXCircle firstGroup(uint8_t type) const;

    std::vector<std::shared_ptr<TDXDataPlayer>> mArrBarb_;
    bool hasNew_ = false, hasChecked_ = false, isInterested_ = false;
    std::shared_ptr<TDXDataText> replyToName_, workerTxt_, workerRankTxt_, componyTxt_, paperTxt_,
        addressText_, txtLive_;
    std::optional<std::string> disTanceText_;
    std::string workSearchTimeStart_, workSearchTimeEnd_;
};

// One like or touch on a post, as the 56-byte action record of circle answers and pushes, and
// as the request the client sends when the user acts.
class TDXDataMsgCircleAction : public TDXDataKind<TDXDataMsgCircleAction, TDXDataMsgCircle> {
public:
    static constexpr size_t kRecordSize = 56;
    static std::shared_ptr<TDXDataMsgCircleAction> initWithTlv(const TDXTLV* tlv) {
        return TDXData::initWithTlv<TDXDataMsgCircleAction>(tlv);
    }
    void updateWithTlv(const TDXTLV* tlv) override;
    // The request of command 0x81A; each call draws a new send identifier.
    std::shared_ptr<TDXTLV> getSendMsg() override;

    uint32_t actAttrib = 0;
    uint32_t actValue = 0;
};

// One operator of a fish award: a 24-byte record.
class TDXDataOperator : public TDXDataKind<TDXDataOperator> {
public:
    static constexpr size_t kRecordSize = 24;
    static std::shared_ptr<TDXDataOperator> initWithData(std::span<const uint8_t> bytes) {
        return TDXData::initWithData<TDXDataOperator>(bytes);
    }
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t operatorCode = 0;
    uint64_t time = 0;
    uint64_t playerCode = 0;
};
