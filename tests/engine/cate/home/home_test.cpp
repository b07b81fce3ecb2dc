// The residence-circle module through the engine, against the loopback peer's circle.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/cate/home/home_main.h"
#include "engine/main/engine_code.h"
#include "tests/engine/cate/account/account_fixture.h"
#include "tests/engine/cate/home/module_doubles.h"
#include "tests/peer/peer_home.h"

namespace {

const std::string kMd5A = "0123456789abcdef0123456789abcdef";
const std::string kMd5B = "fedcba9876543210fedcba9876543210";

class HomeTest : public AccountEngineTest {
protected:
    // The players and messaging stand-ins; a test of their absence runs without them, since
    // the login's own posts may create them on the looper at any moment after it.
    virtual bool With_Modules() const { return true; }
    void SetUp() override {
        Home_Install();
        if (With_Modules()) {
            Engine_Register_Cate(
                3, [](uint32_t n, CEngLooper* l) { return new TestPlayerCate(n, l); });
            Engine_Register_Cate(8,
                                 [](uint32_t n, CEngLooper* l) { return new TestMediaCate(n, l); });
        }
        AccountEngineTest::SetUp();
        home = std::make_unique<CPeerHome>(peer, kServer);
        uploads.Install(peer);
        me = accounts->Add_Account("velto2026", "tide2026");
        ASSERT_EQ(Login("velto2026", "tide2026").status, 0u);
        home->Seed({me});
        land = home->Land();
    }
    void TearDown() override {
        AccountEngineTest::TearDown();
        for (uint32_t n : {3u, 8u, 28u}) Engine_Register_Cate(n, nullptr);
    }

    // A land code of the accounts' server that the peer does not know.
    uint64_t Other_Land(uint32_t n) const {
        CTDCode c;
        c.SetServer(kServer);
        c.SetType(6);
        c.SetCode(100 + n);
        return c.GetData();
    }
    // Land code -> role kind of each answered land.
    static std::map<uint64_t, uint8_t> Lands(const Answer& a) {
        std::map<uint64_t, uint8_t> out;
        CDriveTLV t = a.Tlv();
        for (int ok = t.SeekTLV(_Tag_Data); ok; ok = t.NextTLV()) {
            CDriveTLV e(t.GetValue(), static_cast<int>(t.GetTagLen()));
            out[e.SeekLargeInt(_Tag_Land)] = e.SeekChar(_Tag_Type);
        }
        return out;
    }
    static CDriveTLV Picture(const std::string& md5) {
        CDriveTLV p;
        p.AddString(34319, md5.c_str());
        p.AddString(264, "thumb");
        return p;
    }
    static void Add_Lands(CDriveTLV& t, const std::vector<uint64_t>& lands) {
        t.AddTLV(_Tag_Account, lands.data(), static_cast<uint32_t>(lands.size() * 8));
    }
    Answer DoMsg(uint32_t type, uint64_t forLand, uint64_t person, bool flag) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Land, forLand);
        t.AddLargeInt(_Tag_Code, person);
        if (flag) t.AddChar(_Tag_Flag, 1);
        t.AddInt(_Tag_Type, type);
        return Cmd(_Cmd_Home_Eg_DoMsg, me, &t);
    }
    int Sent(uint32_t ins) { return peer.Count_Ins(ins); }

    std::unique_ptr<CPeerHome> home;
    UploadScript uploads;
    uint64_t me = 0, land = 0;
};

TEST_F(HomeTest, ResidenceListIsBuiltLandByLandAndServedFromTheStore) {
    uint64_t unknown = Other_Land(1), operated = Other_Land(2), limited = Other_Land(3),
             expired = Other_Land(4);
    peer.On(kDouble_Player_Info, [&](const PeerRequest& r) {
        EXPECT_EQ(r.nParam, 64u);
        PeerReply rep;
        uint64_t lands[] = {land, unknown};
        rep.body.AddTLV(_Tag_Land, lands, sizeof lands);
        return rep;
    });
    peer.On(kDouble_Operator_Roles, [&](const PeerRequest&) {
        PeerReply rep;
        auto role = [&](uint32_t kind, uint32_t expiry, uint64_t code) {
            uint8_t rec[32] = {};
            std::memcpy(rec + 8, &kind, 4);
            std::memcpy(rec + 20, &expiry, 4);
            std::memcpy(rec + 24, &code, 8);
            rep.body.AddTLV(_Tag_Data, rec, sizeof rec);
        };
        role(5, 0, operated);
        role(0x10005, 0, limited);
        role(0x10005, 1, expired);  // ran out long ago
        role(5, 0, 0);
        return rep;
    });
    CDriveTLV ask;
    ask.AddInt(_Tag_Get_Type, 2);
    Answer a = Cmd(_Cmd_Home_Eg_ResidentList, me, &ask);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekChar(_Tag_From_Server), 1u);
    // Worker and resident of the seeded land (39: kind 4), the operator lands by their roles.
    std::map<uint64_t, uint8_t> want = {{land, 4}, {operated, 2}, {limited, 1}};
    EXPECT_EQ(Lands(a), want);
    EXPECT_EQ(Sent(_Ins_Resident_Ins_Info), 4);  // two lands, worker then resident records

    CDriveTLV local;
    local.AddInt(_Tag_Get_Type, 1);
    local.AddChar(35097, 2);  // member lands only
    Answer b = Cmd(_Cmd_Home_Eg_ResidentList, me, &local);
    EXPECT_EQ(b.status, 0u);
    EXPECT_EQ(Lands(b), (std::map<uint64_t, uint8_t>{{land, 4}}));
}

TEST_F(HomeTest, RoleChangesKeepEveryLandTheyDoNotName) {
    uint64_t a = Other_Land(1), b = Other_Land(2), c = Other_Land(3);
    for (uint64_t l : {a, b, c}) EXPECT_EQ(DoMsg(33, l, 0, false).status, 0u);
    EXPECT_EQ(DoMsg(42, b, me, false).status, 0u);  // made worker of b: 39
    EXPECT_EQ(DoMsg(41, b, me, true).status, 0u);   // no longer resident of b: worker only
    EXPECT_EQ(DoMsg(43, a, me, true).status, 0u);   // never was worker of a: stays resident
    CDriveTLV ask;
    ask.AddInt(_Tag_Get_Type, 1);
    Answer list = Cmd(_Cmd_Home_Eg_ResidentList, me, &ask);
    ASSERT_EQ(list.status, 0u);
    EXPECT_EQ(Lands(list), (std::map<uint64_t, uint8_t>{{a, 0}, {b, 3}, {c, 0}}));
    // The accepted-application notices reached the client.
    int notices = 0;
    for (auto& e : Events()) notices += e.kind == kHome_Notify;
    EXPECT_EQ(notices, 3);
}

TEST_F(HomeTest, GetTypeChoosesStoreServerOrBoth) {
    // Nothing stored: get type 4 asks the server and answers once.
    CDriveTLV info;
    info.AddInt(_Tag_Get_Type, 4);
    info.AddLargeInt(_Tag_Account, land);
    std::vector<Answer> partial;
    Answer profile = Cmd(_Cmd_Home_Resident_GetInfo, me, &info, &partial);
    EXPECT_TRUE(partial.empty());
    ASSERT_EQ(profile.status, 0u);
    EXPECT_EQ(profile.Tlv().SeekChar(_Tag_From_Server), 1u);
    info.SetInt(_Tag_Get_Type, 1);
    Answer stored = Cmd(_Cmd_Home_Resident_GetInfo, me, &info);
    ASSERT_EQ(stored.status, 0u);
    CDriveTLV s = stored.Tlv();
    EXPECT_EQ(s.SeekLargeInt(2311), me);
    uint32_t n = 0;
    EXPECT_NE(s.SeekData(650, &n), nullptr);
    s.SeekData(_Tag_Data, &n);
    EXPECT_EQ(n, 40u);
    EXPECT_EQ(Sent(_Ins_Resident_Ins_GetInfo), 1);

    // Other get types of the member read mean both: the store first (found nothing here).
    CDriveTLV members;
    members.AddLargeInt(_Tag_Account, land);
    members.AddInt(_Tag_Mode, 32);
    Answer residents = Cmd(_Cmd_Home_Resident_Info, me, &members, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_EQ(residents.status, 0u);
    EXPECT_EQ(residents.Tlv().CountTag(832), 1u);

    // Participation with get type 4 never leaves the device.
    CDriveTLV joins;
    joins.AddInt(_Tag_Get_Type, 4);
    joins.AddInt(_Tag_Mode, 1);
    Add_Lands(joins, {land});
    EXPECT_EQ(Cmd(_Cmd_Home_Resident_GetJoin, me, &joins).status, kStatusNoData);
    EXPECT_EQ(Sent(_Ins_Resident_Ins_GetJoin), 0);

    // Offered on the direct path only.
    for (uint32_t cmd : {_Cmd_Home_Resident_SetPlayer, _Cmd_Home_Resident_SetEntity,
                         _Cmd_Home_Resident_SetBranch, _Cmd_Home_Resident_Reset})
        EXPECT_EQ(Cmd(cmd, me, &info).status, kStatusNotSupport);
    EXPECT_EQ(Sent(_Ins_Resident_Ins_SetPlayer) + Sent(_Ins_Resident_Ins_Reset), 0);
}

TEST_F(HomeTest, MembersAndBranchesAreStoredAndAnsweredFromTheStore) {
    CDriveTLV ask;
    ask.AddInt(_Tag_Get_Type, 2);
    ask.AddLargeInt(_Tag_Account, land);
    ask.AddInt(_Tag_Mode, 2 | 32);  // my worker record and all residents
    ask.AddLargeInt(_Tag_Code, me);
    ASSERT_EQ(Cmd(_Cmd_Home_Resident_Info, me, &ask).status, 0u);
    ask.SetInt(_Tag_Get_Type, 1);
    Answer stored = Cmd(_Cmd_Home_Resident_Info, me, &ask);
    ASSERT_EQ(stored.status, 0u);
    CDriveTLV t = stored.Tlv();
    uint32_t n = 0;
    const unsigned char* v = t.SeekData(697, &n);
    ASSERT_NE(v, nullptr);
    CDriveTLV worker(v, static_cast<int>(n));
    EXPECT_STREQ(worker.SeekString(_Tag_NickName), "网格员");
    EXPECT_EQ(t.CountTag(832), 1u);

    // Top level from the server, then a branch's children: those are answered as received.
    CDriveTLV branches;
    branches.AddInt(_Tag_Get_Type, 2);
    branches.AddLargeInt(_Tag_Account, land);
    branches.AddInt(_Tag_Mode, 2);
    EXPECT_EQ(Cmd(_Cmd_Home_Resident_GetBranch, me, &branches).Tlv().CountTag(696), 2u);
    branches.AddLargeInt(_Tag_Parent, 1);
    Answer children = Cmd(_Cmd_Home_Resident_GetBranch, me, &branches);
    CDriveTLV c = children.Tlv();
    ASSERT_EQ(c.CountTag(696), 1u);
    v = c.SeekData(696, &n);
    CDriveTLV child(v, static_cast<int>(n));
    EXPECT_STREQ(child.SeekString(_Tag_NickName), "一号楼");
    branches.SetInt(_Tag_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Home_Resident_GetBranch, me, &branches).Tlv().CountTag(696), 1u);
}

TEST_F(HomeTest, NoticeWithAPhotoIsUploadedThenPublishedAndDownloaded) {
    CDriveTLV msg;
    msg.AddLargeInt(_Tag_Account, land);
    msg.AddInt(_Tag_Mode, 1);
    msg.AddChar(_Tag_Type, 1);
    msg.AddString(839, "停水通知");
    msg.AddString(_Tag_Detail, "周六上午停水");
    CDriveTLV pic = Picture(kMd5A);
    msg.AddTLV(_Tag_Msg_Media, pic.GetBuf(), pic.GetLen());
    ASSERT_EQ(Cmd(_Cmd_Home_Resident_SetMsg, me, &msg).status, 0u);
    EXPECT_EQ(uploads.Count(), 1);
    auto published = home->Published();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].CountTag(_Tag_Mode), 0u);
    uint32_t n = 0;
    const unsigned char* v = published[0].SeekData(_Tag_Msg_Media, &n);
    CDriveTLV prepared(v, static_cast<int>(n));
    EXPECT_STREQ(prepared.SeekString(34319), kMd5A.c_str());
    prepared.SeekData(_Tag_Msg_Media, &n);
    EXPECT_EQ(n, 32u);

    CDriveTLV get;
    get.AddInt(_Tag_Get_Type, 2);
    get.AddInt(_Tag_Mode, 2);
    get.AddChar(_Tag_Type, 1);
    Add_Lands(get, {land});
    Answer got = Cmd(_Cmd_Home_Resident_GetMsg, me, &get);
    ASSERT_EQ(got.status, 0u);
    CDriveTLV g = got.Tlv();
    EXPECT_EQ(g.SeekChar(_Tag_From_Server), 1u);
    ASSERT_EQ(g.CountTag(696), 1u);
    v = g.SeekData(696, &n);
    CDriveTLV el(v, static_cast<int>(n));
    EXPECT_EQ(el.SeekLargeInt(_Tag_Land), land);
    v = el.SeekData(650, &n);
    CDriveTLV ext(v, static_cast<int>(n));
    EXPECT_STREQ(ext.SeekString(839), "停水通知");
    get.SetInt(_Tag_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Home_Resident_GetMsg, me, &get).Tlv().CountTag(696), 1u);
}

TEST_F(HomeTest, PhotoRequestsFailWithoutSendingWhenPicturesCannotGoUp) {
    struct Case {
        const char* name;
        std::vector<std::string> md5s;
        std::vector<uint16_t> uploadStatus;
        int uploads;
    };
    const Case cases[] = {
        {"second upload fails", {kMd5A, kMd5B}, {0, 500}, 2},
        {"no picture could be stored", {"short", "also short"}, {}, 0},
    };
    int before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> g(uploads.m);
            uploads.statuses.assign(c.uploadStatus.begin(), c.uploadStatus.end());
        }
        CDriveTLV ask;
        ask.AddLargeInt(_Tag_Account, land);
        ask.AddString(_Tag_NickName, "居民");
        for (auto& md5 : c.md5s) {
            CDriveTLV pic = Picture(md5);
            ask.AddTLV(_Tag_Msg_Media, pic.GetBuf(), pic.GetLen());
        }
        std::vector<Answer> partial;
        EXPECT_EQ(Cmd(_Cmd_Home_Resident_Ask, me, &ask, &partial).status, kStatusPhotoFailed);
        EXPECT_TRUE(partial.empty());
        EXPECT_EQ(uploads.Count() - before, c.uploads);
        before = uploads.Count();
    }
    EXPECT_EQ(Sent(_Ins_Resident_Ins_Ask), 0);
}

// More photos than a one-byte counter holds still go up once each, in order.
TEST_F(HomeTest, ApplicationWithManyPhotosUploadsEachOnce) {
    constexpr int kPhotos = 257;
    CDriveTLV ask;
    ask.AddLargeInt(_Tag_Account, land);
    ask.AddString(_Tag_NickName, "居民");
    for (int i = 0; i < kPhotos; ++i) {
        CDriveTLV pic = Picture(i % 2 ? kMd5A : kMd5B);
        ask.AddTLV(_Tag_Msg_Media, pic.GetBuf(), pic.GetLen());
    }
    ASSERT_EQ(Cmd(_Cmd_Home_Resident_Ask, me, &ask).status, 0u);
    EXPECT_EQ(uploads.Count(), kPhotos);
    int asked = 0;
    for (auto& r : peer.Requests()) {
        if (r.nIns != _Ins_Resident_Ins_Ask) continue;
        ++asked;
        CDriveTLV body(r.body);
        EXPECT_EQ(body.CountTag(_Tag_Msg_Media), static_cast<uint32_t>(kPhotos));
        EXPECT_TRUE(r.bTcp);
    }
    EXPECT_EQ(asked, 1);
}

class HomeWithoutModulesTest : public HomeTest {
protected:
    bool With_Modules() const override { return false; }
};

TEST_F(HomeWithoutModulesTest, MissingModulesAndUnsendableRequestsEndTheCommand) {
    // Without the players module the list cannot be built.
    CDriveTLV list;
    list.AddInt(_Tag_Get_Type, 2);
    EXPECT_EQ(Cmd(_Cmd_Home_Eg_ResidentList, me, &list).status, kStatusNoModule);
    CDriveTLV show;
    show.AddLargeInt(_Tag_Account, land);
    CDriveTLV pic = Picture(kMd5A);
    show.AddTLV(_Tag_Media, pic.GetBuf(), pic.GetLen());
    EXPECT_EQ(Cmd(_Cmd_Home_Resident_ActivityShow, me, &show).status, kStatusNoModule);

    // A land nobody serves: the stored answer is not announced as intermediate.
    CTDCode c;
    c.SetServer(77 << 7);
    c.SetType(6);
    uint64_t nowhere = c.GetData();
    CDriveTLV info;
    info.AddInt(_Tag_Get_Type, 3);
    info.AddLargeInt(_Tag_Account, nowhere);
    std::vector<Answer> partial;
    EXPECT_EQ(Cmd(_Cmd_Home_Resident_GetInfo, me, &info, &partial).status, kStatusNotSent);
    EXPECT_TRUE(partial.empty());
    // The second land of a download cannot be reached: the command still ends.
    CDriveTLV get;
    get.AddInt(_Tag_Get_Type, 2);
    get.AddInt(_Tag_Mode, 2);
    get.AddChar(_Tag_Type, 1);
    Add_Lands(get, {land, nowhere});
    EXPECT_EQ(Cmd(_Cmd_Home_Resident_GetMsg, me, &get).status, kStatusNotSent);
    EXPECT_EQ(Sent(_Ins_Resident_Ins_GetMessage), 1);
}

TEST_F(HomeTest, JoinsAreDownloadedAndAnsweredForTheUser) {
    uint64_t activity = home->Add_Message(2, "海钓比赛");
    CDriveTLV join;
    join.AddLargeInt(_Tag_Code, activity);
    join.AddInt(_Tag_Mode, 1);
    join.AddLargeInt(_Tag_Account, land);
    join.AddInt(_Tag_Count, 2);
    ASSERT_EQ(Cmd(_Cmd_Home_Resident_SetJoin, me, &join).status, 0u);

    CDriveTLV get;
    get.AddInt(_Tag_Get_Type, 2);
    get.AddInt(_Tag_Mode, 1);
    Add_Lands(get, {land});
    Answer got = Cmd(_Cmd_Home_Resident_GetJoin, me, &get);
    ASSERT_EQ(got.status, 0u);
    CDriveTLV g = got.Tlv();
    EXPECT_EQ(g.SeekChar(_Tag_From_Server), 1u);
    ASSERT_EQ(g.CountTag(_Tag_Record), 1u);
    uint32_t n = 0;
    const unsigned char* v = g.SeekData(_Tag_Record, &n);
    CDriveTLV rec(v, static_cast<int>(n));
    EXPECT_EQ(rec.SeekLargeInt(_Tag_Land), land);
    v = rec.SeekData(_Tag_Data, &n);
    ASSERT_EQ(n, 32u);
    uint64_t code;
    std::memcpy(&code, v, 8);
    EXPECT_EQ(code, activity);
    get.SetInt(_Tag_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Home_Resident_GetJoin, me, &get).Tlv().CountTag(_Tag_Record), 1u);
}

TEST_F(HomeTest, HidingAndRecommendingChangeTheStoredActivity) {
    uint64_t activity = home->Add_Message(2, "海钓比赛");
    CDriveTLV get;
    get.AddInt(_Tag_Get_Type, 2);
    get.AddInt(_Tag_Mode, 2);
    get.AddChar(_Tag_Type, 2);
    Add_Lands(get, {land});
    ASSERT_EQ(Cmd(_Cmd_Home_Resident_GetMsg, me, &get).status, 0u);
    auto flags = [&] {
        CDriveTLV one;
        one.AddInt(_Tag_Get_Type, 1);
        one.AddLargeInt(_Tag_Code, activity);
        CDriveTLV t = Cmd(_Cmd_Home_Resident_GetMsg, me, &one).Tlv();
        uint32_t n = 0;
        const unsigned char* v = t.SeekData(696, &n);
        CDriveTLV el(v, static_cast<int>(n));
        v = el.SeekData(_Tag_Data, &n);
        uint16_t bits = 0;
        if (v && n >= 10) std::memcpy(&bits, v + 8, 2);
        return bits;
    };
    EXPECT_EQ(flags() & 0x1400, 0);
    CDriveTLV hide;
    hide.AddLargeInt(_Tag_Code, activity);
    hide.AddInt(_Tag_Mode, 1);
    hide.AddLargeInt(_Tag_Account, Other_Land(1));
    hide.AddLargeInt(_Tag_Parent, land);  // goes to the parent land
    ASSERT_EQ(Cmd(_Cmd_Home_Resident_SetActivity, me, &hide).status, 0u);
    CDriveTLV recommend;
    recommend.AddLargeInt(678, activity);
    recommend.AddInt(_Tag_Mode, 0);
    recommend.AddLargeInt(_Tag_Account, land);
    ASSERT_EQ(Cmd(_Cmd_Home_Resident_SetReReconment, me, &recommend).status, 0u);
    EXPECT_EQ(flags() & 0x1400, 0x1400);
    hide.SetInt(_Tag_Mode, 0);
    ASSERT_EQ(Cmd(_Cmd_Home_Resident_SetActivity, me, &hide).status, 0u);
    EXPECT_EQ(flags() & 0x1400, 0x400);
    for (auto& r : peer.Requests()) {
        if (r.nIns == _Ins_Resident_Ins_SetActivity) {
            EXPECT_EQ(r.nCode, land);
        }
    }
}

TEST_F(HomeTest, DissolvedCircleLeavesNothingOfTheLand) {
    ASSERT_EQ(DoMsg(33, land, 0, false).status, 0u);
    home->Add_Message(1, "通知");
    auto server = [&](uint32_t cmd, CDriveTLV t) {
        t.AddInt(_Tag_Get_Type, 2);
        EXPECT_EQ(Cmd(cmd, me, &t).status, 0u) << std::hex << cmd;
        t.SetInt(_Tag_Get_Type, 1);
        return t;
    };
    CDriveTLV members, profile, branches, msgs;
    members.AddLargeInt(_Tag_Account, land);
    members.AddInt(_Tag_Mode, 32);
    profile.AddLargeInt(_Tag_Account, land);
    branches.AddLargeInt(_Tag_Account, land);
    branches.AddInt(_Tag_Mode, 2);
    msgs.AddInt(_Tag_Mode, 2);
    msgs.AddChar(_Tag_Type, 1);
    Add_Lands(msgs, {land});
    std::vector<std::pair<uint32_t, CDriveTLV>> reads = {
        {_Cmd_Home_Resident_Info, server(_Cmd_Home_Resident_Info, members)},
        {_Cmd_Home_Resident_GetInfo, server(_Cmd_Home_Resident_GetInfo, profile)},
        {_Cmd_Home_Resident_GetBranch, server(_Cmd_Home_Resident_GetBranch, branches)},
        {_Cmd_Home_Resident_GetMsg, server(_Cmd_Home_Resident_GetMsg, msgs)},
    };
    for (auto& [cmd, t] : reads) EXPECT_EQ(Cmd(cmd, me, &t).status, 0u) << std::hex << cmd;

    CDriveTLV dissolve;
    dissolve.AddLargeInt(_Tag_Land, land);
    dissolve.AddLargeInt(_Tag_Player, me);
    dissolve.AddInt(_Tag_Type, 44);
    ASSERT_EQ(Cmd(_Cmd_Home_Eg_DoMsg, me, &dissolve).status, 0u);
    for (auto& [cmd, t] : reads)
        EXPECT_EQ(Cmd(cmd, me, &t).status, kStatusNoData) << std::hex << cmd;
    CDriveTLV list;
    list.AddInt(_Tag_Get_Type, 1);
    Answer l = Cmd(_Cmd_Home_Eg_ResidentList, me, &list);
    EXPECT_EQ(l.status, 0u);
    EXPECT_TRUE(Lands(l).empty());
    bool told = false;
    for (auto& e : Events()) {
        CDriveTLV t(reinterpret_cast<const unsigned char*>(e.body.data()),
                    static_cast<int>(e.body.size()));
        told = told || (e.kind == kHome_Notify && t.SeekInt(kHome_Tag_MsgType) == 44 &&
                        t.SeekLargeInt(_Tag_Player) == me);
    }
    EXPECT_TRUE(told);
}

TEST_F(HomeTest, ServerElementsAreReadWithinTheirOwnLength) {
    peer.On(_Ins_Resident_Ins_GetBranch, [](const PeerRequest&) {
        PeerReply rep;
        uint8_t shortOne[10] = {7};
        rep.body.AddTLV(_Tag_P1, shortOne, sizeof shortOne);
        // A head that claims a longer extension than the element holds.
        CDriveTLV ext;
        ext.AddString(_Tag_NickName, "二号楼");
        std::vector<uint8_t> e(32, 0);
        e[0] = 8;
        uint32_t claimed = 1000;
        std::memcpy(e.data() + 28, &claimed, 4);
        e.insert(e.end(), ext.GetBuf(), ext.GetBuf() + ext.GetLen());
        rep.body.AddTLV(_Tag_P1, e.data(), static_cast<uint32_t>(e.size()));
        return rep;
    });
    CDriveTLV ask;
    ask.AddInt(_Tag_Get_Type, 2);
    ask.AddLargeInt(_Tag_Account, land);
    ask.AddInt(_Tag_Mode, 2);
    ask.AddLargeInt(_Tag_Parent, 3);
    Answer a = Cmd(_Cmd_Home_Resident_GetBranch, me, &ask);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    ASSERT_EQ(t.CountTag(696), 1u);
    uint32_t n = 0;
    const unsigned char* v = t.SeekData(696, &n);
    CDriveTLV branch(v, static_cast<int>(n));
    EXPECT_STREQ(branch.SeekString(_Tag_NickName), "二号楼");
}

// Each request's body as "tag:length" in order.
std::string Body_Shape(const CDriveTLV& body) {
    CDriveTLV t = body;
    std::string out;
    for (uint32_t at = 0; at < t.GetLen();) {
        uint16_t tag;
        std::memcpy(&tag, t.GetBuf() + at, 2);
        if (!t.SeekTLV(tag, at)) break;
        out += (out.empty() ? "" : " ") + std::to_string(tag) + ":" + std::to_string(t.GetTagLen());
        at = t.GetNextOffset();
    }
    return out;
}

TEST_F(HomeTest, DirectRequestsCarryWhatTheirTablesSay) {
    peer.OnAny([](const PeerRequest&) { return PeerReply{}; });
    struct Case {
        const char* name;
        uint32_t cmd, ins;
        std::function<void(CDriveTLV&)> args;
        std::string shape;
    };
    const Case cases[] = {
        {"role taken away: the worker only", _Cmd_Home_Resident_Role, _Ins_Resident_Ins_Role,
         [](CDriveTLV& t) {
             t.AddInt(_Tag_Mode, 2);
             t.AddString(_Tag_NickName, "x");
             t.AddLargeInt(_Tag_Player, 9);
         },
         "51:8"},
        {"role given without a worker kind", _Cmd_Home_Resident_Role, _Ins_Resident_Ins_Role,
         [](CDriveTLV& t) { t.AddInt(_Tag_Mode, 1); }, "256:1 4:1 662:1 714:1 51:8"},
        {"application: person kind widened, no address", _Cmd_Home_Resident_Ask,
         _Ins_Resident_Ins_Ask, [](CDriveTLV& t) { t.AddChar(712, 2); },
         "256:1 4:1 662:1 718:1 712:4"},
        {"resident of role kind 3", _Cmd_Home_Resident_SetPlayer, _Ins_Resident_Ins_SetPlayer,
         [](CDriveTLV& t) {
             t.AddInt(_Tag_Mode, 1);
             t.AddChar(_Tag_Type, 3);
             t.AddInt(667, 5);
             t.AddChar(712, 1);
         },
         "51:8 662:1"},
        {"merchant removed", _Cmd_Home_Resident_SetEntity, _Ins_Resident_Ins_SetEntity,
         [](CDriveTLV& t) {
             t.AddInt(_Tag_Mode, 3);
             t.AddString(_Tag_NickName, "鱼铺");
         },
         "50:8"},
        {"branch frame: parent in four bytes", _Cmd_Home_Resident_SetBranch,
         _Ins_Resident_Ins_SetBranch, [](CDriveTLV& t) { t.AddInt(_Tag_Mode, 1); }, "15:4 256:1"},
        {"branch children: parent in eight", _Cmd_Home_Resident_GetBranch,
         _Ins_Resident_Ins_GetBranch,
         [](CDriveTLV& t) {
             t.AddInt(_Tag_Mode, 2);
             t.AddInt(_Tag_Parent, 7);
         },
         "15:8"},
        {"vote: the first choice only", _Cmd_Home_Resident_Vote, _Ins_Resident_Ins_Vote,
         [](CDriveTLV& t) {
             t.AddString(_Tag_Name, "a");
             t.AddString(_Tag_Name, "bb");
         },
         "48:8 3:2"},
        {"order without a count", _Cmd_Home_Resident_SetOrder, _Ins_Resident_Ins_SetOrder,
         [](CDriveTLV&) {}, "48:8 4:8 669:4"},
        {"one message: the code only", _Cmd_Home_Resident_GetMsg, _Ins_Resident_Ins_GetMessage,
         [](CDriveTLV& t) {
             t.AddInt(_Tag_Mode, 1);
             t.AddChar(_Tag_Status, 1);
             t.AddLargeInt(_Tag_Player, 4);
         },
         "48:8"},
        {"collecting: the activity only", _Cmd_Home_Resident_SetJoin, _Ins_Resident_Ins_Join,
         [](CDriveTLV& t) { t.AddInt(_Tag_Mode, 3); }, "48:8"},
        {"joining without a count", _Cmd_Home_Resident_SetJoin, _Ins_Resident_Ins_Join,
         [](CDriveTLV& t) { t.AddInt(_Tag_Mode, 1); }, "48:8 669:4"},
        {"own joins without a state", _Cmd_Home_Resident_GetJoin, _Ins_Resident_Ins_GetJoin,
         [](CDriveTLV& t) {
             t.AddInt(_Tag_Mode, 1);
             t.AddInt(_Tag_Time, 3);
         },
         "656:4"},
        {"publishing: the kind leaves the body", _Cmd_Home_Resident_SetMsg,
         _Ins_Resident_Ins_SetMessage,
         [](CDriveTLV& t) {
             t.AddInt(_Tag_Mode, 2);
             t.AddInt(_Tag_Mode, 3);
             t.AddString(839, "t");
         },
         "5:8 839:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDriveTLV args;
        args.AddLargeInt(_Tag_Account, land);
        c.args(args);
        ASSERT_EQ(Cmd(c.cmd | 0x40000000, me, &args).status, 0u);
        std::vector<PeerRequest> sent;
        for (auto& r : peer.Requests())
            if (r.nIns == c.ins) sent.push_back(r);
        ASSERT_FALSE(sent.empty());
        CDriveTLV body = sent.back().body;
        std::string shape = Body_Shape(body);
        if (c.cmd == _Cmd_Home_Resident_SetMsg) {
            EXPECT_EQ(sent.back().nParam, 2u);
            CTDCode target(sent.back().nCode);
            EXPECT_EQ(target.GetServer(), 259u);
            EXPECT_EQ(target.GetCode(), 0u);
        }
        EXPECT_EQ(shape, c.shape);
    }
    // Commands without a request answer "not supported" on the direct path too.
    EXPECT_EQ(Cmd(_Cmd_Home_Eg_ResidentList | 0x40000000, me).status, kStatusNotSupport);
}

TEST(HomePushReader, TakesCircleMessagesOnceAndDropsTheRest) {
    uint8_t pending[8] = {};
    auto push = [](uint8_t cls, uint8_t type, size_t len) {
        std::vector<uint8_t> p(len, 0);
        if (len > 15) {
            p[14] = cls;
            p[15] = type;
        }
        return p;
    };
    CDriveTLV cmd;
    EXPECT_FALSE(Home_Read_Push(push(30, 44, 55).data(), 55, pending, cmd));  // short
    EXPECT_FALSE(Home_Read_Push(push(30, 50, 56).data(), 56, pending, cmd));
    EXPECT_FALSE(Home_Read_Push(push(21, 42, 56).data(), 56, pending, cmd));
    std::vector<uint8_t> worker = push(22, 42, 56);
    CDriveTLV ext;
    ext.AddLargeInt(_Tag_Land, 9);
    worker.insert(worker.end(), ext.GetBuf(), ext.GetBuf() + ext.GetLen());
    ASSERT_TRUE(Home_Read_Push(worker.data(), static_cast<uint32_t>(worker.size()), pending, cmd));
    EXPECT_EQ(cmd.SeekInt(_Tag_Type), 42u);
    EXPECT_EQ(cmd.SeekLargeInt(_Tag_Land), 9u);
    // A burst of the same change waits for the first refresh.
    EXPECT_FALSE(Home_Read_Push(worker.data(), static_cast<uint32_t>(worker.size()), pending, cmd));
    pending[2] = 0;
    EXPECT_TRUE(Home_Read_Push(worker.data(), static_cast<uint32_t>(worker.size()), pending, cmd));
    EXPECT_TRUE(Home_Read_Push(push(30, 33, 56).data(), 56, pending, cmd));
    EXPECT_TRUE(Home_Read_Push(push(30, 33, 56).data(), 56, pending, cmd));  // never marked
}

}  // namespace
