#include <gtest/gtest.h>

#include "engine/grive/grive_shared.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_crypto.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

using MsgMediaTest = MsgPeerTest;

// A media tag of the user's for a digest: normal part only, picture class.
std::vector<uint8_t> Tag_For(uint64_t user, const uint8_t d[16]) {
    std::vector<uint8_t> tag(32, 0);
    uint64_t code = (user & ~(0xFFFFull << 18)) | (uint64_t{d[0]} << 18) | (uint64_t{d[1]} << 26);
    std::memcpy(tag.data(), &code, 8);
    uint16_t bits = (1u << 2) | (1u << 6);
    std::memcpy(tag.data() + 8, &bits, 2);
    std::memcpy(tag.data() + 18, d + 2, 14);
    return tag;
}

TEST_F(MsgMediaTest, ADownloadKeepsOnlyWhatWasAskedAndWhatMatchesItsDigest) {
    Login_And_Open("velto2026", velto);

    enum Fault { kNone, kShortChunk, kLongChunk, kGrowingTotal, kOtherBytes, kHugeTotal };
    struct Case {
        Fault fault;
        bool kept;
    } cases[] = {{kShortChunk, false}, {kLongChunk, false}, {kGrowingTotal, false},
                 {kOtherBytes, false}, {kHugeTotal, false}, {kNone, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case its own media: 70,000 bytes, two chunks.
        std::vector<uint8_t> data(70'000);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>((i ^ (i >> 8)) + c.fault);
        uint8_t d[16];
        CTDCrypto().MD5(data.data(), static_cast<unsigned>(data.size()), d);
        std::vector<uint8_t> tag = Tag_For(marlo, d);
        ASSERT_EQ(GTD_Reset_Media(), 1);
        {
            std::lock_guard<std::mutex> g(m);
            channel.clear();
        }
        // By value: a late request may arrive after this case's bytes are gone.
        peer.On(_Ins_Chat_Get_Media, [data, fault = c.fault](const PeerRequest& r) {
            CDriveTLV b(r.body);
            uint32_t start = b.SeekInt(0x8401), end = b.SeekInt(0x8402);
            uint32_t total = static_cast<uint32_t>(data.size());
            end = std::min(end, total);
            // A late request of an earlier case (its download already ended) may ask beyond
            // this case's bytes; it gets a refusal rather than a slice of them.
            if (start >= end) return PeerReply::Status(1);
            std::vector<uint8_t> chunk(data.begin() + start, data.begin() + end);
            PeerReply rep;
            if (fault == kShortChunk) chunk.pop_back();
            if (fault == kLongChunk && end < total) chunk.push_back(0);
            if (fault == kLongChunk && end == total) chunk.push_back(0);
            if (fault == kOtherBytes && start > 0) chunk[0] ^= 0xFF;
            if (fault == kGrowingTotal && start > 0) total += 10;
            if (fault == kHugeTotal) total = 0x7FFFFFFF;
            rep.body.AddTLV(_Tag_Data, chunk.data(), static_cast<uint32_t>(chunk.size()));
            rep.body.AddInt(_Tag_Size, total);
            return rep;
        });
        CDriveTLV get;
        get.AddTLV(kTagMsg_Media, tag.data(), 32);
        get.AddChar(kTagMsg_Part, 1);
        const std::string item = "item" + std::to_string(c.fault);
        get.AddString(kTagMsg_Ext, item.c_str());
        EXPECT_EQ(Cmd(_Cmd_Msg_Get_Media, velto, &get).status, 0u);
        // It ends either complete or with a failure, never half stored as done.
        ASSERT_TRUE(Wait_Event(
            kNotify_Media_Progress,
            [&](const MsgEvent& e) {
                CDriveTLV x = e.Tlv();
                return x.SeekString(kTagMsg_Ext) == item &&
                       (x.SeekInt(kTagMsg_Percent) == 100 || x.SeekInt(kTagMsg_Status) != 0);
            },
            nullptr, true));
        Answer a = Cmd(_Cmd_Msg_Get_Media, velto, &get);
        EXPECT_EQ(a.status == 1, c.kept);
        if (c.kept) {
            uint32_t n = 0;
            CDriveTLV body = a.Tlv();
            const unsigned char* v = body.SeekData(kTagMsg_Record, &n);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(std::vector<uint8_t>(v, v + n), data);
            // The client's item comes back with every notice.
            // Every notice of the download hands the client's item back: 93 and 100 percent.
            std::vector<uint32_t> percents;
            for (const MsgEvent& e : Channel_Events(kNotify_Media_Progress))
                if (e.Tlv().SeekString(kTagMsg_Ext) == item)
                    percents.push_back(e.Tlv().SeekInt(kTagMsg_Percent));
            EXPECT_EQ(percents, (std::vector<uint32_t>{93, 100}));
        }
    }
}

TEST_F(MsgMediaTest, AMediaSendToMoreReceiversThanItsUploadTaskHoldsIsRefused) {
    Login_And_Open("velto2026", velto);
    std::vector<uint64_t> many(23, marlo);
    std::vector<uint8_t> normal(100, 5);
    uint8_t d[16];
    CTDCrypto().MD5(normal.data(), static_cast<unsigned>(normal.size()), d);
    static const char* hex = "0123456789abcdef";
    std::string md5;
    for (uint8_t b : d) md5 += {hex[b >> 4], hex[b & 15]};
    for (size_t count : {size_t{23}, size_t{22}}) {
        CDriveTLV t;
        t.AddTLV(kTagMsg_Targets, many.data(), static_cast<uint32_t>(count * 8));
        t.AddLargeInt(kTagMsg_SendId, 1'700'000'400'000'000ull + count * 100);
        t.AddString(kTagMsg_Md5, md5.c_str());
        t.AddTLV(kTagMsg_Normal, normal.data(), static_cast<uint32_t>(normal.size()));
        t.AddInt(kTagMsg_MediaClass, 1);
        EXPECT_EQ(Cmd(_Cmd_Msg_Set_Letter, velto, &t).status,
                  count > 22 ? uint32_t{kStatusFailed} : 0u);
    }
    // The 22 copies all go out once the one upload is done.
    EXPECT_TRUE(Real_Wait_For([&] { return messages->Count(velto, marlo) == 22; },
                              std::chrono::seconds(10)));
}

}  // namespace
