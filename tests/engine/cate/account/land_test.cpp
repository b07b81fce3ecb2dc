// Land data: the land load from the server (stored as it arrives), from the
// user's copy, or both; the request-only arrangement; the land update.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

constexpr uint32_t kAll = 0x1FF;

class LandTest : public AccountUserTest {
protected:
    const uint64_t kLand = Code(7, 99);

    Answer Load(uint32_t mode, uint32_t mask, const std::vector<uint64_t>& topics = {},
                std::vector<Answer>* partial = nullptr, uint32_t extra = 0) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Land, kLand);
        t.AddInt(_Tag_Mode, mask);
        t.AddInt(_Tag_Type, mode);
        if (!topics.empty())
            t.AddTLV(_Tag_Topic, topics.data(), static_cast<uint32_t>(topics.size() * 8));
        return Cmd(_Cmd_Acct_Land_Get_Load | extra, User(), &t, partial);
    }
    static std::string Fill(size_t n, char c) { return std::string(n, c); }

    // A full server answer: every group, one 20-byte topic and a 70-character address.
    CDriveTLV Full() {
        CDriveTLV b;
        b.AddLargeInt(_Tag_Code, 0x1122334455667788ull);
        std::string links(32, '\0');
        for (int i = 0; i < 7; ++i) links[4 * i] = static_cast<char>(i + 1);
        b.AddTLV(_Tag_Link, links.data(), 32);
        std::string n;
        for (char side : {'N', 'S', 'E', 'W'}) n += Fill(24, side);
        b.AddTLV(_Tag_P1, n.data(), 96);
        b.AddInt(_Tag_Longitude, static_cast<uint32_t>(-116000000));
        b.AddInt(_Tag_Latitude, 39000000);
        b.AddLargeInt(_Tag_Parent, 0xAB);
        b.AddString(_Tag_Url, Fill(70, 'u').c_str());
        std::string topic(20, 't');
        uint64_t code = 0x51;
        std::memcpy(topic.data(), &code, 8);
        b.AddTLV(_Tag_Topic, topic.data(), 20);
        b.AddTLV(_Tag_Land_Entity, Fill(10, 'e').data(), 10);
        b.AddTLV(_Tag_Items, Fill(64, 'i').data(), 64);
        return b;
    }
};

TEST_F(LandTest, ServerDataIsAnsweredStoredAndReadBackFromTheDevice) {
    Reply(_Ins_Land_Get_Load, 0, Full());
    Answer s = Load(2, kAll);
    ASSERT_EQ(s.status, 0u);
    PeerRequest r = Only(_Ins_Land_Get_Load);
    EXPECT_EQ(r.nCode, kLand);
    EXPECT_EQ(r.nParam, kAll);
    EXPECT_TRUE(r.bTcp);
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{338, 739, 662}));  // the arguments as received
    CDriveTLV a = s.Tlv();
    EXPECT_EQ(Tags(a),
              (std::vector<uint16_t>{48, 691, 696, 177, 178, 15, 266, 1793, 783, 808, 35105}));
    EXPECT_EQ(Value(a, 266).size(), 71u);  // answered whole from the server
    std::string topic = Value(a, 1793);
    ASSERT_EQ(topic.size(), 64u);
    EXPECT_EQ(topic.substr(20), std::string(44, '\0'));
    EXPECT_EQ(Value(a, 783), Fill(10, 'e') + std::string(54, '\0'));

    Answer l = Load(1, kAll);
    EXPECT_EQ(l.status, 0u);
    CDriveTLV b = l.Tlv();
    EXPECT_EQ(Tags(b), (std::vector<uint16_t>{48, 691, 696, 177, 178, 15, 266, 783, 808, 1793}));
    EXPECT_EQ(b.SeekLargeInt(_Tag_Code), 0x1122334455667788ull);
    EXPECT_EQ(static_cast<int32_t>(b.SeekInt(_Tag_Longitude)), -116000000);
    EXPECT_EQ(std::string(b.SeekString(_Tag_Url)), Fill(55, 'u'));  // stored cut to 55 characters
    EXPECT_EQ(Value(b, 1793).size(), 20u);                          // the body as stored
    EXPECT_FALSE(b.SeekTLV(_Tag_From_Server));
    EXPECT_EQ(Sent(_Ins_Land_Get_Load).size(), 1u);
}

TEST_F(LandTest, LocalReadStopsAtTheFirstMissingGroupOrTopic) {
    EXPECT_EQ(Load(1, 0).status, 0x10100u);  // nothing stored for the land
    Reply(_Ins_Land_Get_Load, 0, Full());
    ASSERT_EQ(Load(2, kAll).status, 0u);

    // A later answer under mask 0x00A without 691 and with 177 alone clears those groups only.
    CDriveTLV half;
    half.AddInt(_Tag_Longitude, 5);
    Reply(_Ins_Land_Get_Load, 0, half);
    Answer s = Load(2, 0x00A);
    EXPECT_EQ(Tags(s.Tlv()), (std::vector<uint16_t>{177, 35105}));

    struct Case {
        uint32_t mask;
        std::vector<uint64_t> topics;
        uint32_t status;
        std::vector<uint16_t> tags;
    } cases[] = {
        {0, {}, 0, {}},
        {0x001, {}, 0, {48}},
        {0x002, {}, kStatusNoData, {}},
        {0x008, {}, kStatusNoData, {}},  // the old position is no longer present
        {0x005, {}, 0, {48, 696}},
        {0x00C, {}, kStatusNoData, {696}},  // neighbours, then the missing position
        {0x040, {0x51}, 0, {1793}},
        {0x040, {0x51, 0x52}, kStatusNoData, {1793}},
        {0x040, {0x52, 0x51}, kStatusNoData, {}},
    };
    for (const Case& c : cases) {
        Answer l = Load(1, c.mask, c.topics);
        EXPECT_EQ(l.status, c.status) << std::hex << c.mask;
        EXPECT_EQ(Tags(l.Tlv()), c.tags) << std::hex << c.mask;
    }
}

TEST_F(LandTest, SourceModes) {
    Reply(_Ins_Land_Get_Load, 0, Full());
    // Local first on an empty device: the partial answer, then the server's.
    std::vector<Answer> partial;
    Answer last = Load(0, 0x001, {}, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, 0x10065u);
    EXPECT_EQ(last.status, 0u);
    EXPECT_EQ(last.Tlv().SeekChar(_Tag_From_Server), 1u);

    // Everything requested is stored: mode 4 answers once from the device.
    Answer local = Load(4, 0x001, {}, &partial);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(local.status, 0u);
    EXPECT_FALSE(local.Tlv().SeekTLV(_Tag_From_Server));
    EXPECT_EQ(Sent(_Ins_Land_Get_Load).size(), 1u);

    // Incomplete in mode 4: only the server's answer reaches the client.
    Reply(_Ins_Land_Get_Load, 7);
    Answer fail = Load(4, 0x002, {}, &partial);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(fail.status, 7u);
    EXPECT_TRUE(fail.body.empty());
}

TEST_F(LandTest, RequestOnlyEntryArrangesNeighboursAndCountsAndStoresNothing) {
    Reply(_Ins_Land_Get_Load, 0, Full());
    Answer a = Load(2, kAll, {}, nullptr, kServerBit);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    EXPECT_EQ(Tags(t), (std::vector<uint16_t>{48, 181, 182, 183, 184, 177, 178, 266, 15, 746, 50,
                                              3328, 2048, 51, 10, 747, 1793}));
    EXPECT_EQ(Value(t, 181), Fill(24, 'E'));
    EXPECT_EQ(Value(t, 184), Fill(24, 'N'));
    EXPECT_EQ(t.SeekInt(_Tag_House), 1u);
    EXPECT_EQ(t.SeekInt(_Tag_PaperCode), 7u);
    EXPECT_EQ(Load(1, 0x001).status, 0x10100u);
}

TEST_F(LandTest, UpdateSendsTheArgumentsWithoutTheLandCode) {
    Reply(_Ins_Land_Set_Info, 0, Full());
    CDriveTLV t;
    t.AddLargeInt(_Tag_Land, kLand);
    t.AddString(_Tag_Url, "x");
    Answer a = Cmd(_Cmd_Acct_Land_Set_Info, User(), &t);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty());
    PeerRequest r = Only(_Ins_Land_Set_Info);
    EXPECT_EQ(r.nCode, kLand);
    EXPECT_EQ(r.nParam, 1u);
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{266}));

    // Without a land code the request concerns the user's own code.
    CDriveTLV bare;
    bare.AddString(_Tag_Url, "y");
    EXPECT_EQ(Cmd(0x151 | kServerBit, User(), &bare).status, 0u);
    EXPECT_EQ(Sent(_Ins_Land_Set_Info).back().nCode, User());
}

}  // namespace
