#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "engine/transmit/drive_addr.h"
#include "engine/transmit/eng_exchange.h"
#include "share/drive/drive_file.h"
#include "tests/engine/transmit/transport_fixture.h"

namespace {

class AddrTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        // Exchanges wait 5 s per round: slow enough that a loaded machine still answers in time.
        Drive_Clock_Set_Scale(10.0);
        char tmpl[] = "/tmp/tidemar-addr-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        Drive_Set_Root(root.c_str());
        Transmit_Config c = Transmit_Get_Config();
        c.strRegisterHost = "127.0.0.1";
        c.nRegisterPort = peer.UdpPort();
        Transmit_Set_Config(c);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        TransportTest::TearDown();
    }
    uint64_t FileSize(const char* rel) {
        std::error_code ec;
        auto n = std::filesystem::file_size(root + "/" + rel, ec);
        return ec ? 0 : n;
    }
    std::string root;
};

TEST_F(AddrTest, ExchangeWaitsOutALostSendAndIgnoresOtherSerials) {
    peer.On(0x00010002, [](const PeerRequest&) {
        PeerReply r;
        r.nAnswerFrom = 2;
        return r;
    });
    CTDAsk ask;
    ask.Set_Ins(0x00010002);
    ask.Set_Serial(77);
    CTDRet ret;
    CEngExchange ex(&ask, &ret);
    ex.Set_Addr("127.0.0.1", peer.UdpPort());
    uint64_t t0 = Drive_Now_Ms();
    ASSERT_EQ(ex.Exchange(), 1);
    EXPECT_GE(Drive_Now_Ms() - t0, 5000u);
    EXPECT_EQ(ret.Get_Serial(), 77u);
    EXPECT_EQ(peer.Received(77), 2);

    peer.On(0x00010003, [](const PeerRequest&) {
        PeerReply r;
        r.bWrongSerial = true;
        return r;
    });
    ask.Set_Ins(0x00010003);
    ask.Set_Serial(78);
    EXPECT_EQ(ex.Exchange(), 0);
    EXPECT_EQ(peer.Received(78), 3);
    EXPECT_EQ(ret.Get_Packet_Len(), 24u);

    CEngExchange once(&ask, &ret);
    once.Set_Addr("127.0.0.1", 9);
    EXPECT_EQ(once.Send_Udp(), 1);
    once.Set_Addr("", 9);
    EXPECT_EQ(once.Send_Udp(), 0);
}

TEST_F(AddrTest, StrayDatagramsDoNotEndALookupWhoseAnswerIsOnTheWay) {
    peer.On(_Ins_Server_Data_Public, [](const PeerRequest&) {
        unsigned char rec[136] = {};
        TD_Put32(rec, 5);
        std::memcpy(rec + 8, "127.0.0.1", 9);
        PeerReply r;
        r.body.AddTLV(34304, rec, 136);
        r.nDelayMs = 3000;  // well inside the first round
        return r;
    });
    std::thread strays([&] {
        ASSERT_TRUE(peer.Wait_For([&] { return peer.Count_Ins(_Ins_Server_Data_Public) >= 1; }));
        uint32_t serial = peer.Requests().back().nSerial;
        CDriveTLV junk;
        junk.AddInt(1, 2);
        for (int i = 0; i < 5; ++i) {
            peer.PushTo(_Ins_Server_Data_Public, CTestPeer::Answer_Bytes(0, serial + 1 + i, &junk));
            peer.PushTo(_Ins_Server_Data_Public, {0x55, 0xAB, 1, 2, 3});
        }
    });
    Drive_Addr addr(Drive_Addr::kPath, 0, "");
    Addr_Entry e{};
    EXPECT_TRUE(addr.Get_Addr(5 << 7, e));
    strays.join();
    EXPECT_EQ(peer.Count_Ins(_Ins_Server_Data_Public), 1);
}

TEST_F(AddrTest, LookupFillsTheListOnceAndWritesTheFile) {
    peer.AddServer(5 << 7, "127.0.0.1", 4000, "127.0.0.2", 4001);
    Drive_Addr addr(Drive_Addr::kPath, 0, "");
    EXPECT_EQ(addr.Count(), 0u);
    Addr_Entry e{};
    ASSERT_TRUE(addr.Get_Addr((5 << 7) | 1, e));
    EXPECT_STREQ(e.szHost, "127.0.0.1");
    EXPECT_EQ(e.nPort, 4000);
    EXPECT_STREQ(e.szHost2, "127.0.0.2");
    ASSERT_TRUE(addr.Get_Addr((5 << 7) | 112, e));
    EXPECT_EQ(peer.Count_Ins(_Ins_Server_Data_Public), 1);
    EXPECT_EQ(FileSize(Drive_Addr::kPath), 8u + 140u);

    // Reopened, the entry is there without asking.
    Drive_Addr again(Drive_Addr::kPath, 0, "");
    ASSERT_TRUE(again.Get_Addr((5 << 7) | 1, e));
    EXPECT_EQ(peer.Count_Ins(_Ins_Server_Data_Public), 1);
    // A second deployment kind keeps entries of its own.
    again.Set_Kind(1);
    EXPECT_FALSE(again.Has_Addr(5));
}

TEST_F(AddrTest, MalformedLookupAnswersAreNeverStored) {
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> spoil;
        size_t size;
    };
    const Case cases[] = {
        {"135 bytes", [](std::vector<unsigned char>&) {}, 135},
        {"137 bytes", [](std::vector<unsigned char>&) {}, 137},
        {"another server", [](std::vector<unsigned char>& r) { TD_Put32(r.data(), 6); }, 136},
        {"host without end",
         [](std::vector<unsigned char>& r) { std::memset(r.data() + 8, 'a', 64); }, 136},
        {"second host without end",
         [](std::vector<unsigned char>& r) { std::memset(r.data() + 72, 'b', 64); }, 136},
    };
    for (const Case& c : cases) {
        peer.On(_Ins_Server_Data_Public, [&](const PeerRequest&) {
            std::vector<unsigned char> rec(c.size, 0);
            TD_Put32(rec.data(), 5);
            std::memcpy(rec.data() + 8, "127.0.0.1", 9);
            c.spoil(rec);
            PeerReply r;
            r.body.AddTLV(_Tag_Addr, rec.data(), static_cast<uint32_t>(rec.size()));
            return r;
        });
        Drive_Addr addr(Drive_Addr::kPath, 0, "");
        Addr_Entry e{};
        EXPECT_FALSE(addr.Get_Addr(5 << 7, e)) << c.name;
        EXPECT_EQ(addr.Count(), 0u) << c.name;
    }
    EXPECT_EQ(FileSize(Drive_Addr::kPath), 8u);  // the header only
}

// Damaged or foreign files are set aside and the lists start empty; the next save
// writes a whole file again.
TEST_F(AddrTest, DamagedListFilesAreSetAsideAndStartEmpty) {
    struct Case {
        const char* name;
        uint32_t version, count;
        uint32_t entries;  // whole entries actually written
        bool roads;
    };
    const Case cases[] = {
        {"count beyond the file", 3, 1000000, 1, false},
        {"count short of the file", 3, 1, 2, false},
        {"another version", 2, 1, 1, false},
        {"half a header", 0, 0, 0, false},
        {"roads: count beyond the file", 3, 70000, 1, true},
        {"roads: no record", 3, 0, 0, true},
        {"roads: another version", 4, 1, 1, true},
    };
    for (const Case& c : cases) {
        const char* path = c.roads ? CDrive_Roads::kPath : Drive_Addr::kPath;
        uint32_t entrySize = c.roads ? sizeof(Road_Record) : sizeof(Addr_Entry);
        {
            CDriveFile f(path);
            f.Truncate(0);
            uint32_t head[2] = {c.version, c.count};
            f.Write(0, head, c.version ? 8 : 4);
            std::vector<unsigned char> one(entrySize, 0);
            TD_Put32(one.data(), 5);
            for (uint32_t i = 0; i < c.entries; ++i)
                f.Write(8 + i * entrySize, one.data(), entrySize);
        }
        std::string full = root + "/" + path;
        if (c.roads) {
            CDrive_Roads roads(path);
            EXPECT_EQ(roads.Count(), 1u) << c.name;
            roads.Select(1001);
        } else {
            Drive_Addr addr(path, 0, "");
            EXPECT_EQ(addr.Count(), 0u) << c.name;
        }
        EXPECT_TRUE(std::filesystem::exists(full + ".bad")) << c.name;
        EXPECT_EQ(FileSize(path), 8u + (c.roads ? entrySize : 0)) << c.name;
        std::filesystem::remove(full + ".bad");
    }
}

TEST_F(AddrTest, CenterAndLocalAddressesComeFromSettings) {
    Drive_Addr addr(Drive_Addr::kPath, 0, "");
    std::string host;
    unsigned short port = 0;
    addr.Set_Center_Addr("10.0.0.1", 1);
    addr.Set_Center_Addr("", 0);
    addr.Get_Center_Addr(host, port);
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, peer.UdpPort());

    Drive_Addr local(Drive_Addr::kPath, 2, "127.0.0.9");
    uint16_t a, b, c;
    local.Get_Local_Addr(host, a, b, c);
    EXPECT_EQ(host, "127.0.0.9");
    EXPECT_EQ(a, Transmit_Get_Config().nLocalPortA);
    local.Get_Center_Addr(host, port);
    EXPECT_EQ(host, Transmit_Get_Config().strRegisterHost2);
}

TEST_F(AddrTest, RoadsFileKeepsOneRecordPerUser) {
    {
        CDrive_Roads roads(CDrive_Roads::kPath);
        roads.Select(1001);
        EXPECT_EQ(FileSize(CDrive_Roads::kPath), 8u + 24u);
        roads.Current().nRoadDaily = 9;
        roads.Select(1002);
        EXPECT_EQ(FileSize(CDrive_Roads::kPath), 8u + 48u);
        EXPECT_EQ(roads.Current().nRoadDaily, 0u);
    }
    CDrive_Roads again(CDrive_Roads::kPath);
    EXPECT_EQ(again.Count(), 2u);
    again.Select(1001);
    EXPECT_EQ(again.Current().nUserCode, 1001u);
    EXPECT_EQ(again.Count(), 2u);
}

}  // namespace
