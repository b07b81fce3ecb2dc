// The records of a land (the map cell a position lies in) as the land download answers them:
// the land itself, read from the answer's elements, and the packed blocks it owns (region,
// links, neighbours, topics, merchant and item figures). The brush poker game record is the
// message model's TDXDataLandPoker.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"

class TDXDataBrushLand;

// The land's region: six administrative indexes packed into one 64-bit word.
class TDXDataTidemarGeography : public TDXDataKind<TDXDataTidemarGeography> {
public:
    static constexpr size_t kSize = 8;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t geographyNation = 0;
    uint64_t geographyProvince = 0;
    uint64_t geographyCity = 0;
    uint64_t geographyCounty = 0;
    uint64_t geographyTown = 0;
    uint64_t geographyContry = 0;  // the level below the town
};

// How many things of each kind are linked to the land.
class TDXDataLandLink : public TDXDataKind<TDXDataLandLink> {
public:
    static constexpr size_t kSize = 28;
    void updateWithData(const TDXSharedBytes& data) override;

    uint32_t linkHouse = 0, linkEntity = 0, linkClub = 0, linkRoom = 0, linkPlayer = 0,
             linkProduct = 0, linkPaper = 0;
};

// Up to three neighbouring lands per direction; zero codes are no neighbour.
class TDXDataLandNeighbor : public TDXDataKind<TDXDataLandNeighbor> {
public:
    static constexpr size_t kSize = 96;
    void updateWithData(const TDXSharedBytes& data) override;

    using Lands = std::vector<std::shared_ptr<TDXDataBrushLand>>;
    Lands mArrNeighborNorth, mArrNeighborSouth, mArrNeighborEast, mArrNeighborWest;
    // Index by index, and within an index east, west, north, south.
    Lands mArrNeighborAll;
};

// A topic (tag) users attach to a land.
class TDXDataLandTopic : public TDXDataKind<TDXDataLandTopic> {
public:
    static constexpr size_t kSize = 64;
    static constexpr size_t kDescWidth = 48;
    void updateWithData(const TDXSharedBytes& data) override;
    // A topic named only by its code; its text comes with a later land download.
    static std::shared_ptr<TDXDataLandTopic> withCode(uint64_t code);

    bool isTopicSelected() const { return topicSelected; }

    uint64_t topicCode = 0;
    uint32_t topicType = 0;
    uint32_t topicSubmit = 0;
    uint32_t topicPolice = 0;
    uint32_t topicPass = 0;
    uint32_t topicSelect = 0;
    std::string topicDesc;
    bool topicSelected = false;  // chosen by the user on a screen
};

// Merchant figures of the land.
class TDXDataLandEntity : public TDXDataKind<TDXDataLandEntity> {
public:
    static constexpr size_t kSize = 64;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t entityCode = 0;
    uint32_t entityCount = 0;
    uint32_t entitySize = 0;
    uint32_t entitySerial = 0;
    uint64_t entityPaper = 0;
    std::vector<int8_t> mArrEntityRuning;
    uint32_t entityFishOut = 0;
    uint32_t entityUpdateTime = 0;
    uint32_t entityCreateTime = 0;
    int32_t entityLongitude = 0;
    int32_t entityLatitude = 0;
    uint32_t entityFishCount = 0;
    uint32_t entityStock = 0;
};

// Item figures of the land.
class TDXDataLandThings : public TDXDataKind<TDXDataLandThings> {
public:
    static constexpr size_t kSize = 60;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t thingsCode = 0;
    uint32_t thingsFish = 0;
    uint32_t thingsSize = 0;
    uint32_t thingsSalt = 0;
    uint32_t thingsScale = 0;
    uint32_t thingsClass = 0;
    int32_t thingsLongitude = 0;
    int32_t thingsLatitude = 0;
    uint32_t thingsHobbyType = 0;
    uint32_t thingsHobbySub = 0;
    uint32_t thingsCreateTime = 0;
    uint64_t thingsHouse = 0;
    uint32_t thingsLeft = 0;
    uint32_t thingsOdd = 0;
};

// One land as the land download answers it. An absent element leaves its field as it was.
class TDXDataBrushLand : public TDXDataKind<TDXDataBrushLand> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t landCode = 0;  // set by whoever builds the record
    std::shared_ptr<TDXDataTidemarGeography> dataGeography;
    std::shared_ptr<TDXDataLandLink> dataLink;
    std::shared_ptr<TDXDataLandNeighbor> dataNeighbor;
    uint32_t landLongitude = 0;
    uint32_t landLatitude = 0;
    uint64_t landParentCode = 0;
    std::string landStrUrl;
    // Stays unset unless the answer named at least one topic.
    std::shared_ptr<std::vector<std::shared_ptr<TDXDataLandTopic>>> mArrLandTopics;
    std::shared_ptr<TDXDataLandEntity> dataEntity;
    std::shared_ptr<TDXDataLandThings> dataThings;
    bool callFromServer = false;
    bool needPullFromServer = false;  // set by the brush screen
};
