// The honor module through the engine, against the loopback peer's certificates.
#include <gtest/gtest.h>

#include "engine/cate/honor/honor_main.h"
#include "engine/main/engine_code.h"
#include "tests/engine/cate/account/account_fixture.h"
#include "tests/engine/cate/home/module_doubles.h"
#include "tests/peer/peer_honor.h"

namespace {

constexpr uint32_t kDirect = 0x40000000;

class HonorTest : public AccountEngineTest {
protected:
    // The messaging stand-in; a test of its absence runs without it, since the login's own
    // posts may create it on the looper at any moment after it.
    virtual bool With_Messaging() const { return true; }
    void SetUp() override {
        Honor_Install();
        if (With_Messaging())
            Engine_Register_Cate(8,
                                 [](uint32_t n, CEngLooper* l) { return new TestMediaCate(n, l); });
        AccountEngineTest::SetUp();
        honor = std::make_unique<CPeerHonor>(peer);
        uploads.Install(peer);
        me = accounts->Add_Account("velto2026", "tide2026");
        ASSERT_EQ(Login("velto2026", "tide2026").status, 0u);
        honor->Seed({me});
    }
    void TearDown() override {
        AccountEngineTest::TearDown();
        for (uint32_t n : {8u, 30u}) Engine_Register_Cate(n, nullptr);
    }
    CDriveTLV Ask(uint32_t sub, uint64_t code = 0) {
        CDriveTLV t;
        t.AddLargeInt(kHonor_Tag_Holder, me);
        t.AddInt(_Tag_Mode, sub);
        if (code) t.AddLargeInt(_Tag_Code, code);
        return t;
    }
    static std::vector<std::string> Records(const Answer& a) {
        std::vector<std::string> out;
        CDriveTLV t = a.Tlv();
        for (int ok = t.SeekTLV(_Tag_Data); ok; ok = t.NextTLV())
            out.emplace_back(reinterpret_cast<const char*>(t.GetValue()), t.GetTagLen());
        return out;
    }
    // Tag 656 of each request of an instruction, in order.
    std::vector<uint32_t> Times_Sent(uint32_t ins) {
        std::vector<uint32_t> out;
        for (auto& r : peer.Requests())
            if (r.nIns == ins) out.push_back(CDriveTLV(r.body).SeekInt(_Tag_Time));
        return out;
    }

    std::unique_ptr<CPeerHonor> honor;
    UploadScript uploads;
    uint64_t me = 0;
};

TEST_F(HonorTest, ReceivedListAnswersStoredCopiesFirstThenWhatChanged) {
    CDriveTLV ask = Ask(0);
    std::vector<Answer> partial;
    Answer first = Cmd(_Cmd_Annual_Honor_Public, me, &ask, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_TRUE(Records(partial[0]).empty());
    ASSERT_EQ(first.status, 0u);
    EXPECT_EQ(first.Tlv().SeekChar(_Tag_From_Server), 1u);
    std::vector<std::string> got = Records(first);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), kHonor_Record);

    Answer again = Cmd(_Cmd_Annual_Honor_Public, me, &ask, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(Records(partial[0]), got);  // the stored copy, at once
    EXPECT_TRUE(Records(again).empty());  // nothing changed since
    std::vector<uint32_t> times = Times_Sent(_Ins_Annual_Honor_Public);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], 0u);
    EXPECT_NE(times[1], 0u);
}

TEST_F(HonorTest, LikingGrabsFishOnceAndIsRemembered) {
    CDriveTLV list = Ask(0);
    std::vector<std::string> got = Records(Cmd(_Cmd_Annual_Honor_Public, me, &list));
    ASSERT_EQ(got.size(), 1u);
    uint64_t cert;
    uint32_t created;
    std::memcpy(&cert, got[0].data(), 8);
    std::memcpy(&created, got[0].data() + 16, 4);

    CDriveTLV like = Ask(3, cert);
    like.AddInt(_Tag_Time, created);
    Answer a = Cmd(_Cmd_Annual_Honor_Public, me, &like);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Fish), CPeerHonor::kLikeFish);
    EXPECT_EQ(Cmd(_Cmd_Annual_Honor_Public, me, &like).status, 522u);

    CDriveTLV liked = Ask(6, cert);
    liked.AddInt(_Tag_Time, created);
    std::vector<Answer> partial;
    Answer l = Cmd(_Cmd_Annual_Honor_Public, me, &liked, &partial);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(l.status, 0u);
    EXPECT_NE(l.Tlv().SeekInt(_Tag_Time), 0u);
    liked.SetInt(_Tag_Time, created + 1);  // another certificate's creation time
    EXPECT_EQ(Cmd(_Cmd_Annual_Honor_Public, me, &liked).Tlv().SeekInt(_Tag_Time), 0u);
}

TEST_F(HonorTest, ModifiedTemplateIsHiddenUntilTheServerSendsItAgain) {
    CDriveTLV get;
    get.AddLargeInt(kHonor_Tag_Holder, me);
    std::vector<std::string> templates = Records(Cmd(_Cmd_Annual_Honor_GetBook, me, &get));
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0].size(), kHonor_Template);
    uint64_t code;
    std::memcpy(&code, templates[0].data(), 8);

    CDriveTLV modify = Ask(2, code);
    modify.AddString(_Tag_NickName, "年度钓王（新）");
    ASSERT_EQ(Cmd(_Cmd_Annual_Honor_Book, me, &modify).status, 0u);
    EXPECT_EQ(peer.Count_Ins(_Ins_Annual_Honor_Book), 1);  // a person's own template
    std::vector<Answer> partial;
    Answer after = Cmd(_Cmd_Annual_Honor_GetBook, me, &get, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(Records(partial[0]).size(), 1u);
    EXPECT_EQ(Records(after).size(), 2u);
    // The list went over TCP although it is small.
    for (auto& r : peer.Requests()) {
        if (r.nIns == _Ins_Annual_Honor_GetBook) {
            EXPECT_TRUE(r.bTcp);
        }
    }
}

TEST_F(HonorTest, MessagePicturesGoUpOneByOneBeforeTheMessage) {
    struct Case {
        const char* name;
        std::vector<uint16_t> reports;
        int uploads;
        uint32_t status;
        bool sent;
    };
    const Case cases[] = {
        {"all three go up", {0, 0, 0}, 3, 0, true},
        {"the second fails", {0, 500}, 2, kStatusPhotoFailed, false},
        {"the server has them already", {1187}, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> g(uploads.m);
            uploads.statuses.assign(c.reports.begin(), c.reports.end());
        }
        int uploadsBefore = uploads.Count();
        size_t messagesBefore = honor->Messages().size();
        CDriveTLV msg;
        msg.AddLargeInt(kHonor_Tag_Holder, me);
        CDriveTLV body;
        body.AddString(_Tag_Text, "年会合影");
        msg.AddTLV(_Tag_Data, body.GetBuf(), body.GetLen());
        for (char x : std::string("abc")) {
            CDriveTLV pic;
            pic.AddString(kHonor_Tag_Md5, std::string(32, x).c_str());
            pic.AddString(264, "thumbnail bytes");
            msg.AddTLV(_Tag_Msg_Media, pic.GetBuf(), pic.GetLen());
        }
        std::vector<Answer> partial;
        EXPECT_EQ(Cmd(_Cmd_Annual_Honor_Message, me, &msg, &partial).status, c.status);
        EXPECT_TRUE(partial.empty());
        EXPECT_EQ(uploads.Count() - uploadsBefore, c.uploads);
        auto messages = honor->Messages();
        ASSERT_EQ(messages.size() - messagesBefore, c.sent ? 1u : 0u);
        if (c.sent) {
            CDriveTLV sent = messages.back();
            EXPECT_EQ(sent.SeekInt(_Tag_Count), 3u);
            EXPECT_STREQ(sent.SeekString(_Tag_Text), "年会合影");
        }
    }
}

TEST_F(HonorTest, FishAndBindingDropStaleStoredCopies) {
    CDriveTLV list = Ask(0);
    std::vector<std::string> got = Records(Cmd(_Cmd_Annual_Honor_Public, me, &list));
    ASSERT_EQ(got.size(), 1u);
    uint64_t cert;
    uint32_t created;
    std::memcpy(&cert, got[0].data(), 8);
    std::memcpy(&created, got[0].data() + 16, 4);
    CDriveTLV fish = Ask(1, cert);
    fish.AddInt(_Tag_Time, created);
    fish.AddInt(_Tag_Fish, 10);
    ASSERT_EQ(Cmd(_Cmd_Annual_Honor_Fish, me, &fish).status, 0u);
    std::vector<Answer> partial;
    Cmd(_Cmd_Annual_Honor_Public, me, &list, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_TRUE(Records(partial[0]).empty());

    CDriveTLV get;
    get.AddLargeInt(kHonor_Tag_Holder, me);
    std::vector<std::string> templates = Records(Cmd(_Cmd_Annual_Honor_GetBook, me, &get));
    ASSERT_EQ(templates.size(), 2u);
    uint64_t first, second;
    std::memcpy(&first, templates[0].data(), 8);
    std::memcpy(&second, templates[1].data(), 8);
    for (uint32_t sub : {3u, 1u}) {  // another sub-operation keeps it
        CDriveTLV bind = Ask(sub, first);
        bind.AddLargeInt(kHonor_Tag_Second, second);
        ASSERT_EQ(Cmd(_Cmd_Annual_Honor_BindBook, me, &bind).status, 0u);
        Cmd(_Cmd_Annual_Honor_GetBook, me, &get, &partial);
        ASSERT_EQ(partial.size(), 1u);
        EXPECT_EQ(Records(partial[0]).size(), sub == 1 ? 1u : 2u);
    }
}

TEST_F(HonorTest, UnsendableListEndsWithoutAnIntermediateAnswer) {
    CTDCode nowhere;
    nowhere.SetServer(77 << 7);
    nowhere.SetType(4);
    CDriveTLV get;
    get.AddLargeInt(kHonor_Tag_Holder, nowhere.GetData());
    std::vector<Answer> partial;
    EXPECT_EQ(Cmd(_Cmd_Annual_Honor_GetBook, me, &get, &partial).status, kStatusNotSent);
    EXPECT_TRUE(partial.empty());
}

TEST_F(HonorTest, DirectPathAndUnknownCommands) {
    EXPECT_EQ(Cmd(0x1E0C, me).status, kStatusNotSupport);
    CDriveTLV get;
    get.AddLargeInt(kHonor_Tag_Holder, me);
    Answer raw = Cmd(_Cmd_Annual_Honor_GetBook | kDirect, me, &get);
    EXPECT_EQ(raw.status, 0u);
    EXPECT_EQ(Records(raw).size(), 2u);
    EXPECT_EQ(raw.Tlv().CountTag(_Tag_From_Server), 0u);
    // Nothing of a direct answer is stored.
    std::vector<Answer> partial;
    Cmd(_Cmd_Annual_Honor_GetBook, me, &get, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_TRUE(Records(partial[0]).empty());

    // A company's settings go to the role instruction.
    CTDCode company(me);
    company.SetType(4);
    CDriveTLV setup;
    setup.AddLargeInt(kHonor_Tag_Holder, company.GetData());
    setup.AddInt(_Tag_Mode, 1);
    EXPECT_EQ(Cmd(_Cmd_Annual_Honor_Setup, me, &setup).status, 0u);
    EXPECT_EQ(peer.Count_Ins(_Ins_Annual_Honor_RoleSetup), 1);
    EXPECT_EQ(peer.Count_Ins(_Ins_Annual_Honor_Setup), 0);
}

class HonorWithoutMessagingTest : public HonorTest {
protected:
    bool With_Messaging() const override { return false; }
};

TEST_F(HonorWithoutMessagingTest, MessageIsRefused) {
    CDriveTLV msg;
    msg.AddLargeInt(kHonor_Tag_Holder, me);
    CDriveTLV pic;
    pic.AddString(kHonor_Tag_Md5, std::string(32, 'a').c_str());
    msg.AddTLV(_Tag_Msg_Media, pic.GetBuf(), pic.GetLen());
    EXPECT_EQ(Cmd(_Cmd_Annual_Honor_Message, me, &msg).status, kStatusNoModule);
    EXPECT_TRUE(honor->Messages().empty());
}

}  // namespace
