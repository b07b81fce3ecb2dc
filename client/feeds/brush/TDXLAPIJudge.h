// The judge command class: going on and off duty as a fish-police officer, verdicts on review
// tasks, the report lists and work history, the reported content of a task and one's own police
// figures; with the names of the police levels, work classes and verdict types. Every completion
// runs on the main queue and gets the answer's result whatever its status.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXLAPI.h"
#include "client/feeds/brush/TDXJudgeRecords.h"

// What the list download fetches.
enum : uint32_t {
    kJudgeListReports = 1,   // TDXDataReportLists
    kJudgeListReported = 2,  // TDXDataReportedLists
    kJudgeListHistory = 3,   // TDXDataGetjobHistory
};

// Duty parameters and the flag a verdict is sent with.
enum : uint8_t {
    kJudgeOffDuty = 0,
    kJudgeOnDuty = 1,
    kJudgeCheckFlag = 1,
};

class TDXLAPIJudge : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIJudge"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue queue, TDXResultBlock block) {
        cmdPostAs(apiClassOf<TDXLAPIJudge>(), tlv, std::move(queue), std::move(block));
    }

    using ListBlock =
        std::function<void(const std::vector<std::shared_ptr<TDXData>>&, const TDXDataErrorPtr&)>;
    using DetailBlock =
        std::function<void(const std::shared_ptr<TDXDataBeportedDetail>&, const TDXDataErrorPtr&)>;
    using PoliceBlock =
        std::function<void(const std::shared_ptr<TDXDataMyPoliceInfo>&, const TDXDataErrorPtr&)>;

    static void changeJudgeStatusWithParam(uint8_t param, uint16_t workClass, TDXResultBlock block);
    static void policeCheckWithType(uint8_t type, uint8_t flag, uint64_t code, uint32_t token,
                                    TDXResultBlock block);
    // A verdict on one task, addressed by the task's own code and token. A task that lacks
    // either cannot be judged: the completion gets a failure and nothing is posted.
    static void policeCheckWithTask(uint8_t type, const TDXDataGetjobHistory& task,
                                    TDXResultBlock block);
    static void downLoadListWithParam(uint32_t kind, uint32_t index, uint32_t count,
                                      uint32_t status, ListBlock block);
    static void downLoadBeportedDetailWithCode(uint64_t code, uint32_t token, uint32_t count,
                                               uint32_t status, DetailBlock block);
    static void getMyPoliceInfoWithBlock(PoliceBlock block);

    // "普通用户" for 0, "一级鱼警" to "三级鱼警" for 1-3, empty for any other level.
    static std::string levelText(uint32_t level);
    // The name of work class `bit` (0-6), empty outside.
    static std::string workClassText(uint32_t bit);
    // The name of verdict type 0-7, empty outside.
    static std::string verdictText(uint32_t type);
    static constexpr uint32_t kWorkClassCount = 7;
    static constexpr uint32_t kVerdictCount = 8;
    // The work-class mask of the chosen classes; bits outside the seven classes are dropped.
    static uint16_t workClassMask(const std::vector<uint32_t>& bits);
};
