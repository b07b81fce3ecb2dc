// The honor module's server requests: the command TLV as the body, the holder as target.
#include "engine/cate/honor/honor_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_packet.h"

uint32_t CHonorServer::Send(uint32_t ins, bool withParam, bool allowUdp,
                            const CEngRspHandler& step) {
    m_pAsk->Clear();
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kHonor_Tag_Holder));
    if (withParam) m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    return Send_Ask(allowUdp, nullptr, [this, step](uint32_t status, CEngRetPacket* ret, void* c) {
        if (step) return step(status, ret, c);
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CHonorServer::On_Ins() {
    using Request = uint32_t (CHonorServer::*)(const CEngRspHandler&);
    static const std::pair<uint32_t, Request> kTable[] = {
        {_Cmd_Annual_Honor_Setup, &CHonorServer::Ins_Annual_Honor_Setup},
        {_Cmd_Annual_Honor_Public, &CHonorServer::Ins_Annual_Honor_Public},
        {_Cmd_Annual_Honor_Book, &CHonorServer::Ins_Annual_Honor_Book},
        {_Cmd_Annual_Honor_GetBook, &CHonorServer::Ins_Annual_Honor_GetBook},
        {_Cmd_Annual_Honor_Send, &CHonorServer::Ins_Annual_Honor_Send},
        {_Cmd_Annual_Honor_BindBook, &CHonorServer::Ins_Annual_Honor_BindBook},
        {_Cmd_Annual_Honor_Fish, &CHonorServer::Ins_Annual_Honor_Fish},
        {_Cmd_Annual_Honor_BookVIP, &CHonorServer::Ins_Annual_Honor_BookVIP},
        {_Cmd_Annual_Honor_BookMember, &CHonorServer::Ins_Annual_Honor_BookMember},
        {_Cmd_Annual_Honor_Message, &CHonorServer::Ins_Annual_Honor_Message},
        {_Cmd_Annual_Honor_SortHonor, &CHonorServer::Ins_Annual_Honor_SortHonor},
    };
    for (auto& [cmd, request] : kTable) {
        if (cmd == mAsk.m_nCmd) {
            (this->*request)(nullptr);
            return;
        }
    }
    Not_Support_Cmd();
}

// A company's settings and templates go to the role instructions, a person's to the
// personal ones.
uint32_t CHonorServer::Ins_Annual_Honor_Setup(const CEngRspHandler& step) {
    bool role = CTDCode(mAsk.SeekLargeInt(kHonor_Tag_Holder)).GetType() != 0;
    return Send(role ? _Ins_Annual_Honor_RoleSetup : _Ins_Annual_Honor_Setup, true, true, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_Public(const CEngRspHandler& step) {
    return Send(_Ins_Annual_Honor_Public, true, true, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_Book(const CEngRspHandler& step) {
    bool role = CTDCode(mAsk.SeekLargeInt(kHonor_Tag_Holder)).GetType() != 0;
    return Send(role ? _Ins_Annual_Honor_RoleBook : _Ins_Annual_Honor_Book, true, true, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_GetBook(const CEngRspHandler& step) {
    return Send(_Ins_Annual_Honor_GetBook, false, false, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_Send(const CEngRspHandler& step) {
    return Send(_Ins_Annual_Honor_Send, false, true, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_BindBook(const CEngRspHandler& step) {
    return Send(_Ins_Annual_Honor_BindBook, true, true, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_Fish(const CEngRspHandler& step) {
    return Send(_Ins_Annual_Honor_Fish, true, true, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_BookVIP(const CEngRspHandler& step) {
    return Send(_Ins_Annual_Honor_BookVIP, false, true, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_BookMember(const CEngRspHandler& step) {
    return Send(_Ins_Annual_Honor_BookMember, true, true, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_Message(const CEngRspHandler& step) {
    return Send(_Ins_Annual_Honor_Message, false, true, step);
}

uint32_t CHonorServer::Ins_Annual_Honor_SortHonor(const CEngRspHandler& step) {
    return Send(_Ins_Annual_Honor_SortHonor, false, true, step);
}
