// The circle commands of the message command class, posted through the client layer to a real
// engine whose server is the local peer: each request must be one the engine reads, and each
// answer one the client turns into its records.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXEnginePort.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataMsg.h"
#include "engine/cate/honor/honor_main.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_crypto.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"
#include "tests/peer/peer_honor.h"

namespace {

// Hands the client's commands to the engine of the test, for the logged-in account when the
// request names none, and its answers back on the queue the client asked for.
class LooperPort : public TDXEnginePort {
public:
    explicit LooperPort(uint64_t account) : account_(account) {}
    void EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t code, uint64_t lParam,
                   uint32_t nParam, TDXQueue queue, TDEngineBlock answer) override {
        Engine_Cmd(static_cast<uint32_t>(cmd), tlv, static_cast<uint32_t>(length),
                   code ? code : account_, static_cast<int64_t>(lParam),
                   static_cast<int32_t>(nParam), [queue, answer](TDEngineAnswer&& a) {
                       auto kept = std::make_shared<TDEngineAnswer>(std::move(a));
                       queue([answer, kept] { answer(std::move(*kept)); });
                   });
    }

private:
    uint64_t account_;
};

class ClientCircleEngineTest : public MsgPeerTest {
protected:
    void SetUp() override {
        MsgPeerTest::SetUp();
        auto push = [this](std::function<void()> task) {
            std::lock_guard<std::mutex> g(queueLock_);
            queue_.push_back(std::move(task));
        };
        TDXClientEnv::setMainQueue(push);
        TDXClientEnv::setGlobalQueue(push);
        TDXClientEnv::setOffline(false);
        TDXClientEnv::setPathException(root + "/Exception");
        TDXEngine::setPort(std::make_shared<LooperPort>(velto));
        TDXLoginAccount self;
        self.accountCode = velto;
        TDXClientEnv::setLoginAccount(self);
    }
    void TearDown() override {
        TDXEngine::useBridge();
        TDXClientEnv::reset();
        MsgPeerTest::TearDown();
    }
    // Runs the client's queue while the engine's clock moves, until `done`.
    bool Run_Until(const std::function<bool()>& done) {
        return Advance_Until(*clock, [&] {
            for (;;) {
                std::function<void()> task;
                {
                    std::lock_guard<std::mutex> g(queueLock_);
                    if (queue_.empty()) break;
                    task = std::move(queue_.front());
                    queue_.pop_front();
                }
                task();
            }
            return done();
        });
    }
    std::shared_ptr<TDXDataMsgCircle> Post_Of(uint64_t code, uint8_t zone) {
        auto p = TDXData::init<TDXDataMsgCircle>();
        p->msgCode = code;
        p->msgRelated = code;
        p->msgFrom = marlo;
        p->zoneType = zone;
        return p;
    }
    // A post of marlo's circle as the server keeps it: header and a text.
    std::vector<uint8_t> Post_Rec(uint32_t sec, const char* text) {
        CDriveTLV ext;
        ext.AddString(kTagMsg_Text, text);
        std::vector<uint8_t> rec(kCessage_Head);
        uint64_t code = sec, flag = (1ull << 6) | (0ull << 19) | (32ull << 56) | (100ull << 48);
        std::memcpy(rec.data(), &code, 8);
        std::memcpy(rec.data() + 8, &flag, 8);
        std::memcpy(rec.data() + 24, &marlo, 8);
        std::memcpy(rec.data() + 40, &marlo, 8);
        rec.insert(rec.end(), ext.GetBuf(), ext.GetBuf() + ext.GetLen());
        return rec;
    }

    std::mutex queueLock_;
    std::deque<std::function<void()>> queue_;
};

TEST_F(ClientCircleEngineTest, AFeedGapIsFilledReadBackAndActedOn) {
    Login_And_Open("velto2026", velto);
    const uint32_t sec = 1'700'000'000;
    const uint64_t post = sec;
    circles->Add_Post(marlo, Post_Rec(sec, "the post"));
    CPeerMsgCircle::Item mark{};
    const uint32_t update = sec + 10;
    std::memcpy(mark.data(), &post, 8);
    std::memcpy(mark.data() + 12, &update, 4);
    std::memcpy(mark.data() + 24, &marlo, 8);
    circles->Add_Mark(marlo, mark);

    TDXDataErrorPtr marks;
    TDXLAPIMsg::msgRecordCircleServer(marlo, 0, 0, 0, [&](const TDXDataErrorPtr& e) { marks = e; });
    ASSERT_TRUE(Run_Until([&] { return marks != nullptr; }));
    EXPECT_TRUE(marks->succeed()) << marks->errStatus;

    auto gap = Post_Of(post, 0);
    // The gap opens a second before the post.
    gap->timeStart = uint64_t{sec - 1} * 1000000;
    gap->timeEnd = gap->timeStart + 5;
    TDXDataErrorPtr filled;
    TDXLAPIMsg::msgRecordCircleDummy(gap, [&](const TDXDataErrorPtr& e) { filled = e; });
    ASSERT_TRUE(Run_Until([&] { return filled != nullptr; }));
    EXPECT_TRUE(filled->succeed()) << filled->errStatus;
    EXPECT_EQ(gap->timeEnd, gap->timeStart);
    // One post comes as a single-post event.
    ASSERT_TRUE(Wait_Event(kNotify_Circle, [](const MsgEvent&) { return true; }));

    // The detail request is one the engine reads; a post it answers is the one asked for.
    TDXMsg detail;
    bool answered = false;
    TDXLAPIMsg::msgGetMsgDetail(Post_Of(post, 0), [&](TDXMsg p, const TDXDataErrorPtr& e) {
        detail = p;
        answered = true;
        EXPECT_TRUE(e->succeed()) << e->errStatus;
    });
    ASSERT_TRUE(Run_Until([&] { return answered; }));
    if (detail) {
        EXPECT_EQ(detail->msgCode, post);
    }

    // The related list of the own posts answers from the store: nothing related yet.
    std::optional<std::vector<TDXMsg>> related;
    answered = false;
    TDXLAPIMsg::msgRecordCircleRelatedList(Post_Of(0, 2), [&](auto list, const TDXDataErrorPtr& e) {
        related = list;
        answered = true;
        EXPECT_TRUE(e->succeed()) << e->errStatus;
    });
    ASSERT_TRUE(Run_Until([&] { return answered; }));
    ASSERT_TRUE(related.has_value());
    EXPECT_TRUE(related->empty());

    // A like reaches the post's owner with the client's send identifier.
    auto like = TDXData::init<TDXDataMsgCircleAction>();
    like->circleType = 12;
    like->msgRelated = post;
    like->msgFrom = marlo;
    like->actCount = 1;
    like->setZoneType(2);
    TDXDataErrorPtr sent;
    TDXLAPIMsg::msgSendCircleAction(like, [&](const TDXDataErrorPtr& e) { sent = e; });
    ASSERT_TRUE(Run_Until([&] { return sent != nullptr; }));
    EXPECT_TRUE(sent->succeed()) << sent->errStatus;
    ASSERT_TRUE(Run_Until([&] { return circles->Actions(marlo).size() == 1; }));
    const auto kept = circles->Actions(marlo);
    EXPECT_EQ(Rec64(std::string(kept[0].begin(), kept[0].end()), 32), like->msgSendID);

    // A refused one stays in the send box, where the list finds it beside its post.
    circles->Refuse_Actions(80);
    auto refused = TDXData::init<TDXDataMsgCircleAction>();
    refused->circleType = 12;
    refused->msgRelated = post;
    refused->msgFrom = marlo;
    refused->setZoneType(2);
    sent = nullptr;
    TDXLAPIMsg::msgSendCircleAction(refused, [&](const TDXDataErrorPtr& e) { sent = e; });
    ASSERT_TRUE(Run_Until([&] { return sent != nullptr; }));
    EXPECT_FALSE(sent->succeed());

    std::optional<std::vector<TDXMsg>> box;
    answered = false;
    TDXLAPIMsg::msgSendBoxList(Post_Of(0, 2), true, [&](auto list, const TDXDataErrorPtr& e) {
        box = list;
        answered = true;
        EXPECT_TRUE(e->succeed()) << e->errStatus;
    });
    ASSERT_TRUE(Run_Until([&] { return answered; }));
    ASSERT_TRUE(box.has_value());
    std::shared_ptr<TDXDataMsgCircleAction> inBox;
    for (auto& entry : *box)
        if (entry->msgSendID == refused->msgSendID)
            inBox = std::dynamic_pointer_cast<TDXDataMsgCircleAction>(entry);
    ASSERT_NE(inBox, nullptr) << box->size() << " entries";
    EXPECT_EQ(inBox->msgRelated, post);
}

TEST_F(ClientCircleEngineTest, AStandaloneMediaIsDownloadedThenFoundLocally) {
    Login_And_Open("velto2026", velto);
    std::vector<uint8_t> data(70'000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i ^ (i >> 8));
    uint8_t d[16];
    CTDCrypto().MD5(data.data(), static_cast<unsigned>(data.size()), d);
    ASSERT_EQ(GTD_Reset_Media(), 1);
    peer.On(_Ins_Chat_Get_Media, [data](const PeerRequest& r) {
        CDriveTLV b(r.body);
        uint32_t start = b.SeekInt(0x8401), end = b.SeekInt(0x8402);
        end = std::min<uint32_t>(end, static_cast<uint32_t>(data.size()));
        if (start >= end) return PeerReply::Status(1);
        PeerReply rep;
        rep.body.AddTLV(_Tag_Data, data.data() + start, end - start);
        rep.body.AddInt(_Tag_Size, static_cast<uint32_t>(data.size()));
        return rep;
    });
    // marlo's picture: the digest's first two bytes ride in the code, the rest in the record.
    std::vector<uint8_t> rec(32, 0);
    uint64_t code = (marlo & ~(0xFFFFull << 18)) | (uint64_t{d[0]} << 18) | (uint64_t{d[1]} << 26);
    std::memcpy(rec.data(), &code, 8);
    uint16_t bits = (1u << 2) | (1u << 6);
    std::memcpy(rec.data() + 8, &bits, 2);
    std::memcpy(rec.data() + 18, d + 2, 14);
    auto tag = TDXDataMediaTag::initWithData(rec);
    tag->pullTag = 3;
    tag->otherCode = marlo;

    auto pull = [&] {
        TDXDataErrorPtr result;
        TDXLAPIMsg::mediaPull(tag, 1, [&](auto, const TDXDataErrorPtr& e) { result = e; });
        EXPECT_TRUE(Run_Until([&] { return result != nullptr; }));
        return result;
    };
    // Not held yet: the engine starts the download and the pull stays marked.
    auto first = pull();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->succeed()) << first->errStatus;
    EXPECT_EQ(tag->progress, 1u);
    EXPECT_EQ(tag->mediaData, nullptr);
    ASSERT_TRUE(Wait_Event(
        kNotify_Media_Progress, [](const MsgEvent& e) { return e.Tlv().SeekInt(0x2C3) == 100; },
        nullptr, true));
    // Held now: the engine's local hit is a found media with its bytes.
    auto second = pull();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->succeed()) << second->errStatus;
    EXPECT_EQ(tag->progress, 0u);
    ASSERT_NE(tag->mediaData, nullptr);
    EXPECT_EQ(*tag->mediaData, data);
}

// The honors module beside the messages, with the peer's honor side.
class ClientHonorEngineTest : public ClientCircleEngineTest {
protected:
    void SetUp() override {
        Honor_Install();
        ClientCircleEngineTest::SetUp();
        honor = std::make_unique<CPeerHonor>(peer);
        honor->Seed({velto});
    }
    void TearDown() override {
        ClientCircleEngineTest::TearDown();
        honor.reset();
        Engine_Register_Cate(30, nullptr);
    }
    std::unique_ptr<CPeerHonor> honor;
};

TEST_F(ClientHonorEngineTest, AnHonorPostReachesTheServerWithItsTargetLevelAndRoles) {
    Login_And_Open("velto2026", velto);
    auto post = TDXData::init<TDXDataMsgCircle>();
    post->msgClass = 18;
    post->msgType = 50;
    post->setZoneType(2);
    post->honorTarget = marlo;
    post->honorMember = velto;
    post->honorLevel = 3;
    post->honorRole = {1, 4};
    post->media()->setMediaClass(TDXDataMedia::kText);
    post->media()->text = "年度钓王";
    TDXDataErrorPtr sent;
    EXPECT_EQ(TDXLAPIMsg::msgSend(post, [&](const TDXDataErrorPtr& e) { sent = e; }), nullptr);
    ASSERT_TRUE(Run_Until([&] { return sent != nullptr; }));
    EXPECT_TRUE(sent->succeed()) << sent->errStatus;
    // The server keeps the message's body; its request carries the target, level and roles.
    auto messages = honor->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back().SeekInt(_Tag_Count), 0u);
    CDriveTLV got(Last(_Ins_Annual_Honor_Message).body);
    EXPECT_EQ(got.SeekLargeInt(kHonor_Tag_Holder), marlo);
    EXPECT_EQ(got.SeekInt(0x2C3), 3u);
    EXPECT_EQ(got.SeekInt(0x2CA), 0x12u);
}

}  // namespace
