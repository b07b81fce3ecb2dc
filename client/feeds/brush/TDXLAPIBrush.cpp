#include "client/feeds/brush/TDXLAPIBrush.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "client/core/TDXAnswerRead.h"
#include "client/feeds/brush/TDXBrushBlock.h"
#include "client/feeds/brush/TDXBrushTags.h"
#include "engine/bridge/TDEngineNames.h"

using namespace brush_tags;

namespace {

// The photo-status report has no name among the engine's commands.
constexpr uint32_t kCmdBrushPhotoStatus = 0x32E;
constexpr size_t kPhotoEntrySize = 16;

std::shared_ptr<TDXTLV> brushRequest(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

// Posts and splits the answer: records for a success, the display text for a failure.
void brushPost(const std::shared_ptr<TDXTLV>& t,
               std::function<void(const TDXDataErrorPtr&)> success,
               TDXLAPIBrush::FailBlock failure) {
    TDXLAPIBrush::cmdPost(t, TDXClientEnv::mainQueue(),
                          [success = std::move(success), failure](const TDXDataErrorPtr& e) {
                              if (e && e->succeed()) {
                                  if (success) success(e);
                              } else if (failure) {
                                  failure(e ? e->errDesc() : std::string());
                              }
                          });
}

TDXBytes topicCodesOf(const TDXLAPIBrush::Topics& topics) {
    TDXBytes out;
    for (const auto& topic : topics) {
        if (!topic) continue;
        for (size_t k = 0; k < 8; ++k)
            out.push_back(static_cast<uint8_t>(topic->topicCode >> (8 * k)));
    }
    return out;
}

std::vector<uint64_t> codesOf(const TDXBytes& list) {
    std::vector<uint64_t> out;
    TDXPacked p(list);
    for (size_t off = 0; off + 8 <= list.size(); off += 8) out.push_back(p.u64(off));
    return out;
}

}  // namespace

std::optional<std::string> TDXLAPIBrush::parseMoreError(TDXDataError& e) {
    static const std::map<std::pair<int32_t, int32_t>, const char*> kTexts = {
        {{_Cmd_Acct_Land_Set_Topic_Public, 517}, "描述长度不符"},
        {{_Cmd_Acct_Land_Set_Topic_Public, 553}, "编辑失败"},
        {{_Cmd_Acct_Land_Set_Topic_Public, 558}, "标签已满"},
        {{_Cmd_Acct_Land_Set_Topic_Public, 575}, "被举报过，不得编辑"},
        {{_Cmd_Acct_Land_Get_Load, 80}, "land还没注册"},
        {{_Cmd_Acct_Land_Get_Load, 0x10100}, "无本地数据"},
        {{_Cmd_Wave_Trip_Fish, 542}, "鱼数不足"},
        {{_Cmd_Wave_Trip_Fish, 517}, "克数错误"},
        {{_Cmd_Fish_Trip_Accept, 517}, "数据错误"},
        {{_Cmd_Fish_Trip_Accept, 522}, "记录不存在"},
        {{_Cmd_Fish_Trip_Accept, 542}, "鱼数不足"},
        {{_Cmd_Fish_Trip_Accept, 556}, "token验证或指定赠送的对象对不上"},
        {{_Cmd_Fish_Trip_Accept, 560}, "记录类型不对"},
        {{_Cmd_Fish_Trip_Accept, kStatusExpired}, "已过期"},
        {{_Cmd_Land_Poker_Set, 517}, "牌不合法"},
        {{_Cmd_Land_Poker_Set, 522}, "牌局不存在"},
        {{_Cmd_Land_Poker_Set, 532}, "不是本牌局参与者"},
        {{_Cmd_Land_Poker_Set, 555}, "已出过牌"},
        {{_Cmd_Land_Poker_Set, 560}, "出牌不符合规则"},
        {{_Cmd_Land_Poker_Set, 1792}, "没上传牌"},
        {{_Cmd_Land_Poker_Get, 571}, "当前没有牌局空位"},
        {{_Cmd_Land_Poker_Get, 522}, "没有该商家投放的牌"},
        {{_Cmd_Land_Poker_Get, 80}, "无此商家账号"},
    };
    auto it = kTexts.find({e.errCMD(), e.errStatus});
    if (it == kTexts.end()) return std::nullopt;
    return std::string(it->second);
}

void TDXLAPIBrush::brushStartWithParam(const TDXDataBrushStartParam& param, DoneBlock success,
                                       FailBlock failure) {
    auto t = brushRequest(_Cmd_Wave_Trip_Wind);
    t->addTagWithInt(kTagLongitude, param.paramLongitude);
    t->addTagWithInt(kTagLatitude, param.paramLatitude);
    t->addTagWithLargeInt(kTagLandCode, param.paramLandCode);
    const TDXBytes topics = topicCodesOf(param.mArrTopic);
    if (!topics.empty()) t->addTagWithData(kTagTopic, topics);
    const std::array<uint8_t, 2> sex = {uint8_t{param.noMale}, uint8_t{param.noFemale}};
    t->addTagWithData(kTagSexFilter, sex);
    brushPost(
        t,
        [success](const TDXDataErrorPtr&) {
            if (success) success();
        },
        std::move(failure));
}

void TDXLAPIBrush::brushSetTopicWithParam(const TDXDataBrushTopicParam& param, DoneBlock success,
                                          FailBlock failure) {
    auto t = brushRequest(_Cmd_Acct_Land_Set_Topic_Public);
    t->addTagWithLargeInt(kTagLandCode, param.paramLandCode);
    t->addTagWithInt(kTagType, param.paramType);
    t->addTagWithString(kTagDesc, param.paramDesc);
    if (param.paramCode != 0) t->addTagWithLargeInt(kTagCode, param.paramCode);
    brushPost(
        t,
        [success](const TDXDataErrorPtr&) {
            if (success) success();
        },
        std::move(failure));
}

void TDXLAPIBrush::brushGetLoadWithLandCode(uint64_t landCode, uint64_t extendCode,
                                            const Topics& waterTopics, int32_t loadType,
                                            uint8_t requestType, LandBlock success,
                                            FailBlock failure) {
    auto t = brushRequest(_Cmd_Acct_Land_Get_Load);
    t->addTagWithLargeInt(kTagLandCode, landCode);
    t->addTagWithInt(kTagType, static_cast<uint32_t>(loadType));
    t->addTagWithInt(kTagRequestType, requestType);
    if (loadType == kBrushLoadTopics) {
        const TDXBytes topics = topicCodesOf(waterTopics);
        if (!topics.empty()) t->addTagWithData(kTagTopic, topics);
    } else if (loadType == kBrushLoadExtend) {
        t->addTagWithLargeInt(kTagCode, extendCode);
    } else if (loadType == kBrushLoadMerchant) {
        t->addTagWithLargeInt(kTagExtendCode, extendCode);
    }
    brushPost(
        t,
        [success](const TDXDataErrorPtr& e) {
            TDXTLV answer = TDXAnswerRead::answerOf(e);
            auto land = TDXData::initWithTlv<TDXDataBrushLand>(&answer);
            TDXTLV request = e->tlvOriginal ? TDXTLV(e->tlvOriginal->data()) : TDXTLV();
            land->landCode = request.seekLargeInt(kTagLandCode);
            if (auto asked = request.seekData(kTagTopic)) {
                // The land's order, each topic once per time it was asked for.
                auto narrowed = std::make_shared<Topics>();
                const auto codes = codesOf(*asked);
                if (land->mArrLandTopics)
                    for (const auto& topic : *land->mArrLandTopics)
                        for (uint64_t code : codes)
                            if (topic->topicCode == code) narrowed->push_back(topic);
                land->mArrLandTopics = narrowed;
            }
            if (success) success(land);
        },
        std::move(failure));
}

void TDXLAPIBrush::brushGetWaterListsWithParam(const TDXDataWaveWaterParam* param,
                                               std::optional<TDXBrushCoordinate> curCoor,
                                               WatersBlock success, FailBlock failure) {
    auto t = brushRequest(_Cmd_Wave_Trip_Water);
    if (param) {
        const std::array<uint8_t, 3> flags = {uint8_t{param->noMale}, uint8_t{param->noFemale},
                                              uint8_t{param->noEntity}};
        t->addTagWithData(kTagWaterFilter, flags);
    }
    brushPost(
        t,
        [success, curCoor](const TDXDataErrorPtr& e) {
            std::vector<std::shared_ptr<TDXDataWaveWater>> waters;
            TDXTLV answer = TDXAnswerRead::answerOf(e);
            if (auto list = answer.seekData(kTagList)) {
                TDXTLV inner(*list);
                for (bool ok = inner.seekTag(kTagWater); ok; ok = inner.nextTLV())
                    waters.push_back(TDXData::initWithData<TDXDataWaveWater>(inner.currentValue()));
            }
            if (curCoor) {
                const int32_t lon = brushCoordinateMicro(curCoor->longitude);
                const int32_t lat = brushCoordinateMicro(curCoor->latitude);
                for (auto& w : waters)
                    w->waterDistance =
                        brushDistanceMetres(lon, lat, static_cast<int32_t>(w->waterLongitude),
                                            static_cast<int32_t>(w->waterLatitude));
                std::stable_sort(waters.begin(), waters.end(), [](const auto& a, const auto& b) {
                    return a->waterDistance < b->waterDistance;
                });
            }
            if (success) success(std::move(waters));
        },
        std::move(failure));
}

void TDXLAPIBrush::brushSendFishWithParam(const TDXDataBrushFishParam& param, DoneBlock success,
                                          FailBlock failure) {
    auto t = brushRequest(_Cmd_Wave_Trip_Fish);
    t->addTagWithInt(kTagFishNumber, param.paramFishNumber);
    t->addTagWithLargeInt(kTagCode, param.paramReciverCode);
    t->addTagWithInt(kTagFishWeight, param.paramFishWeight);
    t->addTagWithString(kTagDesc, param.paramStrDesc);
    t->addTagWithInt(kTagDistance, param.paramDistance);
    t->addTagWithLargeInt(kTagSendID, param.paramSendID);
    brushPost(
        t,
        [success](const TDXDataErrorPtr&) {
            if (success) success();
        },
        std::move(failure));
}

std::vector<std::shared_ptr<TDXDataBrushPhoto>> TDXLAPIBrush::photosOfList(
    std::span<const uint8_t> list) {
    const auto raw = brush_block::fullBlock<kPhotoSlots * kPhotoEntrySize>(list);
    TDXPacked p(raw);
    std::vector<std::shared_ptr<TDXDataBrushPhoto>> present, empty;
    for (uint32_t i = 0; i < kPhotoSlots; ++i) {
        const uint64_t code = p.u64(i * kPhotoEntrySize);
        const uint64_t time = p.u64(i * kPhotoEntrySize + 8);
        auto photo = TDXData::init<TDXDataPhoto>();
        photo->photoCode = code;
        photo->createTime = static_cast<uint32_t>(time);
        photo->dlType = photoSlotDlType(i);
        auto slot = TDXData::init<TDXDataBrushPhoto>();
        slot->setPhotoCode(code);
        slot->photoCreateTime = time;
        slot->photoIndex = i;
        slot->dataPhoto = photo;
        slot->dlType = photo->dlType;
        slot->photoStatus =
            code == 0 ? TDXDataBrushPhoto::kStatusEmpty : TDXDataBrushPhoto::kStatusKnown;
        (code == 0 ? empty : present).push_back(slot);
    }
    std::stable_sort(present.begin(), present.end(), [](const auto& a, const auto& b) {
        return a->photoCreateTime < b->photoCreateTime;
    });
    present.insert(present.end(), empty.begin(), empty.end());
    return present;
}

void TDXLAPIBrush::brushGetPhotosWithAccountCode(uint64_t accountCode, PhotosBlock success,
                                                 FailBlock failure) {
    auto t = brushRequest(_Cmd_Acct_Player_Get_Wave);
    t->addTagWithLargeInt(kTagAccount, accountCode);
    brushPost(
        t,
        [success](const TDXDataErrorPtr& e) {
            TDXTLV answer = TDXAnswerRead::answerOf(e);
            const TDXBytes list = answer.seekData(kTagPhotoList).value_or(TDXBytes());
            if (success) success(photosOfList(list));
        },
        std::move(failure));
}

void TDXLAPIBrush::brushAcceptFishWithSenderCode(uint64_t senderCode, uint32_t waterToken,
                                                 uint64_t waterLink, AcceptBlock success,
                                                 AcceptFailBlock failure) {
    auto t = brushRequest(_Cmd_Fish_Trip_Accept);
    t->addTagWithLargeInt(kTagCode, senderCode);
    t->addTagWithInt(kTagWaveToken, waterToken);
    t->addTagWithLargeInt(kTagLink, waterLink);
    cmdPost(t, TDXClientEnv::mainQueue(), [success, failure](const TDXDataErrorPtr& e) {
        if (e && e->succeed()) {
            TDXTLV answer = TDXAnswerRead::answerOf(e);
            const uint32_t weight = answer.seekInt(kTagFishWeight);
            const uint32_t number = answer.seekInt(kTagFishNumber);
            if (success) success(weight, number);
        } else if (failure) {
            failure(e ? e->errDesc() : std::string(), e && e->errStatus == kStatusExpired);
        }
    });
}

void TDXLAPIBrush::brushUpdataPhotoStatusWithParam(int32_t param, uint8_t status, DoneBlock success,
                                                   FailBlock failure) {
    auto t = brushRequest(kCmdBrushPhotoStatus);
    t->addTagWithInt(kTagType, static_cast<uint32_t>(param));
    t->addTagWithByte(kTagFlag, status);
    brushPost(
        t,
        [success](const TDXDataErrorPtr&) {
            if (success) success();
        },
        std::move(failure));
}
