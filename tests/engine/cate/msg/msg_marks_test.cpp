#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

constexpr uint32_t kItemMedia = 1u << 4;

class MsgMarksTest : public MsgPeerTest {
protected:
    void Barrier() {
        CDriveTLV t;
        t.AddInt(kTagMsg_Screen, 1);
        Cmd(_Cmd_On_WhichDlg, velto, &t);
    }
    // A mark as the server sends it: a post of `postSec`, updated at `updateSec`.
    static CPeerMsgCircle::Item Mark(uint32_t postSec, uint32_t flags, uint32_t updateSec,
                                     uint64_t owner) {
        CPeerMsgCircle::Item m{};
        uint64_t code = postSec;
        std::memcpy(m.data(), &code, 8);
        std::memcpy(m.data() + 8, &flags, 4);
        std::memcpy(m.data() + 12, &updateSec, 4);
        std::memcpy(m.data() + 24, &owner, 8);
        return m;
    }
    static CPeerMsgCircle::Item Wave(uint64_t merchant, uint32_t type, uint64_t origin) {
        CPeerMsgCircle::Item w{};
        uint64_t word = (uint64_t{type} << 6) | (uint64_t{1'700'000'000} << 32);
        std::memcpy(w.data(), &merchant, 8);
        std::memcpy(w.data() + 8, &word, 8);
        std::memcpy(w.data() + 24, &origin, 8);
        return w;
    }
    std::vector<Cecord_Cycle_Mark> Marks_Told() {
        std::vector<Cecord_Cycle_Mark> out;
        for (const MsgEvent& e : Channel_Events(kNotify_Mark)) {
            auto r = e.Records();
            Cecord_Cycle_Mark m{};
            if (!r.empty() && r[0].size() >= sizeof m) std::memcpy(&m, r[0].data(), sizeof m);
            out.push_back(m);
        }
        return out;
    }
};

TEST_F(MsgMarksTest, TheCircleAskedForChoosesTheRequest) {
    Login_And_Open("velto2026", velto);
    struct Case {
        const char* what;
        int zone;  // -1: none
        uint8_t hook;
        uint32_t ins;
        uint32_t param;
    } cases[] = {
        {"a person's circle", -1, 0, _Ins_Msg_Get_Rank_mark, 0},
        {"hook circles", 3, 1, _Ins_Msg_Get_Rank_mark, 0},
        {"the entertainment circle", 1, 0, _Ins_Wave_Get_Tide, 0},
        {"the work circle", 2, 0, _Ins_Msg_Get_Rank_mark, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int before = Count(c.ins);
        CDriveTLV t;
        t.AddLargeInt(kTagMsg_Targets, marlo);
        if (c.zone >= 0) t.AddInt(kTagMsg_Zone, static_cast<uint32_t>(c.zone));
        if (c.hook) t.AddChar(kTagMsg_Barb, 1);
        EXPECT_EQ(Cmd(_Cmd_Msg_Get_Rank_Mark, velto, &t).status, 0u);
        ASSERT_EQ(Count(c.ins), before + 1);
        if (c.ins != _Ins_Msg_Get_Rank_mark) continue;
        PeerRequest r = Last(c.ins);
        CDriveTLV body(r.body);
        EXPECT_EQ(r.nParam, c.param);
        EXPECT_EQ(body.SeekChar(kTagMsg_Barb), c.hook);
        EXPECT_EQ(body.SeekTLV(kTagMsg_Relate) != 0, c.zone < 0);
    }
}

TEST_F(MsgMarksTest, ANotifyLimitTellsOnlySoManyAndTheNextRequestStartsWhereTheLastEnded) {
    Login_And_Open("velto2026", velto);
    for (uint32_t i = 0; i < 5; ++i)
        circles->Add_Mark(marlo, Mark(1'700'000'000 + i, 0, 1'700'001'000 + i, marlo));
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Targets, marlo);
    t.AddInt(kTagMsg_Count, 2);
    EXPECT_EQ(Cmd(_Cmd_Msg_Get_Rank_Mark, velto, &t).status, 0u);
    Barrier();
    EXPECT_EQ(Marks_Told().size(), 2u);
    uint32_t n = 0;
    CDriveTLV first(Last(_Ins_Msg_Get_Rank_mark).body);
    const unsigned char* range = first.SeekData(kTagMsg_Range, &n);
    ASSERT_TRUE(range && n == 16);
    EXPECT_EQ(Rec64(std::string(reinterpret_cast<const char*>(range), 16), 0), 0u);

    // Without a start the circle's code-time, set by the first item received, is used.
    CDriveTLV again;
    again.AddLargeInt(kTagMsg_Targets, marlo);
    Cmd(_Cmd_Msg_Get_Rank_Mark, velto, &again);
    CDriveTLV next(Last(_Ins_Msg_Get_Rank_mark).body);
    range = next.SeekData(kTagMsg_Range, &n);
    ASSERT_TRUE(range && n == 16);
    EXPECT_EQ(Rec64(std::string(reinterpret_cast<const char*>(range), 16), 0),
              1'700'001'000ull * 1000000);
}

TEST_F(MsgMarksTest, WithANewestPictureOnlyNewerPicturesAreToldAndTheRestSpendNoLimit) {
    Login_And_Open("velto2026", velto);
    const uint32_t newestSec = 1'700'000'100;
    circles->Add_Mark(marlo, Mark(newestSec + 1, 0, 1'700'002'001, marlo));           // no media
    circles->Add_Mark(marlo, Mark(newestSec + 2, 0, 1'700'002'002, marlo));           // no media
    circles->Add_Mark(marlo, Mark(newestSec + 3, kItemMedia, 1'700'002'003, marlo));  // told
    circles->Add_Mark(marlo, Mark(newestSec - 9, kItemMedia, 1'700'002'004, marlo));  // older
    circles->Add_Mark(marlo, Mark(newestSec + 5, kItemMedia, 1'700'002'005, marlo));  // told
    Cecord_Cycle_Mark newest{};
    newest.nCode = newestSec;
    newest.nSecond = newestSec;
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Targets, marlo);
    t.AddInt(kTagMsg_Count, 3);
    t.AddTLV(kTagMsg_NewestMark, &newest, sizeof newest);
    Cmd(_Cmd_Msg_Get_Rank_Mark, velto, &t);
    Barrier();
    auto told = Marks_Told();
    ASSERT_EQ(told.size(), 2u);
    for (const Cecord_Cycle_Mark& m : told) {
        EXPECT_GT(static_cast<uint32_t>(m.nCode), newestSec);
        EXPECT_EQ(m.nFlag & 0x81C, 0x81Cu);
    }
}

TEST_F(MsgMarksTest, ARepeatedFishGotWaveIsDroppedAndNotCounted) {
    Login_And_Open("velto2026", velto);
    const uint64_t merchant = marlo;
    circles->Add_Wave(merchant, Wave(merchant, 22, 7));
    circles->Add_Wave(merchant, Wave(merchant, 3, 8));
    circles->Add_Wave(merchant, Wave(velto, 3, 9));  // another merchant's: shown, not counted
    auto counted = [&](size_t nth) {
        auto waves = Channel_Events(kNotify_Waves);
        if (waves.size() <= nth) return std::pair<uint32_t, int>{~0u, -1};
        std::string v = waves[nth].Records().at(0);
        CDriveTLV list(reinterpret_cast<const unsigned char*>(v.data()),
                       static_cast<int>(v.size()));
        int items = 0;
        for (int ok = list.SeekTLV(kTagMsg_Wave); ok; ok = list.NextTLV()) ++items;
        return std::pair<uint32_t, int>{list.SeekInt(kTagMsg_Count), items};
    };
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Account, merchant);
    EXPECT_EQ(Cmd(_Cmd_Msg_Get_Wave, velto, &t).status, 0u);
    Barrier();
    EXPECT_EQ(counted(0), (std::pair<uint32_t, int>{2u, 3}));
    EXPECT_EQ(CDriveTLV(Last(_Ins_Wave_Get_Wave).body).SeekLargeInt(kTagMsg_Merchant), merchant);

    Cmd(_Cmd_Msg_Get_Wave, velto, &t);
    Barrier();
    EXPECT_EQ(counted(1), (std::pair<uint32_t, int>{1u, 2}));
}

TEST_F(MsgMarksTest, RedDotsOfRelatedRecordsGoOutPerCircleType) {
    Login_And_Open("velto2026", velto);
    CDriveTLV all;
    all.AddInt(kTagMsg_Operation, 3);
    EXPECT_EQ(Cmd(_Cmd_Msg_Operate_Rank_Relate_Self, velto, &all).status, 0u);
    CDriveTLV load;
    load.AddInt(kTagMsg_Zone, 2);
    EXPECT_EQ(Cmd(_Cmd_Msg_Load_Rank_Relate_Self, velto, &load).status, 0u);
    Barrier();
    std::vector<uint32_t> types;
    for (const MsgEvent& e : Channel_Events(kNotify_Setting)) {
        CDriveTLV t = e.Tlv();
        if (t.SeekInt(kTagMsg_EgKey) == 0x2031) types.push_back(t.SeekInt(kTagMsg_Zone));
    }
    EXPECT_EQ(types, (std::vector<uint32_t>{0, 1, 2, 3, 4, 20, 2}));
}

// A received message of `cls`/`type` from `sender` in `conversation`, with a text.
std::vector<uint8_t> Received_Rec(uint32_t sec, uint8_t cls, uint8_t type, uint64_t sender,
                                  uint64_t conversation, const std::string& text) {
    CDriveTLV ext;
    ext.AddString(kTagMsg_Text, text.c_str());
    ext.AddInt(kTagMsg_MsgStatus, kMsgReceived);
    std::vector<uint8_t> rec(kCessage_Head);
    uint64_t code = sec, flag = (uint64_t{cls} << 48) | (uint64_t{type} << 56);
    std::memcpy(rec.data(), &code, 8);
    std::memcpy(rec.data() + 8, &flag, 8);
    std::memcpy(rec.data() + 24, &sender, 8);
    std::memcpy(rec.data() + 40, &conversation, 8);
    rec.insert(rec.end(), ext.GetBuf(), ext.GetBuf() + ext.GetLen());
    return rec;
}

// New-friend notices are the notices of classes 1 (types 32, 33) and 4 (type 32) kept in the
// system's conversations, whoever they name as sender (a request names the asking player);
// other notices and people's messages are not.
TEST_F(MsgMarksTest, NewFriendNoticesAreOnlyTheSystemsFriendNotices) {
    Login_And_Open("velto2026", velto);
    CTDCode sys(velto);
    sys.SetType(31);
    const uint64_t system = sys.GetData();
    struct Case {
        uint8_t cls, type;
        bool inSystem, fromPlayer, listed;
    };
    const Case cases[] = {
        {1, 32, true, false, true},  {1, 33, true, false, true},  {4, 32, true, false, true},
        {4, 33, true, false, false}, {2, 32, true, false, false}, {1, 34, true, false, false},
        {1, 32, false, true, false}, {1, 32, true, true, true},
    };
    std::vector<std::string> expected;
    uint32_t sec = 1'700'000'000;
    ASSERT_TRUE(On_Looper(velto, [&](GTDMessage& store) {
        for (const Case& c : cases) {
            std::string text = std::to_string(c.cls) + "/" + std::to_string(c.type) +
                               (c.inSystem ? "" : " from a person") +
                               (c.fromPlayer ? " naming a player" : "");
            uint64_t sender = c.fromPlayer ? marlo : system;
            std::vector<uint8_t> rec =
                Received_Rec(++sec, c.cls, c.type, sender, c.inSystem ? system : marlo, text);
            uint8_t* p = rec.data();
            uint32_t n = static_cast<uint32_t>(rec.size());
            store.msgFromCsg(p, n, 1, 0);
            if (c.listed) expected.push_back(text);
        }
    }));
    Answer a = Cmd(_Cmd_Msg_Load_NewFriend, velto);
    EXPECT_EQ(a.status, 0u);
    std::vector<std::string> listed;
    CDriveTLV t = a.Tlv();
    for (int ok = t.SeekTLV(kTagMsg_Record); ok; ok = t.NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = t.GetData(&n);
        // Each element is a message TLV holding the stored record.
        CDriveTLV one(v, static_cast<int>(n));
        uint32_t rn = 0;
        const unsigned char* rv = one.SeekData(kTagMsg_Record, &rn);
        ASSERT_TRUE(rv);
        std::string rec(reinterpret_cast<const char*>(rv), rn);
        EXPECT_EQ(Rec64(rec, 40), system);
        listed.push_back(Rec_Text(rec));
    }
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

}  // namespace
