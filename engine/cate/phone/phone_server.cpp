// The phone-book module's server requests and the direct (server-level) dispatcher.
#include "engine/cate/phone/phone_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_store_log.h"

namespace {

constexpr uint32_t kPhoneServer = 130;
constexpr uint32_t kLogServer = 138;

uint64_t On_Server(uint64_t code, uint32_t server) {
    CTDCode c(code);
    c.SetServer(server);
    return c.GetData();
}

}  // namespace

void CPhoneServer::On_Ins() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Phone_Phone_Set:
            Ins_Phone_Phone_Set(nullptr);
            break;
        case _Cmd_Phone_Get_PhoneBook_SearchByPhone:
            Ins_Phone_Get_PhoneBook_SearchByPhone(nullptr);
            break;
        case _Cmd_Ins_Land_Get_Recommend:
            Ins_Land_Get_Recommend(nullptr);
            break;
        case _Cmd_Phone_Set:
            Ins_Phone_Set(nullptr);
            break;
        case _Cmd_Phone_Collapse:
            Ins_AppLog_Ins_SaveCollapse(nullptr);
            break;
        case _Cmd_Phone_Test:
            Ins_Phone_Test(nullptr);
            break;
        case _Cmd_Phone_Get_Collect:
            Ins_Phone_Get_Collect(nullptr);
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

void CPhoneServer::Begin_Ins(uint32_t ins, uint64_t target, bool whole) {
    m_pAsk->Clear();
    // The body is the whole command data.
    if (whole) m_pAsk->Assign(mAsk);
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(target);
}

uint32_t CPhoneServer::Send_Body(bool udp, const CEngRspHandler& cb) {
    return Send_Ask(udp, nullptr, [this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        // The caller gets the server's whole body, whatever the status.
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return cb ? cb(status, ret, ctx) : mRsp;
    });
}

uint32_t CPhoneServer::Ins_Phone_Phone_Set(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Collect_Set_Phonebook, 0, true);
    m_pAsk->AddChar(_Tag_Nesw, 1);
    return Send_Ask(false, nullptr, [this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        return cb ? cb(status, ret, ctx) : mRsp;
    });
}

uint32_t CPhoneServer::Ins_Phone_Get_PhoneBook_SearchByPhone(const CEngRspHandler& cb) {
    uint64_t number = Phone_To_Number(mAsk.SeekString(_Tag_Phone));
    Begin_Ins(_Ins_Phone_Get_PhoneBook_SearchByPhone, On_Server(number, kPhoneServer), false);
    m_pAsk->AddLargeInt(_Tag_Phone, number);
    return Send_Ask(true, nullptr, [this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status == 0 && ret) {
            mRsp.AddLargeInt(_Tag_Code, ret->SeekLargeInt(_Tag_Code));
            mRsp.AddChar(_Tag_VerifyCode, ret->SeekChar(_Tag_VerifyCode));
        }
        return cb ? cb(status, ret, ctx) : mRsp;
    });
}

uint32_t CPhoneServer::Ins_Land_Get_Recommend(const CEngRspHandler& cb) {
    // A land code without a server (no position) is asked of the user's own server.
    CTDCode land(mAsk.SeekLargeInt(_Tag_Land));
    if (land.GetServer() == 0) land.SetServer(CTDCode(m_pLooper->Code()).GetServer());
    Begin_Ins(_Ins_Land_Get_Recommend, land.GetData(), true);
    return Send_Body(true, cb);
}

uint32_t CPhoneServer::Ins_Phone_Set(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Phone_Set, On_Server(mAsk.SeekLargeInt(_Tag_Phone), kPhoneServer), true);
    return Send_Body(true, cb);
}

uint32_t CPhoneServer::Ins_Phone_Test(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_Phone_Test, On_Server(0, kPhoneServer), true);
    return Send_Body(true, cb);
}

uint32_t CPhoneServer::Ins_Phone_Get_Collect(const CEngRspHandler& cb) {
    uint32_t len = 0;
    const unsigned char* v = mAsk.SeekData(_Tag_Code, &len);
    uint64_t code = v && len >= 8 ? TD_Get64(v) : 0;
    Begin_Ins(_Ins_Phone_Get_Collect, On_Server(code, kPhoneServer), true);
    return Send_Ask(false, nullptr, [this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (cb) return cb(status, ret, ctx);
        if (status == 0 && ret)
            for (int ok = ret->SeekTLV(_Tag_P1); ok; ok = ret->NextTLV()) {
                uint32_t n = 0;
                const unsigned char* item = ret->GetData(&n);
                if (!item || n < 16) continue;
                DRIVE_LOG("nPhone:%s, nCode:%llu",
                          Phone_Masked(TD_Get64(item) & 0xFFFFFFFFFFFFull).c_str(),
                          static_cast<unsigned long long>(TD_Get64(item + 8)));
            }
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

uint32_t CPhoneServer::Ins_AppLog_Ins_SaveCollapse(const CEngRspHandler& cb) {
    Begin_Ins(_Ins_AppLog_Ins_SaveCollapse, On_Server(0, kLogServer), false);
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddInt(_Tag_P1, mAsk.SeekInt(_Tag_P1));
    for (uint16_t tag : {uint16_t(_Tag_Phone), uint16_t(_Tag_P2), uint16_t(_Tag_Text),
                         uint16_t(_Tag_Version), uint16_t(_Tag_Time)})
        m_pAsk->AddString(tag, mAsk.SeekString(tag));
    return Send_Ask(true, nullptr, [this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        return cb ? cb(status, ret, ctx) : mRsp;
    });
}
