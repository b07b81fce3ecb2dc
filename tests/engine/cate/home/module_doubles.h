// Stand-ins for the modules the residence circle and the honor module call into that are
// not built yet: the messaging module's picture upload and the players module's land and
// role requests. Both send real requests to the loopback peer, whose answers the test
// scripts, so the callers' steps run on the looper as they will with the real modules.
#pragma once

#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "engine/main/engine_cate.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_seam.h"
#include "tests/peer/test_peer.h"

// Instructions the stand-ins send (the players module's, and an upload of the test's own).
constexpr uint32_t kDouble_Player_Info = 0x04018002;
constexpr uint32_t kDouble_Operator_Roles = 0x041B008A;
constexpr uint32_t kDouble_Upload = 0x01080F01;

class TestMediaCate : public CEngCate, public CEngMediaSender {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override { Not_Support_Cmd(); }

    // Keeps pictures whose MD5 is 32 characters; the record is the MD5's characters.
    int Insert_Media_Local(const uint8_t* picture, uint32_t len, uint8_t* record) override {
        CDriveTLV pic(picture, static_cast<int>(len));
        std::string md5 = pic.SeekString(34319);
        if (md5.size() != 32) return 0;
        std::memcpy(record, md5.data(), kRecordSize);
        return 1;
    }
    // The peer's answer to the upload is the report: 0 done (100%), anything else failed.
    void Cmd_Msg_Send_Media(const CEngMediaProgress& progress) override {
        uint8_t record[kRecordSize] = {};
        uint32_t n = 0;
        if (const unsigned char* v = mAsk.SeekData(33800, &n))
            std::memcpy(record, v, std::min<uint32_t>(n, kRecordSize));
        std::string rec(reinterpret_cast<char*>(record), kRecordSize);
        m_pAsk->Clear();
        m_pAsk->Set_Ins(kDouble_Upload);
        m_pAsk->AddTLV(33800, record, kRecordSize);
        Send_Ask(true, nullptr, [progress, rec](uint32_t status, CEngRetPacket*, void*) {
            return progress(status, status == 0 ? 100 : 0,
                            reinterpret_cast<const uint8_t*>(rec.data()));
        });
    }
};

class TestPlayerCate : public CEngCate, public CEngPlayerAsk {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override { Not_Support_Cmd(); }

    uint32_t Ins_Player_Get_InfoA(const CEngRspHandler& step) override {
        m_pAsk->Clear();
        m_pAsk->Set_Ins(kDouble_Player_Info);
        m_pAsk->Set_Code(mAsk.SeekLargeInt(5));
        m_pAsk->Set_Param(mAsk.SeekInt(739));
        return Send_Ask(true, nullptr, step);
    }
    uint32_t Ins_Operator_Ins_OperatorRole(const CEngRspHandler& step) override {
        m_pAsk->Clear();
        m_pAsk->Set_Ins(kDouble_Operator_Roles);
        m_pAsk->AddChar(662, mAsk.SeekChar(662));
        return Send_Ask(true, nullptr, step);
    }
};

// Upload answers in order; 0 once the script is used up.
struct UploadScript {
    std::mutex m;
    std::deque<uint16_t> statuses;
    int uploads = 0;
    void Install(CTestPeer& peer) {
        peer.On(kDouble_Upload, [this](const PeerRequest&) {
            std::lock_guard<std::mutex> g(m);
            ++uploads;
            uint16_t s = 0;
            if (!statuses.empty()) {
                s = statuses.front();
                statuses.pop_front();
            }
            return PeerReply::Status(s);
        });
    }
    int Count() {
        std::lock_guard<std::mutex> g(m);
        return uploads;
    }
};
