#include "client/core/TDXDataEntity.h"

#include <gtest/gtest.h>

#include "client/core/TDXDataText.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

TDXBytes brief(uint64_t code, uint8_t kind, uint8_t spot, std::vector<uint8_t> seals,
               const std::string& name, size_t size = 104) {
    TDXBytes b(104, 0);
    for (int k = 0; k < 8; ++k) b[k] = static_cast<uint8_t>(code >> (8 * k));
    b[32] = kind;
    b[33] = spot;
    std::copy(seals.begin(), seals.end(), b.begin() + 34);
    std::copy(name.begin(), name.end(), b.begin() + 44);
    b.resize(size);
    return b;
}

TEST(TDXDataEntity, BriefFieldsShortAndFullNames) {
    auto e = TDXData::initWithData<TDXDataEntity>(
        brief(0x99, 0x63, 7, {0, 3, 0, 0, 12, 0, 0, 1}, "渔港"));
    EXPECT_EQ(e->entityCode, 0x99u);
    EXPECT_EQ(e->comType(), 6);
    EXPECT_EQ(e->compAuth, 3);
    EXPECT_EQ(e->spotType(), 7);
    EXPECT_EQ(e->sealString, "0,3,0,0,12,0,0,1");
    EXPECT_EQ(e->name, "渔港");

    // A short brief reads as zero-padded; 44 bytes carry no name.
    auto shortOne = TDXData::initWithData<TDXDataEntity>(brief(0x77, 0x20, 1, {5}, "x", 44));
    EXPECT_EQ(shortOne->entityCode, 0x77u);
    EXPECT_EQ(shortOne->comType(), 2);
    EXPECT_EQ(shortOne->sealString, "5,0,0,0,0,0,0,0");
    EXPECT_EQ(shortOne->name, "");

    // A name filling its 60 bytes without a NUL stops at the field's end, not past it.
    TDXBytes full = brief(1, 0, 0, {}, std::string(60, 'a'));
    full.push_back('b');
    EXPECT_EQ(TDXData::initWithData<TDXDataEntity>(full)->name, std::string(60, 'a'));

    auto none = TDXData::initWithData<TDXDataEntity>(TDXSharedBytes{});
    EXPECT_EQ(none->spotType(), 200);
    EXPECT_FALSE(none->sealString);
}

TEST(TDXDataEntity, InformationTlvOverwritesEveryField) {
    TDXTLV t;
    t.addTagWithLargeInt(_Tag_EntityCode, 42);
    t.addTagWithLargeInt(_Tag_Account, 7);
    t.addTagWithInt(_Tag_Longitude, static_cast<uint32_t>(-118125000));
    t.addTagWithString(_Tag_Address, "海滨路 1 号");
    t.addTagWithInt(_Tag_Rights, 2);
    auto e = TDXData::initWithTlv<TDXDataEntity>(&t);
    e->phone = "stale";
    e->updateWithTlv(&t);
    EXPECT_EQ(e->entityCode, 42u);
    EXPECT_EQ(e->bossCode, 7u);
    EXPECT_EQ(e->longitude, -118125000);
    EXPECT_EQ(e->address, "海滨路 1 号");
    EXPECT_EQ(e->right, 2u);
    EXPECT_EQ(e->phone, "");  // absent: the empty text
    EXPECT_EQ(e->comType(), 0);
}

TEST(TDXDataEntity, UnknownKindIsCompletedFromThePulledBrief) {
    auto e = TDXData::init<TDXDataEntity>();
    e->entityCode = 5;
    EXPECT_EQ(e->comType(), 0);  // nothing pulled yet

    auto pulled = std::make_shared<TDXData>();
    TDXTLV t;
    t.addTagWithData(_Tag_Entity, brief(5, 0x71, 9, {}, "党支部"));
    pulled->updateWithTlv(&t);
    e->nameText()->dataPulled = pulled;
    EXPECT_EQ(e->comType(), 7);
    EXPECT_EQ(e->spotType(), 9);
    EXPECT_EQ(e->comTypeImg(), "ic_work_party");
    e->setComType(1);
    EXPECT_EQ(e->comTypeImg(), "ic_work_party");  // kept once made
    EXPECT_EQ(e->nameText(), e->nameText());
}

TEST(TDXDataEntity, CompanyIconsAndLabels) {
    EXPECT_EQ(TDXDataEntity::getCompanyIconImg(1, false), "ic_work_personal");
    EXPECT_EQ(TDXDataEntity::getCompanyIconImg(6, true), "[警]");
    EXPECT_EQ(TDXDataEntity::getCompanyIconImg(0, true), "");
    EXPECT_EQ(TDXDataEntity::getCompanyIconImg(8, false), "");
}

}  // namespace
