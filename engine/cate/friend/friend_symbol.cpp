// Fish charms (giving, counts, the public show) and seals (giving, the user's seal figures).
#include <algorithm>
#include <cstring>

#include "engine/cate/friend/friend_copy.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/gable/gable_friend.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"

namespace {

constexpr uint32_t kCharmTable = 80;
constexpr uint32_t kUnitSize = 136;
constexpr uint32_t kMaxSealType = 9;
constexpr uint32_t kNoteFlagBit = 1u << 7;

uint16_t Charm_Type(uint32_t index) {
    return static_cast<uint16_t>(0x350 + (index / 10) * 0x10 + index % 10);
}

// One element per non-zero count of an 80-byte table; a shorter value counts as zeros.
void Charm_Counts(CDriveTLV& out, CEngRetPacket* ret, uint16_t tableTag, uint16_t elementTag,
                  uint16_t countTag) {
    uint8_t table[kCharmTable];
    if (!ret || !ret->SeekTLV(tableTag)) return;
    frd::Take_Upto(*ret, table, sizeof table);
    for (uint32_t i = 0; i < kCharmTable / 2; ++i) {
        uint16_t n = TD_Get16(table + 2 * i);
        if (!n) continue;
        CDriveTLV e;
        e.AddShort(countTag, n);
        e.AddShort(friend_tag::Symbol_Type, Charm_Type(i));
        out.AddTLV(elementTag, e.GetBuf(), e.GetLen());
    }
}

uint32_t Pow10(uint32_t type) {
    uint32_t v = 1;
    for (uint32_t i = 0; i < type; ++i) v *= 10;
    return type ? v : 0;
}

}  // namespace

void CFriendMain::Cmd_Friend_Symbol() {
    Fill_User();
    uint64_t code = mAsk.SeekLargeInt(_Tag_Friend);
    uint32_t type = mAsk.SeekShort(friend_tag::Symbol_Type);
    Ins_Friend_Symbol([this, code, type](uint32_t status, CEngRetPacket*, void*) {
        GTDUser* user = m_pLooper->m_pUser;
        if (status != 0 || !user) return mRsp;
        bool found = false;
        user->Select_Symbol(2, code, type, [&](const Record_Friend_Symbol* s) {
            if (!s) return;
            Record_Friend_Symbol r = *s;
            TD_Put16(r.aData, static_cast<uint16_t>(TD_Get16(r.aData) + 1));
            found = user->Insert_Symbol(&r) != 0;
        });
        if (!found) {
            CDriveTLV t;
            t.AddLargeInt(_Tag_Friend, code);
            t.AddInt(_Tag_Get_Type, 2);
            m_pLooper->Post_Cmd_TLV(_Cmd_Friend_List_Symbol, &t);
        }
        return mRsp;
    });
}

void CFriendMain::Cmd_Friend_List_Symbol() {
    Fill_User();
    if (mAsk.SeekInt(_Tag_Mode) != 0) {
        CFriend_List_Symbol_FromServer(nullptr);
        return;
    }
    By_Source(
        mAsk.SeekInt(_Tag_Get_Type), 4, [this] { return CFriend_Local_Get_List_Symbol(); },
        [this] {
            CFriend_List_Symbol_FromServer(nullptr);
            return mRsp.m_bPost == 0;
        });
}

int CFriendMain::CFriend_Local_Get_List_Symbol() {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    int n = 0;
    if (user) {
        CDriveTLV e;
        user->Select_Symbol(0, mAsk.SeekLargeInt(_Tag_Friend), 0,
                            [&](const Record_Friend_Symbol* s) {
                                if (!s || !s->nCode) return;
                                FriendRecordToTlv(e, reinterpret_cast<const uint8_t*>(s), 6, 0);
                                mRsp.AddTLV(friend_tag::Flag9, e.GetBuf(), e.GetLen());
                                ++n;
                            });
    }
    mRsp.m_nStatus = n ? 0u : static_cast<uint32_t>(kStatusNoSymbol);
    return n ? 1 : 0;
}

void CFriendMain::CFriend_List_Symbol_FromServer(const CEngRspHandler& outer) {
    uint32_t op = mAsk.SeekInt(_Tag_Mode);
    Ins_Friend_List_Symbol([this, outer, op](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.AddChar(_Tag_From_Server, 1);
        if (status == 0 && ret) {
            if (op == 1) {
                Charm_Counts(mRsp, ret, friend_tag::Spell, friend_tag::Score_Sent,
                             friend_tag::Symbol_Sent);
                Charm_Counts(mRsp, ret, friend_tag::Index_List, friend_tag::Score_Received,
                             friend_tag::Symbol_Received);
            } else {
                GTDUser* user = m_pLooper->m_pUser;
                CDriveTLV e;
                GTDBase::Batch batch(op == 0 ? user : nullptr);
                for (int ok = ret->SeekTLV(friend_tag::Flag9); ok; ok = ret->NextTLV()) {
                    Record_Friend_Symbol r;
                    frd::Take_Upto(*ret, &r, sizeof r);
                    FriendRecordToTlv(e, reinterpret_cast<const uint8_t*>(&r), 6, 0);
                    mRsp.AddTLV(friend_tag::Flag9, e.GetBuf(), e.GetLen());
                    if (op == 0 && user && r.nCode && !user->Insert_Symbol(&r))
                        DRIVE_LOG("Rerord_Friend_Symbol Save False!");
                }
            }
        }
        if (outer) outer(status, ret, ctx);
        return mRsp;
    });
}

void CFriendMain::Cmd_Friend_Symbol_Public() {
    Fill_User();
    Ins_Friend_Symbol_Public([this](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.AddChar(_Tag_From_Server, 1);
        if (status == 0)
            Charm_Counts(mRsp, ret, friend_tag::Flag9, friend_tag::Score_Received,
                         friend_tag::Symbol_Received);
        return mRsp;
    });
}

void CFriendMain::Cmd_Friend_Seal() {
    Fill_User();
    uint32_t type = mAsk.SeekChar(_Tag_Type);
    // Each decimal digit of a friend's seal value counts one type: there are ten.
    if (type > kMaxSealType) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    CEngAskData copy = mAsk;
    Ins_Friend_Seal([this, copy, type](uint32_t status, CEngRetPacket* ret, void* ctx) mutable {
        if (status != 0) {
            DRIVE_LOG("ins_贴章失败。。。");
            return mRsp;
        }
        DRIVE_LOG("ins_贴章成功。。。");
        GTDUser* user = m_pLooper->m_pUser;
        if (!user) return mRsp;
        uint64_t code = copy.SeekLargeInt(_Tag_Friend);
        uint32_t day = copy.SeekChar(friend_tag::Seal_Day);
        const Cecord_Friend* r = user->Get_Friend(code);
        uint8_t marker = static_cast<uint8_t>(type);
        auto clear_answer = [this](uint32_t, CEngRetPacket*, void*) {
            mRsp.Reset();
            return mRsp;
        };
        if (!r || !r->nCode) {
            mRsp.m_bPost = 0;
            mAsk = copy;
            CFriend_Get_Friend_FromServer(
                [this, copy, clear_answer](uint32_t s, CEngRetPacket*, void*) {
                    if (s == 0) {
                        mAsk = copy;
                        CFriend_Get_Note_FromServer(clear_answer);
                    }
                    return mRsp;
                });
        } else if (r->nFlag & kNoteFlagBit) {
            DRIVE_LOG("贴好友鱼符 插入好友表 - friendCode = %lld", static_cast<long long>(code));
            uint32_t word = (r->nNote & ~0x7Fu) | (day & 7) | ((type & 15) << 3);
            uint32_t value = r->nNoteValue + Pow10(type);
            if (!user->Update_Friend(code, [&](Cecord_Friend* f) {
                    f->nNote = word;
                    f->nNoteValue = value;
                }))
                DRIVE_LOG("Rerord_Friend_Symbol Save False!");
            marker = type ? 255 : 0;
        } else {
            mRsp.m_bPost = 0;
            mAsk = copy;
            CFriend_Get_Note_FromServer(clear_answer);
        }
        if (day >= 1 && day <= 7)
            GTD_Public()->Update_Brief(code, [&](Cecord_Data_Brief* b) {
                reinterpret_cast<uint8_t*>(b)[32 + day] = marker;
            });
        CDriveTLV t;
        t.AddInt(_Tag_Get_Type, 2);
        t.AddInt(_Tag_Mode, 2);
        m_pLooper->Post_Cmd_TLV(_Cmd_Friend_Seal_Detail, &t);
        (void)ret;
        (void)ctx;
        return mRsp;
    });
}

void CFriendMain::Cmd_Friend_Seal_Detail() {
    Fill_User();
    uint32_t parts = mAsk.SeekInt(_Tag_Mode);
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    By_Source(
        mode == 4 ? 0 : mode, 3, [this, parts] { return CFriend_Local_Seal_Detail(parts); },
        [this] {
            Cmd_Friend_Seal_Detail_FromServer(nullptr);
            return mRsp.m_bPost == 0;
        });
}

int CFriendMain::CFriend_Local_Seal_Detail(uint32_t parts) {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    uint8_t unit[kUnitSize] = {};
    if (!user || !user->Get_Unit(unit)) return 0;
    if (parts & 1)
        for (int i = 0; i < 7; ++i) mRsp.AddLargeInt(_Tag_Seal, TD_Get64(unit + 24 + 8 * i));
    if (parts & 2)
        for (int i = 0; i < 8; ++i) mRsp.AddInt(1287, TD_Get32(unit + 80 + 4 * i));
    if (parts & 4)
        for (int i = 0; i < 4; ++i) mRsp.AddShort(friend_tag::Flag9, TD_Get16(unit + 112 + 2 * i));
    return 1;
}

void CFriendMain::Cmd_Friend_Seal_Detail_FromServer(const CEngRspHandler& outer) {
    Ins_Friend_Seal_Detail([this, outer](uint32_t status, CEngRetPacket* ret, void* ctx) {
        if (outer) return outer(status, ret, ctx);
        GTDUser* user = m_pLooper->m_pUser;
        if (status != 0 || !ret || !user) return mRsp;
        struct Part {
            uint16_t tag;
            uint32_t offset, width, count;
        };
        static const Part kParts[] = {
            {_Tag_Seal, 24, 8, 7}, {1287, 80, 4, 8}, {friend_tag::Flag9, 112, 2, 4}};
        for (const Part& p : kParts) {
            if (!ret->SeekTLV(p.tag)) continue;
            uint8_t unit[kUnitSize] = {};
            user->Get_Unit(unit);
            // A short value keeps the stored figures it does not reach.
            uint32_t len = 0;
            const unsigned char* v = ret->GetData(&len);
            uint32_t n = std::min(len, p.width * p.count);
            if (v && n) std::memcpy(unit + p.offset, v, n);
            user->Set_Unit(unit);
            for (uint32_t i = 0; i < p.count; ++i) {
                const uint8_t* f = unit + p.offset + p.width * i;
                if (p.width == 8)
                    mRsp.AddLargeInt(p.tag, TD_Get64(f));
                else if (p.width == 4)
                    mRsp.AddInt(p.tag, TD_Get32(f));
                else
                    mRsp.AddShort(p.tag, TD_Get16(f));
            }
        }
        return mRsp;
    });
}
