// Who the user is in a work circle (management power, position), the system messages of
// joining, the hide-phone flag, background pictures, the extended profile and leaving.
#include <cstring>

#include "engine/cate/photo/photo_main.h"
#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_rank.h"
#include "engine/gable/gable_work.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_seam.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kPower_None = 0;
constexpr uint32_t kPower_Creator = 1;
constexpr uint32_t kPower_Super = 2;
constexpr uint32_t kPower_Merchant = 3;
constexpr uint32_t kPower_Other = 5;
constexpr uint32_t kRole_Super = 1;
constexpr uint32_t kRole_Merchant = 3;
constexpr uint8_t kType_Invitation = 117;
constexpr uint32_t kEata_Scores = 1u << 0;
constexpr uint32_t kEata_Profile = 1u << 1;
constexpr uint32_t kMode_Set_Flag = 2;

bool Role_Alive(uint32_t expiry) {
    return expiry == 0 || expiry >= Drive_Now_Sec();
}

}  // namespace

void CWorkMain::Cmd_Work_Manage_Power() {
    switch (mAsk.SeekInt(kTagWork_Power_Mode)) {
        case kWork_Server:
            Get_Manager_Power_Server();
            return;
        case kWork_Both:
            Get_Manager_Power_Local();
            Get_Manager_Power_Server();
            if (!mRsp.m_bPost) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
            return;
        default:
            Get_Manager_Power_Local();
    }
}

void CWorkMain::Get_Manager_Power_Local() {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    switch (Work_Code_Type(company)) {
        case kWork_Code_Personal:
            mRsp.AddInt(kTagWork_Right,
                        company == m_pLooper->Code() ? kPower_Creator : kPower_Other);
            return;
        case kWork_Code_Organisation: {
            GTDUser* user = User();
            auto has_role = [&](uint32_t role, bool expiring) {
                Cecord_Operator q{};
                q.nKey = company;
                q.nWord = role << 16;
                bool alive = false;
                if (user)
                    user->Get_OperatorRole(&q, 0, [&](const Cecord_Operator* r) {
                        uint32_t expiry;
                        std::memcpy(&expiry, reinterpret_cast<const uint8_t*>(r) + 20, 4);
                        alive = !expiring || Role_Alive(expiry);
                    });
                return alive;
            };
            uint32_t power = has_role(kRole_Super, true)       ? kPower_Super
                             : has_role(kRole_Merchant, false) ? kPower_Merchant
                                                               : kPower_None;
            mRsp.AddInt(kTagWork_Right, power);
            return;
        }
        default:
            mRsp.m_nStatus = kStatusWorkWrongKind;
    }
}

void CWorkMain::Get_Manager_Power_Server() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    uint64_t own = m_pLooper->Code();
    if (Work_Code_Type(company) == kWork_Code_Personal) {
        mRsp.Reset();
        mRsp.AddChar(kTagWork_From_Server, 1);
        mRsp.AddInt(kTagWork_Right, company == own ? kPower_Creator : kPower_Other);
        TD_LOG(company == own ? "个人工作圈创建者管理权限" : "个人工作圈其他人管理权限");
        return;
    }
    mRsp.AddChar(kTagWork_From_Server, 1);
    CEngCate* cate = m_pLooper->Get_Cate(0x0300);
    auto* player = dynamic_cast<CEngPlayerAsk*>(cate);
    if (!player) {
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    cate->mAsk = mAsk;
    CEngAskData keptAsk = mAsk;
    CEngRspData keptRsp = mRsp;
    Pending();
    player->Ins_Operator_Ins_OperatorRole(
        [this, keptAsk, keptRsp, company, own](uint32_t status, CEngRetPacket* ret, void*) {
            mAsk = keptAsk;
            mRsp = keptRsp;
            mRsp.m_nStatus = status;
            mRsp.m_bPost = 1;
            if (status != 0 || !ret) return mRsp;
            TD_LOG("工聊同步商家角色");
            uint32_t power = kPower_None;
            for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
                if (ret->GetTagLen() < 32) continue;
                const unsigned char* r = ret->GetValue();
                uint64_t who, org;
                uint32_t word, expiry;
                std::memcpy(&who, r, 8);
                std::memcpy(&word, r + 8, 4);
                std::memcpy(&expiry, r + 20, 4);
                std::memcpy(&org, r + 24, 8);
                if (who != own || org != company) continue;
                if ((word >> 16) == kRole_Super) {
                    power = Role_Alive(expiry) ? kPower_Super : kPower_None;
                    if (power) TD_LOG("工作圈超级管理权限");
                    break;
                }
                if ((word >> 16) == kRole_Merchant) {
                    power = kPower_Merchant;
                    TD_LOG("工作圈商家管理权限");
                    break;
                }
            }
            mRsp.AddInt(kTagWork_Right, power);
            return mRsp;
        });
}

void CWorkMain::Cmd_Work_Get_Authority() {
    uint32_t mode = mAsk.SeekInt(kTagWork_Get_Type);
    if (mode != kWork_Local && mode != kWork_Server && mode != kWork_Both) mode = kWork_Fallback;
    By_Mode(
        mode, [this] { return GetAuthority_Local(); }, [this] { GetAuthority_Server(); });
}

bool CWorkMain::GetAuthority_Local() {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    uint32_t type = Work_Code_Type(company);
    if (type != kWork_Code_Personal && type != kWork_Code_Organisation) {
        mRsp.m_nStatus = kStatusWorkWrongKind;
        return false;
    }
    GTDUser* user = User();
    uint32_t n =
        user ? user->Select_Work_Employee(company, m_pLooper->Code(),
                                          [this](const Cecord_Work_Employee* e) {
                                              mRsp.AddInt(kTagWork_Right, (e->nWord40 >> 9) & 7);
                                          })
             : 0;
    if (!n) mRsp.m_nStatus = kStatusNoData;
    return n > 0;
}

void CWorkMain::GetAuthority_Server() {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    uint32_t type = Work_Code_Type(company);
    if (type != kWork_Code_Personal && type != kWork_Code_Organisation) {
        mRsp.m_nStatus = kStatusWorkWrongKind;
        return;
    }
    mAsk.DeleteTag(kTagWork_Mode);
    mAsk.DeleteTag(kTagWork_Employee);
    mAsk.AddInt(kTagWork_Mode, kDown_One_Employee);
    mAsk.AddLargeInt(kTagWork_Employee, m_pLooper->Code());
    Ins_Entity_Work_PlayerDownload([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        for (int ok = ret->SeekTLV(kTagWork_Employee); ok; ok = ret->NextTLV()) {
            if (ret->GetTagLen() < 12) continue;
            uint32_t word;
            std::memcpy(&word, ret->GetValue() + 8, 4);
            mRsp.AddInt(kTagWork_Right, (word >> 9) & 7);
        }
        return mRsp;
    });
}

void CWorkMain::Handled(uint8_t type, uint8_t cls, uint64_t entity, uint64_t applicant) {
    GTDMessage* store = m_pLooper->m_pMessage;
    if (!store) return;
    uint8_t head[56] = {};
    head[14] = cls;
    head[15] = type;
    std::memcpy(head + 16, &entity, 8);
    std::memcpy(head + 24, &applicant, 8);
    TDMsgSystem sys(store, head, sizeof head);
    sys.Update_Cessage_Group();
}

void CWorkMain::Cmd_Entity_Work_SendMsg() {
    if (mAsk.SeekChar(kTagWork_Get_Type) == 1) {
        Handled(mAsk.SeekChar(kTagWork_Type), mAsk.SeekChar(kTagWork_WorkType),
                mAsk.SeekLargeInt(kTagWork_Company), mAsk.SeekLargeInt(kTagWork_Worker));
        mRsp.Reset();
        return;
    }
    Ins_Entity_Work_SendMsg([this](uint32_t, CEngRetPacket*, void*) { return mRsp; });
}

void CWorkMain::Cmd_Work_Accept() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    Ins_Work_Ins_Accept([this, company](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        Handled(kType_Invitation, kWork_Msg_Class, company, 0);
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_SetFlag() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    uint8_t hide = mAsk.SeekChar(kTagWork_Flag) & 1;
    Ins_Work_SetFlag([this, company, hide](uint32_t status, CEngRetPacket* ret, void*) {
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        // The flag follows what the server accepted, nothing else.
        GTDUser* user = User();
        if (status == 0 && user)
            user->Update_Work_Employee_State(company, m_pLooper->Code(), 0, hide, kMode_Set_Flag);
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Set_Wall() {
    uint32_t thumb = 0, media = 0;
    mAsk.SeekData(kTagWork_Thumb, &thumb);
    mAsk.SeekData(kTagWork_Picture, &media);
    uint8_t rights = mAsk.SeekChar(kTagWork_Right);
    TD_LOG(
        "0309mAsk.SeekChar(_Tag_Rights)=%d  mAsk.SeekLargeInt(_Tag_Account)=%llu  "
        "mAsk.SeekInt(_Tag_Eg_Key)=%d  mAsk.SeekInt(_Tag_Type)=%d nThumbLen = %llu nMediaLen "
        "=%llu",
        rights, static_cast<unsigned long long>(mAsk.SeekLargeInt(kTagWork_Player)),
        static_cast<int>(mAsk.SeekInt(kTagWork_Picture_Kind)),
        static_cast<int>(mAsk.SeekInt(kTagWork_Type)), static_cast<unsigned long long>(thumb),
        static_cast<unsigned long long>(media));
    if (rights < 1 || rights > 4) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusWorkNoRight;
        return;
    }
    auto* photo = dynamic_cast<CPhotoMain*>(m_pLooper->Get_Cate(0x0900));
    if (!photo) {
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    photo->mAsk = mAsk;
    Pending();
    CEngRspHandler done = [this](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    };
    if (rights == 1)
        photo->Cmd_Acct_Player_Set_System(done);
    else
        photo->Cmd_Photo_RoleSet_System(done);
}

void CWorkMain::Cmd_Work_DownloadVolunteer() {
    Ins_Work_DownloadVolunteer(CEngRspHandler());
}

void CWorkMain::Cmd_Work_Ins_PlayerOut() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    Ins_Work_Ins_PlayerOut([this, company](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        CEngRspData answer = mRsp;
        Delete_Company_Local(company ? company : m_pLooper->Code(), 1);
        mRsp = answer;
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Ins_SetEata() {
    Ins_Work_Ins_SetEata([this](uint32_t status, CEngRetPacket*, void*) {
        if (status == 0) TD_LOG("成功设置");
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Ins_GetEata() {
    uint32_t parts = mAsk.SeekInt(kTagWork_Mode);
    Ins_Work_Ins_GetEata([this, parts](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        if (parts & kEata_Scores) {
            uint32_t v[4];
            uint16_t tags[4] = {kTagWork_Score_A, kTagWork_Score_B, kTagWork_Score_C,
                                kTagWork_Bonus};
            for (int i = 0; i < 4; ++i) mRsp.AddInt(tags[i], v[i] = ret->SeekInt(tags[i]));
            TD_LOG("nD1 = %d, nD2 = %d, nD3 = %d, nBonus = %d", v[0], v[1], v[2], v[3]);
        } else if (parts & kEata_Profile) {
            for (uint16_t tag : {kTagWork_Address, kTagWork_Name, kTagWork_Receiver}) {
                const char* s = ret->SeekString(tag);
                mRsp.AddString(tag, s ? s : "");
            }
            mRsp.AddChar(kTagWork_Sex, ret->SeekChar(kTagWork_Sex));
            mRsp.AddChar(kTagWork_Age, ret->SeekChar(kTagWork_Age));
            for (uint16_t tag : {kTagWork_Phone, kTagWork_Identity}) {
                const char* s = ret->SeekString(tag);
                mRsp.AddString(tag, s ? s : "");
            }
        }
        return mRsp;
    });
}
