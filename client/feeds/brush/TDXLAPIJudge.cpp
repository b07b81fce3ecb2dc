#include "client/feeds/brush/TDXLAPIJudge.h"

#include <array>

#include "client/core/TDXAnswerRead.h"
#include "client/feeds/brush/TDXBrushTags.h"
#include "engine/bridge/TDEngineNames.h"

using namespace brush_tags;

namespace {

std::shared_ptr<TDXTLV> judgeRequest(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

void judgePost(const std::shared_ptr<TDXTLV>& t, TDXResultBlock handler) {
    TDXLAPIJudge::cmdPost(t, TDXClientEnv::mainQueue(), std::move(handler));
}

template <class R>
void appendRecords(TDXTLV& answer, std::vector<std::shared_ptr<TDXData>>& out) {
    for (auto& r : TDXAnswerRead::recordsOf<R>(answer, kTagList)) out.push_back(r);
}

template <size_t N>
std::string textAt(const std::array<const char*, N>& texts, uint32_t i) {
    return i < N ? texts[i] : "";
}

}  // namespace

void TDXLAPIJudge::changeJudgeStatusWithParam(uint8_t param, uint16_t workClass,
                                              TDXResultBlock block) {
    auto t = judgeRequest(_Cmd_Chat_Set_Police);
    t->addTagWithByte(kTagType, param);
    t->addTagWithShort(kTagWorkClass, workClass);
    judgePost(t, [block](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

void TDXLAPIJudge::policeCheckWithType(uint8_t type, uint8_t flag, uint64_t code, uint32_t token,
                                       TDXResultBlock block) {
    auto t = judgeRequest(_Cmd_Chat_Set_Judge);
    t->addTagWithByte(kTagRequestType, type);
    t->addTagWithByte(kTagFlag, flag);
    t->addTagWithLargeInt(kTagCode, code);
    t->addTagWithInt(kTagToken, token);
    judgePost(t, [block](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

void TDXLAPIJudge::policeCheckWithTask(uint8_t type, const TDXDataGetjobHistory& task,
                                       TDXResultBlock block) {
    if (task.code == 0 || task.token == 0) {
        // A verdict without its task's address would be judged against nothing.
        if (block) {
            auto e = TDXDataError::errWithDesc("举报信息未加载，无法审核");
            TDXClientEnv::mainQueue()([block, e] { block(e); });
        }
        return;
    }
    policeCheckWithType(type, kJudgeCheckFlag, task.code, task.token, std::move(block));
}

void TDXLAPIJudge::downLoadListWithParam(uint32_t kind, uint32_t index, uint32_t count,
                                         uint32_t status, ListBlock block) {
    auto t = judgeRequest(_Cmd_Chat_Get_List);
    t->addTagWithInt(kTagType, kind);
    t->addTagWithInt(kTagIndex, index);
    t->addTagWithInt(kTagCount, count);
    t->addTagWithInt(kTagStatus, status);
    // Several answers of one request add to the same list.
    auto list = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    judgePost(t, [block, kind, list](const TDXDataErrorPtr& e) {
        TDXTLV answer = TDXAnswerRead::answerOf(e);
        switch (kind) {
            case kJudgeListReports:
                appendRecords<TDXDataReportLists>(answer, *list);
                break;
            case kJudgeListReported:
                appendRecords<TDXDataReportedLists>(answer, *list);
                break;
            case kJudgeListHistory:
                appendRecords<TDXDataGetjobHistory>(answer, *list);
                break;
            default:
                break;
        }
        if (block) block(*list, e);
    });
}

void TDXLAPIJudge::downLoadBeportedDetailWithCode(uint64_t code, uint32_t token, uint32_t count,
                                                  uint32_t status, DetailBlock block) {
    auto t = judgeRequest(_Cmd_Police_Ins_Reported);
    t->addTagWithLargeInt(kTagCode, code);
    t->addTagWithInt(kTagToken, token);
    t->addTagWithInt(kTagCount, count);
    t->addTagWithInt(kTagStatus, status);
    auto kept = std::make_shared<std::shared_ptr<TDXDataBeportedDetail>>();
    judgePost(t, [block, kept](const TDXDataErrorPtr& e) {
        TDXTLV answer = TDXAnswerRead::answerOf(e);
        if (answer.seekTag(kTagList)) *kept = TDXData::initWithTlv<TDXDataBeportedDetail>(&answer);
        if (block) block(*kept, e);
    });
}

void TDXLAPIJudge::getMyPoliceInfoWithBlock(PoliceBlock block) {
    auto t = judgeRequest(_Cmd_Chat_Get_Police);
    auto kept = std::make_shared<std::shared_ptr<TDXDataMyPoliceInfo>>();
    judgePost(t, [block, kept](const TDXDataErrorPtr& e) {
        TDXTLV answer = TDXAnswerRead::answerOf(e);
        if (answer.seekTag(kTagList)) *kept = TDXData::initWithTlv<TDXDataMyPoliceInfo>(&answer);
        if (block) block(*kept, e);
    });
}

std::string TDXLAPIJudge::levelText(uint32_t level) {
    static constexpr std::array<const char*, 4> kTexts = {"普通用户", "一级鱼警", "二级鱼警",
                                                          "三级鱼警"};
    return textAt(kTexts, level);
}

std::string TDXLAPIJudge::workClassText(uint32_t bit) {
    static constexpr std::array<const char*, kWorkClassCount> kTexts = {
        "鱼报审核", "产品审核", "Selka举报", "个人举报", "群举报", "商户举报", "申诉审核"};
    return textAt(kTexts, bit);
}

std::string TDXLAPIJudge::verdictText(uint32_t type) {
    static constexpr std::array<const char*, kVerdictCount> kTexts = {
        "色情低俗",           "恶意营销",          "政治敏感",
        "谣言/赌博",          "诈骗/售假",         "违法(暴力恐怖、违禁品等)",
        "侵权(冒名、诽谤等)", "其他违法和不良信息"};
    return textAt(kTexts, type);
}

uint16_t TDXLAPIJudge::workClassMask(const std::vector<uint32_t>& bits) {
    uint16_t mask = 0;
    for (uint32_t b : bits)
        if (b < kWorkClassCount) mask = static_cast<uint16_t>(mask | (1u << b));
    return mask;
}
