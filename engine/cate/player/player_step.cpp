// Personal switches (the step record), the player block, vests and the seal query.
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/cate/player/player_main.h"
#include "engine/gable/gable_public.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kStepSize = 56;
constexpr uint32_t kBlockSize = 536;
constexpr uint32_t kVestSession = 192;
constexpr uint32_t kVestSlots = 3;
constexpr size_t kVestSlotAt = 72;
constexpr uint64_t kReminderKey = 8196;
constexpr uint32_t kKindAllowByPhone = 256;
constexpr uint32_t kKindPhoneBook = 257;
constexpr uint32_t kKindGreet = 272;
constexpr uint32_t kKindCupboard = 273;

uint32_t Word_At(const uint8_t* rec, uint32_t at) {
    uint32_t w;
    std::memcpy(&w, rec + at, 4);
    return w;
}

void Report_Steps(const uint8_t* rec, CDriveTLV& out) {
    uint64_t v = 0;
    std::memcpy(&v, rec, 8);
    out.AddLargeInt(_Tag_Friend, v);
    for (const Player_Step_Switch& s : kPlayerSwitches)
        out.AddChar(s.nRead, static_cast<uint8_t>((Word_At(rec, s.nAt) >> s.nBit) & 1));
}

void Report_Block(const uint8_t* block, CDriveTLV& out) {
    uint32_t w1 = Word_At(block, 8);
    const uint8_t* w2 = block + 12;
    out.AddShort(4736, static_cast<uint16_t>(w1 & 7));
    out.AddChar(741, (w1 >> 3) & 1);
    out.AddChar(4992, (w1 >> 4) & 1);
    out.AddChar(_Tag_Zodiac, (w1 >> 5) & 1);
    out.AddShort(2578, static_cast<uint16_t>((w1 >> 6) & 3));
    out.AddShort(_Tag_Type, static_cast<uint16_t>((w1 >> 8) & 3));
    out.AddInt(_Tag_Pull, (w1 >> 10) & 0x3FFF);
    out.AddChar(_Tag_Sign, static_cast<uint8_t>(w1 >> 24));
    out.AddChar(1285, w2[0]);
    out.AddChar(134, w2[1]);
    out.AddChar(4609, w2[2]);
    out.AddChar(707, w2[3]);
    for (int i = 0; i < 4; ++i) out.AddChar(663, block[20 + i]);
    out.AddInt(761, Word_At(block, 24));
}

}  // namespace

void CPlayerMain::Cmd_Player_Set_Step() {
    CEngAskData kept = mAsk;
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    auto store = [this, kept, kind](uint32_t status, CEngRetPacket*, void*) -> CEngRspData {
        mRsp.Clear();
        mRsp.m_nStatus = status;
        GTDUser* user = Looper()->m_pUser;
        if (status != 0 || !user || kind == kKindGreet || kind == kKindCupboard) return mRsp;
        uint8_t rec[kStepSize] = {};
        user->Get_Gata56(rec);
        CEngAskData ask = kept;
        for (const Player_Step_Switch& s : kPlayerSwitches) {
            if (s.nKind != kind || !ask.SeekTLV(s.nSet)) continue;
            uint32_t w = Word_At(rec, s.nAt);
            w = (w & ~(1u << s.nBit)) | ((ask.SeekChar(s.nSet) & 1u) << s.nBit);
            std::memcpy(rec + s.nAt, &w, 4);
        }
        user->Set_Gata56(rec);
        return mRsp;
    };
    if (kind <= 255) {
        mAsk.AddLargeInt(_Tag_Account, User_Code());
        Ins_Player_Set_Step(store);
        return;
    }
    if (kind == kKindAllowByPhone) {
        Ins_Player_Set_Phonebook_AllowByPhone(store);
    } else if (kind == kKindPhoneBook) {
        Ins_Player_Set_Phonebook_Enable(store);
    } else if (kind == kKindGreet || kind == kKindCupboard) {
        Start_Ask(_Ins_Collect_Set_Greet, 0, kind - kKindGreet);
        m_pAsk->AddInt(_Tag_Flag, mAsk.SeekChar(_Tag_Flag));
        Send_Set(true, store);
    }
}

void CPlayerMain::Get_Step_Local(const CDriveTLV& ask) {
    mRsp.Clear();
    mRsp.m_nStatus = 0;
    GTDUser* user = Looper()->m_pUser;
    CDriveTLV a(ask);
    uint32_t what = a.SeekInt(_Tag_Mode);
    if (!user) return;
    uint8_t rec[kStepSize];
    if ((what & 1) && user->Get_Gata56(rec)) Report_Steps(rec, mRsp);
    static_assert(kBlockSize == 536, "player block");
    std::vector<uint8_t> block(kBlockSize);
    if ((what & 2) && user->Get_Gata536(block.data())) Report_Block(block.data(), mRsp);
}

void CPlayerMain::Cmd_Player_Get_Step() {
    switch (mAsk.SeekInt(_Tag_Access)) {
        case 1:
            Get_Step_Local(mAsk);
            return;
        case 2:
            Cmd_Player_Get_Step_Server();
            return;
        case 3: {
            Get_Step_Local(mAsk);
            CEngRspData local = mRsp;
            Cmd_Player_Get_Step_Server();
            Answer_Local_First(local);
            return;
        }
        default:
            return;
    }
}

void CPlayerMain::Cmd_Player_Get_Step_Server() {
    mAsk.AddLargeInt(_Tag_Account, User_Code());
    Ins_Player_Get_InfoA([this](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
        mRsp.Reset();
        mRsp.AddChar(_Tag_From_Server, 1);
        mRsp.m_nStatus = status;
        if (status != 0 || !ret) return mRsp;
        GTDUser* user = Looper()->m_pUser;
        uint32_t len = 0;
        if (const unsigned char* v = ret->SeekData(_Tag_Step_Record, &len); v && len) {
            uint8_t rec[kStepSize];
            Player_Copy_Bytes(rec, sizeof rec, v, len);
            if (user) user->Set_Gata56(rec);
            Report_Steps(rec, mRsp);
        }
        const unsigned char* v = ret->SeekData(_Tag_Player_Block, &len);
        if (v && len == 24 && user) {
            std::vector<uint8_t> block(kBlockSize);
            user->Get_Gata536(block.data());
            std::memcpy(block.data() + 8, v, 24);
            user->Set_Gata536(block.data());
            Report_Block(block.data(), mRsp);
        } else if (v) {
            TD_LOG("player: player block of %u bytes skipped", len);
        }
        if (const unsigned char* c = ret->SeekData(_Tag_EntityCode, &len)) {
            for (uint32_t i = 0; i < std::min<uint32_t>(len / 8, 20); ++i) {
                uint64_t code;
                std::memcpy(&code, c + 8 * i, 8);
                TD_LOG("获取公司code：%" PRIu64, code);
            }
        }
        return mRsp;
    });
}

void CPlayerMain::Cmd_Player_Set_Vest() {
    CEngAskData original = mAsk;
    // Builds the session of each listed vest into `sessions`; the client never sees them.
    auto sessions = std::make_shared<std::vector<std::vector<uint8_t>>>();
    auto collect = [this, sessions](CEngRetPacket* ret) {
        sessions->clear();
        if (!ret) return;
        uint8_t keyA[16];
        Looper()->Key_A(keyA);
        CTDCrypto crypto;
        for (int ok = ret->SeekTLV(_Tag_Vice); ok; ok = ret->NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = ret->GetData(&len);
            if (!v) continue;
            if (sessions->size() == kVestSlots) {
                TD_LOG("player: more vests listed than slots; the rest skipped");
                break;
            }
            CDriveTLV inner(v, static_cast<int>(len));
            std::vector<uint8_t> s(kVestSession, 0);
            uint64_t code = inner.SeekLargeInt(_Tag_Code);
            std::memcpy(s.data(), &code, 8);
            std::memcpy(s.data() + 8, keyA, 16);
            uint32_t keyLen = 0;
            const unsigned char* keyB = inner.SeekData(_Tag_Data, &keyLen);
            if (keyB && keyLen == 16) crypto.Decrypt(keyB, s.data() + 24, 16, keyA);
            s[81] = inner.SeekChar(_Tag_Start);
            sessions->push_back(std::move(s));
        }
        std::memset(keyA, 0, sizeof keyA);
    };
    mAsk.AddInt(_Tag_Mode, 0);
    Ins_Operator_Ins_Vest(
        [this, original, collect, sessions](uint32_t status, CEngRetPacket*, void*) -> CEngRspData {
            if (status != 0) return mRsp;
            mRsp.m_bPost = 0;
            mAsk = original;
            mAsk.AddInt(_Tag_Mode, 1);
            Ins_Operator_Ins_Vest(
                [this, collect, sessions](uint32_t s2, CEngRetPacket* ret2, void*) -> CEngRspData {
                    mRsp.Reset();
                    mRsp.m_nStatus = s2;
                    if (s2 != 0) return mRsp;
                    collect(ret2);
                    for (const auto& s : *sessions) mRsp.AddTLV(_Tag_Vice, s.data(), 8);
                    if (sessions->empty()) return mRsp;
                    const std::vector<uint8_t>& last = sessions->back();
                    uint64_t vest = 0;
                    std::memcpy(&vest, last.data(), 8);
                    size_t slot = sessions->size() - 1;
                    GTDPublic* pub = GTD_Public();
                    bool recorded = false;
                    if (pub) {
                        CTDAutoLock shared(Player_Shared_Lock());
                        CTDAutoLock g(pub->Mutex(0));
                        if (Cecord_Account* working = pub->Account()->Select_Working()) {
                            Cecord_Account rec = *working;
                            std::memcpy(reinterpret_cast<uint8_t*>(&rec) + kVestSlotAt + 8 * slot,
                                        &vest, 8);
                            recorded = pub->Account()->Update_Working(&rec) != 0;
                        }
                    }
                    if (!recorded) {
                        TD_LOG("错误：找不到正在使用的账号来更新副号数据");
                        return mRsp;
                    }
                    CEngLooper::Open_Looper(last.data(), vest);
                    mRsp.AddLargeInt(_Tag_Code, vest);
                    for (auto& s : *sessions) std::fill(s.begin(), s.end(), 0);
                    return mRsp;
                });
            return mRsp;
        });
}

void CPlayerMain::Cmd_Player_Vest_Info_Remind() {
    uint32_t access = mAsk.SeekInt(_Tag_Access);
    if (access == 1) {
        mRsp.AddChar(_Tag_Flag, Looper()->m_nRelate);
        mRsp.AddLargeInt(_Tag_Code, User_Code());
    } else if (access == 0) {
        uint8_t flag = mAsk.SeekChar(_Tag_Flag);
        uint64_t value = flag;
        if (GTDUser* user = Looper()->m_pUser) user->Set_Setting(kReminderKey, 0, &value, 8);
        Looper()->m_nRelate = flag;
    }
}

void CPlayerMain::Cmd_Player_Get_nSeal() {
    mAsk.AddLargeInt(_Tag_Account, User_Code());
    Ins_Player_Get_General([this](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if (status != 0) return mRsp;
        uint32_t len = 0;
        const unsigned char* v = ret ? ret->SeekData(_Tag_Seal_Week, &len) : nullptr;
        if (v && len >= 6) {
            uint32_t day = Player_Today_Week(Drive_Now_Sec());
            mRsp.AddChar(_Tag_Today_Seal, (v[5] >> day) & 1);
        } else if (v && len) {
            TD_LOG("player: seal week of %u bytes skipped", len);
        }
        if (Looper()->m_pUser) mRsp.AddInt(_Tag_Fish, 0);
        return mRsp;
    });
}
