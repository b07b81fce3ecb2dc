// The public-data module's server requests, their answer steps and the direct request path.
#include <cstdlib>
#include <vector>

#include "engine/cate/public/public_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"

namespace {

constexpr uint32_t kSystemServer = 129;
constexpr uint32_t kGridServer = 132;
constexpr uint32_t kBriefServer = 137;
constexpr uint32_t kRankServer = 131;
constexpr uint32_t kKnowledgeEntry = 50;

// A server's code with a gate picked at random, so requests spread over its gates.
uint64_t Gated(uint32_t server, int random) {
    CTDCode c;
    c.SetServer(server);
    c.SetGate(static_cast<uint32_t>(random) % 64);
    return c.GetData();
}

uint64_t On_Server(uint64_t code, uint32_t server) {
    CTDCode c(code);
    c.SetServer(server);
    return c.GetData();
}

enum class Step_Kind { Pass, Status, Copy, Knowledge };

// The answer step of every request: resets the answer data and takes the delivered status,
// then hands over to the caller's step or fills the answer as the request's kind says.
CEngRspHandler Step(CEngCate* cate, Step_Kind kind, const CEngRspHandler& step) {
    return [cate, kind, step](uint32_t status, CEngRetPacket* ret, void* ctx) {
        CEngRspData& rsp = cate->mRsp;
        rsp.Reset();
        if (kind != Step_Kind::Status || status != 0) rsp.m_nStatus = status;
        bool body = ret && ret->GetLen();
        if (kind == Step_Kind::Copy && status == 0 && body)
            rsp.SetData(ret->GetBuf(), ret->GetLen());
        if (step) return step(status, ret, ctx);
        if (kind == Step_Kind::Pass && body) {
            rsp.SetData(ret->GetBuf(), ret->GetLen());
        } else if (kind == Step_Kind::Knowledge && status == 0 && ret) {
            uint32_t len = 0;
            const unsigned char* v = ret->SeekData(_Tag_Data, &len);
            for (uint32_t at = 0; v && at + kKnowledgeEntry <= len; at += kKnowledgeEntry)
                rsp.AddTLV(kPublic_Tag_Knowledge, v + at, kKnowledgeEntry);
        }
        return rsp;
    };
}

void Start(CEngAskPacket* ask, uint32_t ins, uint64_t code) {
    ask->Clear();
    ask->Set_Ins(ins);
    ask->Set_Code(code);
}

void Copy_Strings(CDriveTLV& from, CEngAskPacket* to, uint16_t tag) {
    std::vector<std::string> all;
    for (int ok = from.SeekTLV(tag); ok; ok = from.NextTLV()) all.emplace_back(from.GetString());
    for (const std::string& s : all) to->AddString(tag, s.c_str());
}

}  // namespace

uint32_t CPublicServer::Ins_Public_Down_Common(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Down_Ins_Common, Gated(kSystemServer, 0) & ~uint64_t{63});
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Status, step));
}

uint32_t CPublicServer::Ins_Public_Down_Geography(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Down_Ins_Geography, Gated(kSystemServer, 0) & ~uint64_t{63});
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Public_Down_Navi(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Down_Ins_Navi, Gated(kSystemServer, 0) & ~uint64_t{63});
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Status, step));
}

uint32_t CPublicServer::Ins_Public_Down_Surname_Name(const CEngRspHandler& step) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    Start(m_pAsk, _Ins_Down_Surname_Name, Gated(kSystemServer, std::rand()));
    m_pAsk->Set_Param(kind);
    if (kind == 1) {
        std::vector<uint32_t> indexes;
        for (int ok = mAsk.SeekTLV(_Tag_Start); ok; ok = mAsk.NextTLV())
            indexes.push_back(mAsk.GetInt());
        for (uint32_t i : indexes) m_pAsk->AddInt(_Tag_Start, i);
    }
    return Send_Ask(false, nullptr, Step(this, Step_Kind::Copy, step));
}

uint32_t CPublicServer::Ins_Public_Down_Surname_Index(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Down_Surname_Index, Gated(kSystemServer, std::rand()));
    Copy_Strings(mAsk, m_pAsk, _Tag_NickName);
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Copy, step));
}

uint32_t CPublicServer::Ins_Public_Down_Surname_Addname(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Down_Surname_AddName, Gated(kSystemServer, std::rand()));
    Copy_Strings(mAsk, m_pAsk, _Tag_NickName);
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Copy, step));
}

uint32_t CPublicServer::Ins_Public_Brief_Download(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Brief_Ins_Data, Gated(kBriefServer, Get_Random()));
    std::vector<unsigned char> codes;
    for (int ok = mAsk.SeekTLV(_Tag_Code); ok; ok = mAsk.NextTLV()) {
        uint64_t code = mAsk.GetLargeInt();
        for (int i = 0; i < 8; ++i) codes.push_back(static_cast<unsigned char>(code >> (8 * i)));
    }
    m_pAsk->AddTLV(_Tag_Data, codes.data(), static_cast<uint32_t>(codes.size()));
    return Send_Ask(false, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Brief_Ins_SearchEntity(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Brief_Ins_SearchEntity, Gated(kBriefServer, Get_Random()));
    m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    return Send_Ask(false, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Rank_GetData(const CEngRspHandler& step) {
    uint32_t len = 0;
    const unsigned char* friends = mAsk.SeekData(_Tag_Data, &len);
    if (!friends) return 0;
    Start(m_pAsk, _Ins_Rank_Get_Data, On_Server(mAsk.SeekLargeInt(_Tag_Account), kRankServer));
    m_pAsk->AddTLV(_Tag_Data, friends, len);
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Rank_SetTest(const CEngRspHandler& step) {
    uint32_t len = 0;
    const unsigned char* data = mAsk.SeekData(_Tag_Data, &len);
    if (!data) return 0;
    Start(m_pAsk, _Ins_Rank_Set_TestData, On_Server(mAsk.SeekLargeInt(_Tag_Account), kRankServer));
    m_pAsk->AddTLV(_Tag_Data, data, len);
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Rank_Test_SetFriend(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Rank_Test_SetFriend,
          On_Server(mAsk.SeekLargeInt(_Tag_Account), kRankServer));
    m_pAsk->AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Friend));
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Public_Down_Knowledge(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Down_Ins_Knowledge, Gated(kSystemServer, Get_Random()));
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Knowledge, step));
}

uint32_t CPublicServer::Ins_Public_ClientErrorLog(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Error_Log, On_Server(mAsk.SeekLargeInt(_Tag_Code), kSystemServer));
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    const uint16_t texts[] = {_Tag_Version, _Tag_Type, _Tag_Phone, kPublic_Tag_Error,
                              kPublic_Tag_Error2};
    for (uint16_t tag : texts) {
        const char* s = mAsk.SeekString(tag);
        m_pAsk->AddString(tag, s ? s : "");
    }
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Public_Get_SystemTime(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    Start(m_pAsk, _Ins_Server_SystemTime, code ? code : Gated(kSystemServer, Get_Random()));
    m_pAsk->AddLargeInt(_Tag_MicroTime, mAsk.SeekLargeInt(_Tag_MicroTime));
    return Send_Ask(true, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Topic_Grid_Search(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Topic_Grid_Search, Gated(kGridServer, Get_Random()));
    for (uint16_t tag : {_Tag_Longitude, _Tag_Latitude, _Tag_P1})
        m_pAsk->AddInt(tag, mAsk.SeekInt(tag));
    return Send_Ask(false, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Topic_Grid_Data(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Mode);
    if (mode > 1) {
        Not_Support_Cmd();
        return 0;
    }
    Start(m_pAsk, mode == 0 ? _Ins_Topic_Grid_Data : _Ins_Topic_Grid_MatchData,
          Gated(kGridServer, Get_Random()));
    m_pAsk->AddInt(_Tag_Start, mAsk.SeekInt(_Tag_Start));
    m_pAsk->AddInt(_Tag_Limit, mAsk.SeekInt(_Tag_Limit));
    if (mode == 1) {
        auto has = [&](uint16_t tag) { return mAsk.SeekTLV(tag) != 0; };
        if (has(_Tag_P1)) m_pAsk->AddString(_Tag_P1, mAsk.SeekString(_Tag_P1));
        if (has(_Tag_P2)) m_pAsk->AddInt(_Tag_P2, mAsk.SeekInt(_Tag_P2));
        auto group = [&](std::initializer_list<uint16_t> tags) {
            for (uint16_t t : tags)
                if (!has(t)) return;
            for (uint16_t t : tags) m_pAsk->AddInt(t, mAsk.SeekInt(t));
        };
        group({_Tag_P3, _Tag_P4});
        group({kPublic_Tag_Grid_Size, kPublic_Tag_Grid_Scale});
        group({_Tag_Longitude, _Tag_Latitude, kPublic_Tag_Grid_Kind});
    }
    return Send_Ask(false, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Down_Ins_CommonFishs(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Down_Ins_CommonFishs, Gated(kSystemServer, Get_Random()));
    return Send_Ask(false, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Down_Get_ZipSource(const CEngRspHandler& step) {
    Start(m_pAsk, kPublic_Ins_Zip_Source, Gated(kSystemServer, Get_Random()));
    return Send_Ask(false, nullptr, Step(this, Step_Kind::Pass, step));
}

uint32_t CPublicServer::Ins_Operator_Ins_Test(const CEngRspHandler& step) {
    Start(m_pAsk, _Ins_Operator_Ins_Test, mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    return Send_Ask(false, nullptr, Step(this, Step_Kind::Pass, step));
}

void CPublicServer::On_Ins() {
    switch (mAsk.m_nCmd) {
        case kPublic_Cmd_Down_Common:
            Ins_Public_Down_Common(nullptr);
            break;
        case _Cmd_Public_Down_Geography:
            Ins_Public_Down_Geography(nullptr);
            break;
        case _Cmd_Public_Down_Navi:
            Ins_Public_Down_Navi(nullptr);
            break;
        case _Cmd_Public_Down_Surname_Name:
            Ins_Public_Down_Surname_Name(nullptr);
            break;
        case _Cmd_Public_Down_Surname_Index:
            Ins_Public_Down_Surname_Index(nullptr);
            break;
        case _Cmd_Public_Down_CommonFishs:
            Ins_Down_Ins_CommonFishs(nullptr);
            break;
        case _Cmd_Public_Operator_Test:
            Ins_Operator_Ins_Test(nullptr);
            break;
        case kPublic_Cmd_Zip_Source:
            Ins_Down_Get_ZipSource(nullptr);
            break;
        case _Cmd_Public_Brief_Download:
            Ins_Public_Brief_Download(nullptr);
            break;
        case _Cmd_Public_Brief_SearchEntity:
            Ins_Brief_Ins_SearchEntity(nullptr);
            break;
        case _Cmd_Rank_GetData:
            Ins_Rank_GetData(nullptr);
            break;
        case _Cmd_Rank_SetTest:
            Ins_Rank_SetTest(nullptr);
            break;
        case _Cmd_Public_Down_Knowledge:
            Ins_Public_Down_Knowledge(nullptr);
            break;
        case _Cmd_Rank_Test_SetFriend:
            Ins_Rank_Test_SetFriend(nullptr);
            break;
        case _Cmd_Public_Down_Surname_Add:
            Ins_Public_Down_Surname_Addname(nullptr);
            break;
        case _Cmd_Public_Down_ClientErrorLog:
            Ins_Public_ClientErrorLog(nullptr);
            break;
        case _Cmd_Public_Get_SystemTime:
            Ins_Public_Get_SystemTime(nullptr);
            break;
        case _Cmd_Public_Grid_Search:
            Ins_Topic_Grid_Search(nullptr);
            break;
        case _Cmd_Public_Grid_Data:
            Ins_Topic_Grid_Data(nullptr);
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}
