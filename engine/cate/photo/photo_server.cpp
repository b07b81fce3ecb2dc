// The photo module's server requests, their answer steps and the direct request path.
#include "engine/cate/photo/photo_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_packet.h"

namespace {

constexpr uint32_t kPhotoType = 30;

// Copies one element of the command into the request when the command has it.
void Copy_Value(CDriveTLV& from, CEngAskPacket* to, uint16_t tag) {
    uint32_t len = 0;
    if (from.SeekTLV(tag)) {
        const unsigned char* v = from.GetData(&len);
        if (v && len) to->AddTLV(tag, v, len);
    }
}

void Copy_String(CDriveTLV& from, CEngAskPacket* to, uint16_t tag, bool whenPresent) {
    if (!from.SeekTLV(tag)) return;
    const char* s = from.GetString();
    if (!whenPresent && (!s || !*s)) return;
    to->AddString(tag, s ? s : "");
}

}  // namespace

uint64_t CPhotoDriver::Photo_Code() {
    CTDPhotoCode code(mAsk.SeekLargeInt(_Tag_Account) & 0x7FFFFF800003FFFFull);
    code.SetSub(mAsk.SeekChar(kPhoto_Tag_Sub));
    code.SetIndex(mAsk.SeekChar(kPhoto_Tag_Index));
    code.SetKind(mAsk.SeekChar(kPhoto_Tag_Kind));
    code.SetType(kPhotoType);
    return code.GetData();
}

uint32_t CPhotoDriver::Add_SystemPhoto(const CEngRspHandler& callback, uint32_t ins) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(Photo_Code());
    if (ins == _Ins_Photo_Set_RoleSystemEx) {
        if (mAsk.SeekTLV(_Tag_Mode)) m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
        if (mAsk.SeekTLV(_Tag_Role)) m_pAsk->AddLargeInt(_Tag_Role, mAsk.SeekLargeInt(_Tag_Role));
    }
    for (uint16_t tag : {_Tag_Text, _Tag_NickName, _Tag_Sign}) Copy_String(mAsk, m_pAsk, tag, true);
    m_pAsk->AddInt(kPhoto_Tag_RawLen, mAsk.SeekInt(kPhoto_Tag_RawLen));
    m_pAsk->AddInt(kPhoto_Tag_MediaLen, mAsk.SeekInt(kPhoto_Tag_MediaLen));
    for (uint16_t tag : {_Tag_Thumb, _Tag_Media, _Tag_Raw}) Copy_Value(mAsk, m_pAsk, tag);
    return Send_Ask(false, nullptr,
                    [this, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if (status == 0)
                            mRsp.AddLargeInt(_Tag_Upload, ret ? ret->SeekLargeInt(_Tag_Upload) : 0);
                        return callback ? callback(status, ret, ctx) : mRsp;
                    });
}

uint32_t CPhotoDriver::Add_PublicPhoto(const CEngRspHandler& callback) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Photo_Set_Public);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->Set_Param(kind);
    for (uint16_t tag : {_Tag_Text, _Tag_NickName, _Tag_Sign})
        Copy_String(mAsk, m_pAsk, tag, false);
    if (kind == 128 || kind == 130) m_pAsk->AddInt(kPhoto_Tag_Key1, mAsk.SeekInt(kPhoto_Tag_Key1));
    if (kind == 128) m_pAsk->AddInt(kPhoto_Tag_Key2, mAsk.SeekInt(kPhoto_Tag_Key2));
    m_pAsk->AddInt(kPhoto_Tag_RawLen, mAsk.SeekInt(kPhoto_Tag_RawLen));
    m_pAsk->AddInt(kPhoto_Tag_MediaLen, mAsk.SeekInt(kPhoto_Tag_MediaLen));
    for (uint16_t tag : {_Tag_Thumb, _Tag_Media, _Tag_Raw}) Copy_Value(mAsk, m_pAsk, tag);
    return Send_Ask(false, nullptr,
                    [this, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if (status == 0)
                            mRsp.AddLargeInt(_Tag_Upload, ret ? ret->SeekLargeInt(_Tag_Upload) : 0);
                        return callback ? callback(status, ret, ctx) : mRsp;
                    });
}

namespace {

// The download answer: the callback reads the packet itself; without one the server's body
// is the answer on success.
CEngRspHandler Download_Step(CEngCate* cate, const CEngRspHandler& callback) {
    return [cate, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
        cate->mRsp.Reset();
        cate->mRsp.m_nStatus = status;
        if (callback) return callback(status, ret, ctx);
        if (status == 0 && ret && ret->GetLen()) cate->mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return cate->mRsp;
    };
}

CEngRspHandler Status_Step(CEngCate* cate, const CEngRspHandler& callback) {
    return [cate, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
        cate->mRsp.Reset();
        cate->mRsp.m_nStatus = status;
        return callback ? callback(status, ret, ctx) : cate->mRsp;
    };
}

// The data answer: the server's body whatever the status.
CEngRspHandler Data_Step(CEngCate* cate, const CEngRspHandler& callback) {
    return [cate, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
        cate->mRsp.Reset();
        cate->mRsp.m_nStatus = status;
        if (callback) return callback(status, ret, ctx);
        if (ret && ret->GetLen()) cate->mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return cate->mRsp;
    };
}

}  // namespace

uint32_t CPhotoDriver::Download_SystemPhoto(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Photo_Get_System);
    m_pAsk->Set_Code(Photo_Code());
    m_pAsk->AddChar(_Tag_Thumb, mAsk.SeekChar(_Tag_Thumb));
    m_pAsk->AddChar(_Tag_Media, mAsk.SeekChar(_Tag_Media));
    m_pAsk->AddChar(_Tag_Text, mAsk.SeekChar(_Tag_Text));
    if (uint8_t raw = mAsk.SeekChar(_Tag_Raw)) {
        m_pAsk->AddChar(_Tag_Raw, raw);
        m_pAsk->AddInt(kPhoto_Tag_Piece, mAsk.SeekInt(kPhoto_Tag_Piece));
    }
    if (uint8_t media = mAsk.SeekChar(_Tag_Media)) {
        m_pAsk->AddChar(_Tag_Media, media);
        m_pAsk->AddInt(kPhoto_Tag_MediaPiece, mAsk.SeekInt(kPhoto_Tag_MediaPiece));
    }
    if (mAsk.SeekTLV(_Tag_Time)) m_pAsk->AddInt(_Tag_Time, mAsk.SeekInt(_Tag_Time));
    return Send_Ask(false, nullptr, Download_Step(this, callback));
}

uint32_t CPhotoDriver::Download_PublicPhoto(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Photo_Get_Public);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddChar(_Tag_Thumb, mAsk.SeekChar(_Tag_Thumb));
    m_pAsk->AddChar(_Tag_Media, mAsk.SeekChar(_Tag_Media));
    m_pAsk->AddChar(_Tag_Text, mAsk.SeekChar(_Tag_Text));
    if (uint8_t raw = mAsk.SeekChar(_Tag_Raw)) {
        m_pAsk->AddChar(_Tag_Raw, raw);
        m_pAsk->AddInt(kPhoto_Tag_Piece, mAsk.SeekInt(kPhoto_Tag_Piece));
    }
    return Send_Ask(false, nullptr, Download_Step(this, callback));
}

uint32_t CPhotoServer::Ins_Photo_Set_Append(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Photo_Set_Append);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Upload));
    // One piece per request: the original's when both are given.
    if (mAsk.SeekTLV(_Tag_Raw))
        Copy_Value(mAsk, m_pAsk, _Tag_Raw);
    else
        Copy_Value(mAsk, m_pAsk, _Tag_Media);
    m_pAsk->AddInt(kPhoto_Tag_Piece, mAsk.SeekInt(kPhoto_Tag_Piece));
    return Send_Ask(true, nullptr, Status_Step(this, callback));
}

uint32_t CPhotoServer::Ins_Photo_SetUp(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Photo_SetUp);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Upload));
    Copy_String(mAsk, m_pAsk, _Tag_Text, false);
    return Send_Ask(true, nullptr, Status_Step(this, callback));
}

uint32_t CPhotoServer::Ins_Photo_Set_Del(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Photo_Set_Del);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Upload));
    return Send_Ask(true, nullptr, Status_Step(this, callback));
}

uint32_t CPhotoServer::Ins_Photo_Get_Public(const CEngRspHandler& callback) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    if (kind == 0) return Download_PublicPhoto(callback);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Photo_Get_Public);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->Set_Param(kind);
    if (kind == 2 || kind == 3) m_pAsk->AddInt(kPhoto_Tag_Key1, mAsk.SeekInt(kPhoto_Tag_Key1));
    if (kind == 3) m_pAsk->AddInt(kPhoto_Tag_Key2, mAsk.SeekInt(kPhoto_Tag_Key2));
    return Send_Ask(true, nullptr, Data_Step(this, callback));
}

uint32_t CPhotoServer::Ins_Photo_Get_Water(const CEngRspHandler& callback) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Photo_Get_Water);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Account));
    return Send_Ask(true, nullptr, Data_Step(this, callback));
}

void CPhotoServer::On_Ins() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Acct_Player_Set:
        case _Cmd_Acct_Player_Set_System:
            Ins_Photo_Set_System(nullptr);
            break;
        case _Cmd_Acct_Player_Get:
        case _Cmd_Acct_Player_Get_System:
            Download_SystemPhoto(nullptr);
            break;
        case _Cmd_Acct_Player_Set_Public:
            Add_PublicPhoto(nullptr);
            break;
        case _Cmd_Acct_Player_Set_Append:
            Ins_Photo_Set_Append(nullptr);
            break;
        case _Cmd_Acct_Player_SetUp:
            Ins_Photo_SetUp(nullptr);
            break;
        case _Cmd_Acct_Player_Set_Del:
            Ins_Photo_Set_Del(nullptr);
            break;
        case _Cmd_Acct_Player_Get_Public:
            Ins_Photo_Get_Public(nullptr);
            break;
        case _Cmd_Acct_Player_Get_Wave:
            Ins_Photo_Get_Water(nullptr);
            break;
        case _Cmd_Acct_Player_RoleSet_SystemEX:
            Ins_Photo_Set_RoleSystemEx(nullptr);
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}
