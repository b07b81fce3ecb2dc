// The brush command class: starting a brush, the parties it found (with their distance from the
// user), sending and accepting fish, a land's data and topics, and a person's brush photo wall;
// with the failure texts of the brush commands. Every completion runs on the main queue; a
// failure completion gets the status's display text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXLAPI.h"
#include "client/feeds/brush/TDXBrushLandRecords.h"
#include "client/feeds/brush/TDXBrushRecords.h"

// Load types of the land download that add an element of their own (compared exactly).
enum : int32_t {
    kBrushLoadTopics = 0x40,
    kBrushLoadMerchant = 0x80,
    kBrushLoadExtend = 0x100,
    kBrushLoadNeighbor = 0x48,
    kBrushLoadAll = 0x1FF,
};

// Where the engine takes a land from.
enum : uint8_t {
    kBrushLandLocal = 1,
    kBrushLandServer = 2,
    kBrushLandLocalThenServer = 3,
    kBrushLandLocalElseServer = 4,
};

// A position in degrees, as the location layer reports it.
struct TDXBrushCoordinate {
    double latitude = 0;
    double longitude = 0;
};

class TDXLAPIBrush : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIBrush"; }
    static std::optional<std::string> parseMoreError(TDXDataError& e);
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue queue, TDXResultBlock block) {
        cmdPostAs(apiClassOf<TDXLAPIBrush>(), tlv, std::move(queue), std::move(block));
    }

    // The status that tells accepting fish came too late.
    static constexpr int32_t kStatusExpired = 564;

    using DoneBlock = std::function<void()>;
    using FailBlock = std::function<void(const std::string& text)>;
    using LandBlock = std::function<void(const std::shared_ptr<TDXDataBrushLand>&)>;
    using WatersBlock = std::function<void(std::vector<std::shared_ptr<TDXDataWaveWater>>)>;
    using PhotosBlock = std::function<void(std::vector<std::shared_ptr<TDXDataBrushPhoto>>)>;
    using AcceptBlock = std::function<void(uint32_t weight, uint32_t number)>;
    using AcceptFailBlock = std::function<void(const std::string& text, bool expired)>;
    using Topics = std::vector<std::shared_ptr<TDXDataLandTopic>>;

    static void brushStartWithParam(const TDXDataBrushStartParam& param, DoneBlock success,
                                    FailBlock failure);
    static void brushSetTopicWithParam(const TDXDataBrushTopicParam& param, DoneBlock success,
                                       FailBlock failure);
    static void brushGetLoadWithLandCode(uint64_t landCode, uint64_t extendCode,
                                         const Topics& waterTopics, int32_t loadType,
                                         uint8_t requestType, LandBlock success, FailBlock failure);
    // Without a position fix the distances are not known: every water's distance stays 0 and
    // the list keeps the answer's order.
    static void brushGetWaterListsWithParam(const TDXDataWaveWaterParam* param,
                                            std::optional<TDXBrushCoordinate> curCoor,
                                            WatersBlock success, FailBlock failure);
    static void brushSendFishWithParam(const TDXDataBrushFishParam& param, DoneBlock success,
                                       FailBlock failure);
    static void brushGetPhotosWithAccountCode(uint64_t accountCode, PhotosBlock success,
                                              FailBlock failure);
    static void brushAcceptFishWithSenderCode(uint64_t senderCode, uint32_t waterToken,
                                              uint64_t waterLink, AcceptBlock success,
                                              AcceptFailBlock failure);
    static void brushUpdataPhotoStatusWithParam(int32_t param, uint8_t status, DoneBlock success,
                                                FailBlock failure);

    // The nine wall slots of a photo answer's packed list; a list shorter than nine entries
    // gives nine empty slots.
    static std::vector<std::shared_ptr<TDXDataBrushPhoto>> photosOfList(
        std::span<const uint8_t> list);
    // The download type (store address) of wall slot `index`.
    static uint32_t photoSlotDlType(uint32_t index) { return 0x2000 + 0x100 * index; }
    static constexpr size_t kPhotoSlots = 9;
};
