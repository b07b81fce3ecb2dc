// Small records shared by many features: settings entries, papers, basic element records, fish
// weights, client versions, rankings, entity sponsors, history entries, merchant ships and
// community-grid entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"

class TDXDataText;
namespace pf {
class UIImage;
}

// One public or player setting (red-dot badges). Built from bytes holding a TLV.
class TDXKeyValue : public TDXDataKind<TDXKeyValue> {
public:
    void setDefaultValue() override { valueType = 4; }
    void updateWithData(const TDXSharedBytes& data) override;

    uint32_t aKey = 0;
    uint64_t lValue = 0;
    std::string sValue;
    uint8_t valueType = 4;  // 0 text value, else integer value
    uint32_t tabIndex = 0;
    bool isRelated = false;
    uint32_t relateCount = 0;
    uint32_t circleType = 0;
    uint64_t relateCode = 0;
};

// A published article or notice: a 92-byte packed record under tag 739 and a nested TLV with
// name and picture under tag 651.
class TDXDataPaper : public TDXDataKind<TDXDataPaper> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;
    // A display text of the code and name with the picture as icon; made once.
    std::shared_ptr<TDXDataText> nameText();
    // The picture decoded from `dataImg` at each call; nullptr without (decodable) bytes.
    std::shared_ptr<pf::UIImage> image() const;

    uint64_t code = 0;
    uint32_t status = 0;
    bool tranfer = false;
    uint32_t lock = 0;
    uint32_t pay = 0;
    uint32_t fishSize = 0;
    bool note = false;
    bool tide = false;
    bool pool = false;
    uint32_t timeEnd = 0, countRead = 0, createTime = 0, updateTime = 0, countReport = 0,
             countPolice = 0, fishOunt = 0, fishIn = 0, noteOff = 0, noteLen = 0, countGood = 0,
             countBad = 0, countAnswer = 0, noteRealLen = 0;
    std::string paperName;
    std::optional<TDXBytes> dataImg;
    uint64_t entityCode = 0;

private:
    std::shared_ptr<TDXDataText> nameText_;
};

// Basic facts of a player or entity, from the first present of the packed records under tags
// 651 (104 bytes, all fields), 50 (same layout, code and names only) and 10 (184 bytes).
class TDXData5Element : public TDXDataKind<TDXData5Element> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;
    std::shared_ptr<TDXDataText> nameText();
    // The seals as decimal numbers joined by ",".
    std::string sealString() const;

    uint64_t code = 0;
    std::vector<uint8_t> mArrSeal;
    uint8_t special = 0, levelFamous = 0, levelCredit = 0, sex = 0, p2 = 0;
    std::string name, namePinyin;
    bool isFamily = false;

private:
    std::shared_ptr<TDXDataText> nameText_;
};

// A fish kind's weight entry (16 packed bytes).
class TDXDataFishMap : public TDXDataKind<TDXDataFishMap> {
public:
    void updateWithData(const TDXSharedBytes& data) override;
    uint64_t fishType = 0;
    uint32_t version = 0;
    uint32_t fishWeight = 0;
    uint32_t fishWeightMax = 0;
};

// Newest and oldest allowed client versions (16 packed bytes); versions are kept as the
// decimal digits of their three parts (2.0.9 -> 209).
class TDXDataVersion : public TDXDataKind<TDXDataVersion> {
public:
    void updateWithData(const TDXSharedBytes& data) override;
    // "2.0.9" for 209, "2.1" for 210.
    std::string versionNew() const;
    static uint32_t getSendVersion(uint32_t version);
    static uint32_t getCheckVersion(uint32_t packed);

    uint32_t pageType = 0;
    uint32_t versionNow = 0;
    uint32_t versionStart = 0;
    uint32_t versionData = 0;
    uint32_t versionSize = 0;
    std::string versionDesc;
};

// One ranking entry.
class TDXDataRank : public TDXDataKind<TDXDataRank> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;
    // The stored text, or a new one made from the code at each read.
    std::shared_ptr<TDXDataText> txtName() const;
    void setTxtName(std::shared_ptr<TDXDataText> t) { txtName_ = std::move(t); }

    uint64_t code = 0;
    uint32_t rankData = 0;

private:
    std::shared_ptr<TDXDataText> txtName_;
};

// An entity sponsor (at most 72 packed bytes).
class TDXDataEntitySponsor : public TDXDataKind<TDXDataEntitySponsor> {
public:
    void updateWithData(const TDXSharedBytes& data) override;
    uint64_t entityCode = 0;
    uint8_t spotType = 0;
    std::string nameText;
};

// A plain history entry filled by its users.
class TDXDataHistory : public TDXDataKind<TDXDataHistory> {
public:
    uint64_t objCode = 0;
    std::optional<TDXBytes> imgVIcon;
    std::string strTitle;
    std::string strContent;
    uint64_t endTime = 0;
};

// A merchant's ship record. Only its seal list is known to the client; the list is extended
// from the merchant's seal string after loading.
class TDXDataFamous : public TDXDataKind<TDXDataFamous> {
public:
    std::vector<int32_t> mArrSign;
};

// One community-grid entry near the user, as the grid search answers it. The client keeps the
// answer's bytes; the fields are filled by the grid screens.
class TDXDataGrid : public TDXDataKind<TDXDataGrid> {
public:
    uint8_t gType = 0;
    uint64_t code = 0;
    int32_t longitude = 0, latitude = 0;
    uint32_t isJoin = 0;
    bool isRights = false;
    std::string phone;
    std::shared_ptr<TDXData> dataLive;
    std::shared_ptr<TDXData> paperData;
};
