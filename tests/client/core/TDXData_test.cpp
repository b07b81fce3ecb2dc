#include "client/core/TDXData.h"

#include <gtest/gtest.h>

namespace {

class Sample : public TDXDataKind<Sample> {
public:
    void setDefaultValue() override { value = 4; }
    void updateWithTlv(const TDXTLV* tlv) override {
        TDXData::updateWithTlv(tlv);
        if (tlvData) value = tlvData->seekInt(1);
    }
    void updateWithData(const TDXSharedBytes& data) override {
        TDXData::updateWithData(data);
        value = TDXPacked(*data).u32(0);
    }
    uint32_t value = 0;
};

TEST(TDXData, BuiltFromTlvKeepsOnlyTheBytes) {
    TDXTLV t;
    t.setCmd(0x802);
    t.setCode(77);
    t.addTagWithInt(1, 9);
    auto r = TDXData::initWithTlv<Sample>(&t);
    EXPECT_EQ(r->value, 9u);
    ASSERT_TRUE(r->tlvData);
    EXPECT_EQ(r->tlvData->cmd(), 0u);
    EXPECT_EQ(r->tlvData->storedCode(), 0u);
    EXPECT_EQ(r->tlvData->data(), t.data());
}

TEST(TDXData, MissingSourceKeepsDefaults) {
    auto r = TDXData::initWithTlv<Sample>(static_cast<const TDXTLV*>(nullptr));
    EXPECT_EQ(r->value, 4u);
    EXPECT_FALSE(r->tlvData);
    auto c = std::static_pointer_cast<Sample>(r->copy());
    EXPECT_EQ(c->value, 4u);
}

TEST(TDXData, CopyRereadsTheSource) {
    TDXTLV t;
    t.addTagWithInt(1, 9);
    auto r = TDXData::initWithTlv<Sample>(&t);
    r->value = 100;
    r->isSelected = true;
    auto c = std::dynamic_pointer_cast<Sample>(r->copy());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->value, 9u);
    EXPECT_FALSE(c->isSelected);

    auto bytes = std::make_shared<const TDXBytes>(TDXBytes{5, 0, 0, 0});
    auto b = TDXData::initWithData<Sample>(bytes);
    auto bc = std::static_pointer_cast<Sample>(b->copy());
    EXPECT_EQ(bc->aData.get(), bytes.get());
    EXPECT_EQ(bc->value, 5u);
}

TEST(TDXData, EqualityIsIdentity) {
    TDXTLV t;
    t.addTagWithInt(1, 9);
    auto a = TDXData::initWithTlv<Sample>(&t);
    auto b = TDXData::initWithTlv<Sample>(&t);
    EXPECT_TRUE(a->isEqual(a.get()));
    EXPECT_FALSE(a->isEqual(b.get()));
}

TEST(TDXData, PackedReadsPadShortRecords) {
    TDXBytes b{1, 2, 3, 'a', 'b', 'c'};
    TDXPacked p(b);
    EXPECT_EQ(p.u32(0), 0x61030201u);
    EXPECT_EQ(p.u64(4), 0x6362u);
    EXPECT_EQ(p.u32(100), 0u);
    EXPECT_EQ(p.text(3, 2), "ab");
    EXPECT_EQ(p.text(3, 50), "abc");
}

}  // namespace
