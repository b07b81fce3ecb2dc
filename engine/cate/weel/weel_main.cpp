// The module's command dispatcher, the source rule the reading commands share, and the push
// that lowers a food-fish count.
#include "engine/cate/weel/weel_main.h"

#include <cstring>

#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

// The push of a food-fish bite: type 16, subtype 46.
constexpr uint8_t kPush_Type = 16;
constexpr uint8_t kPush_Food_Bite = 46;
constexpr uint32_t kPush_Head = 56;
constexpr uint32_t kFood_Bite = 20;

}  // namespace

void CWeelMain::On_Cmd() {
    TD_LOG("鱼篓数据指令：%i", static_cast<int>(mAsk.m_nCmd));
    switch (mAsk.m_nCmd) {
        case _Cmd_Weel_List:
            Cmd_Weel_List();
            break;
        case _Cmd_Weel_Harvest:
            Cmd_Weel_Harvet();
            break;
        case _Cmd_Weel_GetFecord:
        case _Cmd_Weel_GetRoamFecord:
            Cmd_Weel_Fecord(mAsk.m_nCmd);
            break;
        case _Cmd_Weel_GetSettle:
            Cmd_Weel_GetSettle();
            break;
        case _Cmd_Weel_Recycle:
            Cmd_Weel_Recycle();
            break;
        case _Cmd_Weel_Captured:
            Cmd_Weel_Captured();
            break;
        case _Cmd_Weel_SetCaptured:
            Cmd_Weel_SetCaptured();
            break;
        case _Cmd_Common_Fish_Write:
            Common_Fish_Write_File();
            break;
        case _Cmd_Weel_GetFishNumSize:
            Cmd_Weel_Get_FishNumSize();
            break;
        case _Cmd_Weel_GetSalt:
            Cmd_Weel_GetSalt();
            break;
        case _Cmd_Weel_Chat_GetSeal:
            Cmd_Weel_Chat_GetSeal();
            break;
        case _Cmd_Chat_GetSealMsg:
            Cmd_Chat_SealList();
            if (Cmd_Chat_SealList_Server()) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
            break;
        case _Cmd_Weel_SettleGetEntity:
        case _Cmd_Weel_SettleGetRoamEntity:
            Weel_Get_Entity(mAsk.m_nCmd);
            break;
        case _Cmd_Weel_SendFish:
        case _Cmd_Fish_Ins_SendSafty:
            Cmd_Weel_Fish_Send(mAsk.m_nCmd);
            break;
        case _Cmd_Weel_KnockFish:
            Cmd_Fish_Knock();
            break;
        case _Cmd_Fish_NoFish:
            Cmd_Fish_NoFish();
            break;
        case _Cmd_Fish_SignUp:
            Cmd_Fish_SignUp();
            break;
        case _Cmd_Weel_FishMove:
            Cmd_Weel_FishMove();
            break;
        case _Cmd_Fish_Ins_GetDaily:
            Cmd_Fish_Ins_GetDaily();
            break;
        case _Cmd_Fish_Ins_GetBitList:
            Cmd_Fish_Ins_GetBitList();
            break;
        case _Cmd_Fish_Ins_SaltEx:
            Cmd_Fish_Ins_SaltEx();
            break;
        case _Cmd_Fish_SaltReceive:
            Cmd_Fish_SaltReceive();
            break;
        case _Cmd_Fish_Tank_All:
            Cmd_Fish_Tank_All();
            break;
        case _Cmd_Weel_Payment_Entry:
            Cmd_Payment_Entry();
            break;
        case _Cmd_Weel_Payment_FriendInfo:
            Cmd_Payment_FriendInfo();
            break;
        case _Cmd_Weel_Payment_SetPasswd:
            Pass_Through(&CWeelServer::Ins_Payment_SetPasswd);
            break;
        case _Cmd_Weel_Payment_ForgotPasswd:
            Pass_Through(&CWeelServer::Ins_Payment_ForgotPasswd);
            break;
        case _Cmd_Weel_Payment_VerifySms:
            Pass_Through(&CWeelServer::Ins_Payment_VerifySms);
            break;
        case _Cmd_Weel_Payment_ValidatePasswd:
            Pass_Through(&CWeelServer::Ins_Payment_ValidatePasswd);
            break;
        case _Cmd_Weel_Payment_GesturePasswd:
            Cmd_Payment_SetGesturePasswd();
            break;
        case _Cmd_Weel_Payment_SignBankAcc:
            Cmd_Payment_SignBankAcc();
            break;
        case _Cmd_Weel_Payment_UnSignBankAcc:
            Cmd_Payment_UnSignBankAcc();
            break;
        case _Cmd_Weel_Payment_QuerySignBankAcct:
            Cmd_Payment_QuerySignBankAcct();
            break;
        case _Cmd_Weel_Payment_QueryBank:
            Pass_Through(&CWeelServer::Ins_Payment_QueryBank);
            break;
        case _Cmd_Weel_Payment_QueryBranch:
            Pass_Through(&CWeelServer::Ins_Payment_QueryBranch);
            break;
        case _Cmd_Weel_Payment_QueryArea:
            Pass_Through(&CWeelServer::Ins_Payment_QueryArea);
            break;
        case _Cmd_Weel_Payment_AccountRecharge:
            Cmd_Payment_Balance(&CWeelServer::Ins_Payment_AccountRecharge);
            break;
        case _Cmd_Weel_Payment_AccountToBank:
            Cmd_Payment_Balance(&CWeelServer::Ins_Payment_AccountToBank);
            break;
        case _Cmd_Weel_Payment_AccountTransfer:
            Cmd_Payment_Balance(&CWeelServer::Ins_Payment_AccountTransfer);
            break;
        case _Cmd_Weel_Payment_AccountConsumer:
            Cmd_Payment_Balance(&CWeelServer::Ins_Payment_AccountConsumer);
            break;
        case _Cmd_Weel_Cash_SetOrder:
            Pass_Through(&CWeelServer::Ins_Cash_Cart_VeltoSetOrder);
            break;
        case _Cmd_Weel_Payment_QueryTradeList:
            Pass_Through(&CWeelServer::Ins_Payment_QueryTradeList);
            break;
        case _Cmd_Weel_Payment_QueryTradeDetail:
            Pass_Through(&CWeelServer::Ins_Payment_QueryTradeDetail);
            break;
        case _Cmd_Weel_Payment_RealName:
            Cmd_Payment_RealName();
            break;
        case _Cmd_Weel_Payment_Upload:
            Cmd_Payment_FileUpload();
            break;
        case _Cmd_Weel_Payment_GetFile:
            Cmd_Payment_GetFile();
            break;
        default:
            Not_Support_Cmd();
    }
}

uint64_t CWeelMain::Add_Account() {
    uint64_t code = mAsk.SeekLargeInt(kTagWeel_Account);
    if (!mAsk.SeekTLV(kTagWeel_Account)) {
        code = m_pLooper->Code();
        mAsk.AddLargeInt(kTagWeel_Account, code);
    }
    return code;
}

void CWeelMain::By_Source(uint32_t source, const std::function<void()>& local,
                          const std::function<uint32_t()>& server,
                          const std::function<bool()>& has) {
    switch (source) {
        case kSource_Local:
            local();
            return;
        case kSource_Server:
            server();
            return;
        case kSource_Fallback:
            local();
            if (!has()) server();
            return;
        default:
            local();
            // The local answer goes first; a request that could not leave has already
            // answered 0x10066 in its place.
            if (server()) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
    }
}

void CWeelMain::On_Push(const void* record, uint32_t len) {
    if (!record || len < kPush_Head) return;
    auto* head = static_cast<const uint8_t*>(record);
    if (head[14] != kPush_Type || head[15] != kPush_Food_Bite) return;
    GTDUser* user = m_pLooper->m_pUser;
    CDriveTLV body(head + kPush_Head, static_cast<int>(len - kPush_Head));
    uint32_t n = 0;
    if (!user || !body.SeekData(kTagWeel_Fish, &n) || n != 8 ||
        body.SeekLargeInt(kTagWeel_Fish) != m_pLooper->Code())
        return;
    auto kind = static_cast<uint16_t>(body.SeekInt(_Tag_Type));
    user->Update_FoodFish(kind, [](uint8_t* rec) {
        uint32_t count;
        std::memcpy(&count, rec + 4, 4);
        count = count > kFood_Bite ? count - kFood_Bite : 0;
        std::memcpy(rec + 4, &count, 4);
    });
}

void Weel_Install() {
    Engine_Register_Cate(16, [](uint32_t n, CEngLooper* l) { return new CWeelMain(n, l); });
}
