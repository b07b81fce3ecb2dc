// Outgoing messages built by the client are posted to a real engine, which stores them as it
// reads them; the stored record, parsed back by the client, must say what was sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/messages/model/TDXDataMsg.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

using ClientSendEngineTest = MsgPeerTest;

struct SendCase {
    const char* name;
    std::function<void(TDXDataMsg&)> build;
    std::function<void(const TDXDataMsg& sent, TDXDataMsg& stored)> check;
};

TEST_F(ClientSendEngineTest, TheEngineStoresWhatTheClientSent) {
    Login_And_Open("velto2026", velto);
    TDXLoginAccount self;
    self.accountCode = velto;
    TDXClientEnv::setLoginAccount(self);

    const SendCase cases[] = {
        {"text",
         [](TDXDataMsg& m) {
             m.media()->setMediaClass(TDXDataMedia::kText);
             m.media()->text = "潮汐 tide 🐟";
         },
         [](const TDXDataMsg& sent, TDXDataMsg& got) {
             EXPECT_EQ(got.media()->text, "潮汐 tide 🐟");
         }},
        {"private text",
         [this](TDXDataMsg& m) {
             m.media()->setMediaClass(TDXDataMedia::kText);
             m.media()->text = "secret";
             m.isSecret = true;
             m.msgReceiver = marlo;
         },
         [this](const TDXDataMsg&, TDXDataMsg& got) {
             EXPECT_TRUE(got.isSecret);
             EXPECT_EQ(got.msgReceiver, marlo);
         }},
        {"place",
         [](TDXDataMsg& m) {
             m.msgType = 33;
             m.media()->setMediaClass(TDXDataMedia::kLocation);
             m.media()->locDesc = "西湖";
             m.media()->longitude = 120155070;
             m.media()->latitude = 30274084;
         },
         [](const TDXDataMsg&, TDXDataMsg& got) {
             EXPECT_EQ(got.media()->locDesc, "西湖");
             EXPECT_EQ(got.media()->longitude, 120155070);
             EXPECT_EQ(got.media()->latitude, 30274084);
         }},
        {"link card",
         [](TDXDataMsg& m) {
             m.msgType = 34;
             m.media()->setMediaClass(TDXDataMedia::kLink);
             m.media()->urlLink = "https://example.org/a";
             m.media()->urlTitle = "title";
             m.media()->urlDesc = "desc";
             m.media()->urlFrom = 77;
         },
         [](const TDXDataMsg&, TDXDataMsg& got) {
             EXPECT_EQ(got.media()->urlLink, "https://example.org/a");
             EXPECT_EQ(got.media()->urlTitle, "title");
             EXPECT_EQ(got.media()->urlDesc, "desc");
             EXPECT_EQ(got.media()->urlFrom, 77u);
         }},
        {"sticker",
         [](TDXDataMsg& m) {
             m.msgType = 35;
             m.media()->setMediaClass(TDXDataMedia::kSticker);
             m.media()->text = "[face:12]";
         },
         [](const TDXDataMsg&, TDXDataMsg& got) { EXPECT_EQ(got.media()->text, "[face:12]"); }},
        {"name card",
         [](TDXDataMsg& m) {
             m.msgType = 38;
             m.media()->setMediaClass(TDXDataMedia::kCard);
             m.media()->setCardCode(0x1000000009);
             m.media()->text = "marlo";
             m.media()->cardDesc = "angler";
         },
         [](const TDXDataMsg&, TDXDataMsg& got) {
             EXPECT_EQ(got.media()->cardCode(), 0x1000000009u);
             EXPECT_EQ(got.media()->cardDesc, "angler");
         }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto msg = TDXDataMsg::init();
        msg->msgFrom = marlo;
        c.build(*msg);
        auto send = msg->getSendMsg();
        ASSERT_EQ(send->cmd(), uint32_t{_Cmd_Msg_Set_Letter});
        const TDXBytes& bytes = send->data();
        CDriveTLV posted(bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_EQ(Cmd(_Cmd_Msg_Set_Letter, velto, &posted).status, 0u);

        // The engine's echo of the stored record.
        MsgEvent echo;
        ASSERT_TRUE(Wait_Event(
            kNotify_Chat,
            [&](const MsgEvent& e) {
                auto r = e.Records();
                return !r.empty() && Rec64(r[0], 48) == msg->msgSendID;
            },
            &echo));
        const std::string rec = echo.Records().at(0);
        EXPECT_EQ(Rec64(rec, 8) >> 48 & 0xFF, msg->msgClass);
        EXPECT_EQ(Rec64(rec, 8) >> 56, msg->msgType);
        EXPECT_EQ(Rec64(rec, 24), velto);
        EXPECT_EQ(Rec64(rec, 40), marlo);

        TDXTLV wrapped;
        wrapped.addTagWithData(0x28B, TDXBytes(rec.begin(), rec.end()));
        auto got = TDXDataMsg::initWithTlv(&wrapped);
        EXPECT_EQ(got->msgClass, msg->msgClass);
        EXPECT_EQ(got->msgType, msg->msgType);
        EXPECT_EQ(got->msgSendID, msg->msgSendID);
        EXPECT_EQ(got->msgFrom, marlo);
        EXPECT_EQ(got->msgSender, velto);
        EXPECT_TRUE(got->isSendBySelf());
        EXPECT_EQ(got->mediaClass(), msg->mediaClass());
        c.check(*msg, *got);
    }
    TDXClientEnv::setLoginAccount(std::nullopt);
}

}  // namespace
