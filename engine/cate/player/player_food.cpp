// The cupboard food game: each action is one request to the server; the device keeps the
// dishes that hold fish. Foodie-fish chat messages are the basket module's: it makes their
// codes and shows them in the chat, when the user's looper has it.
#include <cstring>

#include "engine/cate/player/player_main.h"
#include "engine/cate/weel/weel_main.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint16_t kTagAssociation = 339, kTagDish = 820, kTagChat = 2048, kTagFoodMsg = 33815,
                   kTagSpeed = 804;
constexpr uint32_t kDishGrams = 20;
constexpr uint32_t kDishSize = 8;

// One body element: its tag, width, and whether it goes out (as 0) when the command lacks it.
struct Food_Tag {
    uint16_t nTag;
    uint8_t nWidth;
    bool bAlways;
};

struct Food_Ask {
    uint32_t nCmd;
    uint32_t nIns;
    uint16_t nTarget;  // 0: the user
    bool bParam;       // tag 739 as the parameter
    std::vector<Food_Tag> body;
};

const Food_Ask* Food_Find(uint32_t cmd) {
    static const Food_Ask asks[] = {
        {_Cmd_Player_Food_Friend, _Ins_Collect_Food_Friend, _Tag_Friend, true, {}},
        {_Cmd_Player_Food_Cookie, _Ins_Collect_Food_Cookie, 0, true, {}},
        {_Cmd_Player_Collect_GetHello, _Ins_Collect_Get_Greet, 0, true, {}},
        {_Cmd_Player_Food_Face,
         _Ins_Collect_Food_Face,
         0,
         false,
         {{kTagChat, 8, true}, {_Tag_Type, 2, true}, {kTagFoodMsg, 8, false}}},
        {_Cmd_Player_Food_Rob,
         _Ins_Collect_Food_Rob,
         _Tag_Code,
         false,
         {{_Tag_Entity, 8, true},
          {kTagChat, 8, true},
          {_Tag_Type, 2, true},
          {_Tag_Token, 4, true},
          {_Tag_Link, 8, true},
          {kTagFoodMsg, 8, true}}},
        {_Cmd_Player_Food_Steal,
         _Ins_Collect_Food_Steal,
         0,
         true,
         {{kTagAssociation, 8, true},
          {_Tag_Code, 8, true},
          {kTagDish, 2, true},
          {_Tag_Token, 4, true},
          {_Tag_Entity, 8, true},
          {kTagSpeed, 4, true}}},
        {_Cmd_Player_Food_Bail,
         _Ins_Collect_Food_Bail,
         _Tag_Player,
         false,
         {{_Tag_Code, 8, true}, {_Tag_Token, 4, true}, {_Tag_Entity, 8, true}}},
        {_Cmd_Player_Food_Bonus, _Ins_Collect_Food_Daily, 0, false, {}},
        {_Cmd_Player_Food_StealShare,
         _Ins_Collect_Food_StealShare,
         0,
         false,
         {{kTagDish, 2, true}}},
        {_Cmd_Player_Food_BailRecycle, _Ins_Collect_Food_BailRecycle, 0, false, {}},
    };
    for (const Food_Ask& a : asks)
        if (a.nCmd == cmd) return &a;
    return nullptr;
}

void Food_Put(CDriveTLV& from, CDriveTLV& to, const Food_Tag& t) {
    if (!t.bAlways && !from.SeekTLV(t.nTag)) return;
    switch (t.nWidth) {
        case 1:
            to.AddChar(t.nTag, from.SeekChar(t.nTag));
            break;
        case 2:
            to.AddShort(t.nTag, from.SeekShort(t.nTag));
            break;
        case 4:
            to.AddInt(t.nTag, from.SeekInt(t.nTag));
            break;
        default:
            to.AddLargeInt(t.nTag, from.SeekLargeInt(t.nTag));
            break;
    }
}

}  // namespace

uint32_t CPlayerServer::Ins_Collect_Food(uint32_t cmd, const CEngRspHandler& step) {
    const Food_Ask* a = Food_Find(cmd);
    if (!a) {
        Not_Support_Cmd();
        return 0;
    }
    uint32_t param = a->bParam ? mAsk.SeekInt(_Tag_Mode) : 0;
    Start_Ask(a->nIns, a->nTarget ? mAsk.SeekLargeInt(a->nTarget) : 0, param);
    std::vector<Food_Tag> body = a->body;
    // The visit and the dish read carry their body by kind.
    if (cmd == _Cmd_Player_Food_Friend && param == 2)
        body = {{kTagAssociation, 8, false}, {_Tag_Type, 1, false}};
    if (cmd == _Cmd_Player_Food_Friend && param == 4) body = {{kTagAssociation, 8, false}};
    if (cmd == _Cmd_Player_Food_Cookie && param == 0)
        body = {{kTagAssociation, 8, false}, {kTagDish, 2, false}};
    for (const Food_Tag& t : body) Food_Put(mAsk, *m_pAsk, t);
    return Send_Read(true, step);
}

void CPlayerMain::Cmd_Player_Food(uint32_t cmd) {
    Ins_Collect_Food(cmd, [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

bool CPlayerMain::Cmd_Food_Cookie_Get_Local() {
    mRsp.Reset();
    bool all = mAsk.SeekInt(_Tag_Access) == 1;
    bool any = false;
    if (GTDUser* user = Looper()->m_pUser)
        user->Select_FoodFish([&](uint8_t* dish) {
            uint32_t grams;
            std::memcpy(&grams, dish + 4, 4);
            if (!all && grams < kDishGrams) return;
            mRsp.AddTLV(_Tag_Data, dish, kDishSize);
            any = true;
        });
    return any;
}

void CPlayerMain::Cmd_Food_Cookie_Server() {
    bool all = mAsk.SeekInt(_Tag_Access) == 1;
    Ins_Collect_Food(_Cmd_Player_Food_Cookie,
                     [this, all](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
                         if (status != 0 || !ret) return mRsp;
                         GTDUser* user = Looper()->m_pUser;
                         for (int ok = ret->SeekTLV8(_Tag_Data); ok; ok = ret->NextTLV8()) {
                             uint32_t len = 0;
                             const unsigned char* v = ret->GetData(&len);
                             if (!v || len < kDishSize) {
                                 TD_LOG("player: dish of %u bytes skipped", len);
                                 continue;
                             }
                             uint8_t dish[kDishSize];
                             std::memcpy(dish, v, kDishSize);
                             if (user) user->Insert_FoodFish(dish);
                             uint32_t grams;
                             std::memcpy(&grams, dish + 4, 4);
                             if (all || grams >= kDishGrams)
                                 mRsp.AddTLV(_Tag_Data, dish, kDishSize);
                         }
                         return mRsp;
                     });
}

void CPlayerMain::Cmd_Player_Food_Cookie() {
    if (mAsk.SeekInt(_Tag_Mode) != 1) {
        Cmd_Player_Food(_Cmd_Player_Food_Cookie);
        return;
    }
    switch (mAsk.SeekInt(_Tag_Get_Type)) {
        case 1:
            Cmd_Food_Cookie_Get_Local();
            return;
        case 2:
            Cmd_Food_Cookie_Server();
            return;
        case 4:
            if (!Cmd_Food_Cookie_Get_Local()) Cmd_Food_Cookie_Server();
            return;
        default: {
            Cmd_Food_Cookie_Get_Local();
            CEngRspData local = mRsp;
            Cmd_Food_Cookie_Server();
            Answer_Local_First(local);
            return;
        }
    }
}

// The basket module of this user's looper, which shows foodie-fish messages in the chat.
CWeelMain* CPlayerMain::Weel() {
    return dynamic_cast<CWeelMain*>(Looper()->Get_Cate(_Cmd_Weel_List));
}

void CPlayerMain::Add_Food_Msg_Code() {
    if (mAsk.SeekTLV(kTagFoodMsg)) return;
    CWeelMain* weel = Weel();
    mAsk.AddLargeInt(kTagFoodMsg,
                     weel ? weel->Next_Msg_Code() : uint64_t{Drive_Now_Sec()} * 1000000);
}

void CPlayerMain::Cmd_Player_Food_Face() {
    Add_Food_Msg_Code();
    CEngAskData copy = mAsk;
    if (CWeelMain* weel = Weel()) weel->Throw_Temp_Msg(copy, _Cmd_Player_Food_Face, kStatusLocal);
    Ins_Collect_Food(_Cmd_Player_Food_Face,
                     [this, copy](uint32_t status, CEngRetPacket* ret, void*) {
                         if (CWeelMain* weel = Weel()) {
                             // The message takes the merchant from the server's answer, which
                             // it reads as the basket module's own; a basket command between
                             // its steps keeps its answer.
                             CEngRspData kept = weel->mRsp;
                             weel->mRsp.Reset();
                             if (ret && ret->GetLen())
                                 weel->mRsp.SetData(ret->GetBuf(), ret->GetLen());
                             weel->Throw_Temp_Msg(copy, _Cmd_Player_Food_Face, status);
                             weel->mRsp = kept;
                         }
                         mRsp.Clear();
                         mRsp.m_nStatus = status;
                         return mRsp;
                     });
}

void CPlayerMain::Cmd_Player_Food_Rob() {
    Add_Food_Msg_Code();
    CEngAskData copy = mAsk;
    Ins_Collect_Food(
        _Cmd_Player_Food_Rob, [this, copy](uint32_t status, CEngRetPacket* ret, void*) {
            if (status != 0) return mRsp;
            if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            if (CWeelMain* weel = Weel()) {
                CEngAskData ask = copy;
                weel->Throw_Temp_Msg(ask, _Cmd_Player_Food_Rob, 0);
                weel->Update_Temp_Msg(ask.SeekLargeInt(_Tag_Link), ask.SeekLargeInt(kTagChat));
            }
            return mRsp;
        });
}
