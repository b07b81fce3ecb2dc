// The work and residential records a feed post holds, as far as the post reads and fills them;
// the work and community features complete them with their own screens and answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"

// A row of a score list, a ranking or an attendance search: kept as its packed entry, named
// within the organisation it belongs to.
class TDXDataWorkerScore : public TDXDataKind<TDXDataWorkerScore> {
public:
    static constexpr size_t kEntrySize = 16;
    void setEntityCode(uint64_t code) { entityCode = code; }
    uint64_t entityCode = 0;
    std::shared_ptr<TDXDataText> nameText;
};
class TDXDataWorkerRank : public TDXDataKind<TDXDataWorkerRank, TDXDataWorkerScore> {
public:
    static constexpr size_t kEntrySize = 24;
};
class TDXDataWorkSearch : public TDXDataKind<TDXDataWorkSearch, TDXDataWorkerScore> {
public:
    static constexpr size_t kEntrySize = 16;
};

class TDXDataWorkMission : public TDXDataKind<TDXDataWorkMission> {
public:
    uint64_t missionEntity = 0, missionSponsor = 0;
    uint32_t missionStartTime = 0, missionFinalTime = 0, missionScore = 0;
    uint64_t missionRoomEx = 0, missionMessageCode = 0;
    std::string missionTitle, missionStart, missionFinal, missionContent;
};

class TDXDataWorkerMemo : public TDXDataKind<TDXDataWorkerMemo> {
public:
    bool isChecked = false;
    std::string text;
};
class TDXDataWorkerDiary : public TDXDataKind<TDXDataWorkerDiary> {};
class TDXDataWorkSum : public TDXDataKind<TDXDataWorkSum> {};

// A residential notice; activities and votes extend it.
class TDXDataLiveSecBase : public TDXDataKind<TDXDataLiveSecBase> {
public:
    uint64_t liveCode = 0, playerCode = 0;
    std::string title, content;
    uint64_t liveParent = 0, sponsor = 0;
    uint32_t endTime = 0;
    bool isMulti = false, isHide = false;
    // Photos (TDXDataMediaTag) and, for a vote, its options (TDXDataLiveVoteInfo).
    std::vector<std::shared_ptr<TDXData>> mArrPhoto;
};
class TDXDataLiveActivity : public TDXDataKind<TDXDataLiveActivity, TDXDataLiveSecBase> {
public:
    uint32_t startTime = 0;
    int32_t longitude = 0, latitude = 0;
    uint32_t limit = 0, cost = 0;
    std::string location;
    uint8_t actType = 0;
    uint32_t finishTime = 0;
    uint64_t paperCode = 0;
    bool isReconment = false;
    uint64_t roomCode = 0;
};
class TDXDataLiveVote : public TDXDataKind<TDXDataLiveVote, TDXDataLiveSecBase> {};
class TDXDataLiveVoteInfo : public TDXDataKind<TDXDataLiveVoteInfo> {
public:
    uint32_t mID = 0;
    std::string desc;
    uint32_t count = 0;
    std::vector<std::shared_ptr<TDXData>> mArrPhoto;
};
