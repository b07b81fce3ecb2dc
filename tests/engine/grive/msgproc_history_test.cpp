// Chat history pages: which stored messages a page holds, in what order, and the event.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/grive/msgproc_fixture.h"

namespace {

class HistoryTest : public MsgProcTest {
protected:
    // Loads a page of conversation `from` and returns the codes of its messages.
    std::vector<uint64_t> Page(uint64_t from, uint64_t nTime, uint8_t bNew, uint32_t nCount,
                               uint32_t* result = nullptr) {
        Clear();
        Record_Cessage h{};
        h.nFrom = from;
        std::unique_ptr<TDMsg> p(store_->New_Msg(&h, sizeof h));
        uint32_t r = p->loadMsg(nTime, bNew, nCount);
        if (result) *result = r;
        std::vector<uint64_t> codes;
        auto pages = Events(kNotify_History);
        if (pages.empty()) return codes;
        CDriveTLV page(pages[0].data(), static_cast<int>(pages[0].size()));
        for (int ok = page.SeekTLV(_Tag_Data); ok; ok = page.NextTLV())
            if (page.GetTag() == _Tag_Data)
                codes.push_back(Head_Of(Bytes(page.GetValue(), page.GetValue() + 56)).nCode);
        EXPECT_EQ(codes.size(), page.SeekInt(_Tag_Count));
        EXPECT_EQ(from, page.SeekLargeInt(_Tag_From));
        EXPECT_EQ(2, page.SeekChar(_Tag_Flag));
        return codes;
    }
    void Put(uint64_t code, uint64_t from = kPeer, uint8_t cls = 100) {
        ASSERT_EQ(1u, Recv(Csg(code, cls, 32, kPeer, from).Status(16)));
    }
};

TEST_F(HistoryTest, OlderPageIsTheNewestOfTheOlderMessages) {
    for (uint32_t s = 1; s <= 60; ++s) Put(Msg_Code(1000 + s));
    Put(Msg_Code(2000), kPeer2);  // another conversation
    uint32_t n = 0;
    auto codes = Page(kPeer, Gable_Code_Us(Msg_Code(1051)), 0, 20, &n);
    EXPECT_EQ(20u, n);
    ASSERT_EQ(20u, codes.size());
    for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(Msg_Code(1050 - i), codes[i]);

    codes = Page(kPeer, Gable_Code_Us(Msg_Code(1055)), 1, 3);
    EXPECT_EQ((std::vector<uint64_t>{Msg_Code(1056), Msg_Code(1057), Msg_Code(1058)}), codes);
    // No time filter: forward from the oldest.
    codes = Page(kPeer, 0, 2, 2);
    EXPECT_EQ((std::vector<uint64_t>{Msg_Code(1001), Msg_Code(1002)}), codes);
}

TEST_F(HistoryTest, PagesAcrossStorageBlocksMissNothing) {
    // Three messages a second, so that seconds straddle the blocks of the table.
    std::vector<uint64_t> all;
    for (uint32_t s = 0; s < 1200; ++s)
        for (uint32_t us = 1; us <= 3; ++us) {
            all.push_back(Msg_Code(10000 + s, us));
            Put(all.back());
        }
    for (size_t at :
         {size_t{30}, size_t{511}, size_t{512}, size_t{1537}, size_t{2400}, all.size() - 1}) {
        uint64_t t = Gable_Code_Us(all[at]);
        std::vector<uint64_t> older(all.rend() - static_cast<long>(at),
                                    std::min(all.rend(), all.rend() - static_cast<long>(at) + 20));
        EXPECT_EQ(older, Page(kPeer, t, 0, 20)) << at;
        std::vector<uint64_t> newer(all.begin() + static_cast<long>(at) + 1,
                                    all.begin() + static_cast<long>(std::min(all.size(), at + 21)));
        EXPECT_EQ(newer, Page(kPeer, t, 1, 20)) << at;
    }
}

TEST_F(HistoryTest, MessagesOfOneSecondAreTrimmedToTheLatest) {
    Put(Msg_Code(500));
    for (uint32_t us : {10u, 40u, 20u, 30u}) Put(Msg_Code(501, us));
    Put(Msg_Code(502));
    auto codes = Page(kPeer, Gable_Code_Us(Msg_Code(503)), 0, 3);
    EXPECT_EQ((std::vector<uint64_t>{Msg_Code(502), Msg_Code(501, 40), Msg_Code(501, 30)}), codes);
    // A newer page keeps the earliest of the second, so that the next page misses none.
    codes = Page(kPeer, Gable_Code_Us(Msg_Code(500)), 1, 3);
    EXPECT_EQ((std::vector<uint64_t>{Msg_Code(501, 10), Msg_Code(501, 20), Msg_Code(501, 30)}),
              codes);
}

TEST_F(HistoryTest, PlaceholderEndsThePageAndRevokedMessagesNeverShow) {
    for (uint32_t s = 1; s <= 5; ++s) Put(Msg_Code(100 + s));
    Put(Msg_Code(103, 1), kPeer, MsgClassDummy);
    // A revoke notice kept because its message is unknown is stored with the deleted mark.
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(104, 1), 100, MsgTypeDelete, kPeer, kPeer)
                           .Large(_Tag_Code, 1)
                           .Status(16)));
    auto codes = Page(kPeer, Gable_Code_Us(Msg_Code(200)), 0, 10);
    EXPECT_EQ((std::vector<uint64_t>{Msg_Code(105), Msg_Code(104), Msg_Code(103, 1)}), codes);
}

TEST_F(HistoryTest, EmptyPagesAndCircleHeadersSendNothing) {
    Put(Msg_Code(100));
    uint32_t n = 7;
    EXPECT_TRUE(Page(kPeer, Gable_Code_Us(Msg_Code(100)), 0, 20, &n).empty());
    EXPECT_EQ(0u, n);
    EXPECT_TRUE(host_.events.empty());

    Bytes sub = Csg(0, 0, 0, 0, kPeer).Rank(3).Build();
    std::unique_ptr<TDMsg> p(store_->New_Msg(sub.data(), static_cast<uint32_t>(sub.size())));
    EXPECT_EQ(0u, p->loadMsg(0, 2, 20));
    EXPECT_TRUE(Logged("基类loadMsg不可以处理Selka"));
}

TEST_F(HistoryTest, ShowingAPageHasNoSideEffects) {
    // A wallet notice and an other-device notice act once, when stored.
    const uint64_t wallet = Csg_System_Code(kUser, 28), device = Csg_System_Code(kUser, 22);
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(100), 28, 33, kPeer, wallet).Status(16)));
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(101), 100, 67, kPeer, device).Status(16)));
    EXPECT_EQ((std::vector<uint32_t>{_Cmd_Weel_Payment_Entry}), Cmds());
    std::vector<uint32_t> kinds = Kinds();
    EXPECT_EQ(1, std::count(kinds.begin(), kinds.end(), kNotify_Login_Other));

    EXPECT_EQ(1u, Page(wallet, 0, 2, 20).size());
    EXPECT_EQ(1u, Page(device, 0, 2, 20).size());
    EXPECT_TRUE(host_.cmds.empty());
    EXPECT_EQ((std::vector<uint32_t>{kNotify_History}), Kinds());
}

}  // namespace
