// Circle messages (notices, activities, votes) downloaded land by land and queried from the
// store, participation records, and the requests that change an activity's stored state.
#include <cstring>
#include <set>
#include <vector>

#include "engine/cate/home/home_main.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"

namespace {

constexpr uint32_t kMsg_Head = 32;
constexpr uint32_t kJoin_Record = 32;
constexpr uint32_t kAccept_Failed_Known = 527;
constexpr uint8_t kMsg_Class_Activity = 2;

std::vector<uint64_t> Msg_Codes(const unsigned char* v, uint32_t len) {
    std::vector<uint64_t> out(v ? len / 8 : 0);
    if (!out.empty()) std::memcpy(out.data(), v, out.size() * 8);
    return out;
}

// Whole u64 codes of the first element of a tag.
std::vector<uint64_t> Msg_Codes(CDriveTLV& t, uint16_t tag) {
    uint32_t len = 0;
    const unsigned char* v = t.SeekData(tag, &len);
    return Msg_Codes(v, len);
}

std::vector<uint64_t> Msg_Lands_Of(CDriveTLV& t) {
    std::vector<uint64_t> out;
    for (int ok = t.SeekTLV(_Tag_Land); ok; ok = t.NextTLV()) out.push_back(t.GetLargeInt());
    return out;
}

// Moves the lands of tag 5 (one array value) into one tag 338 each.
void Msg_Spread_Lands(CDriveTLV& t) {
    std::vector<uint64_t> lands = Msg_Codes(t, kHome_Tag_Land);
    if (lands.empty()) return;
    t.DeleteTag(kHome_Tag_Land);
    for (uint64_t land : lands) t.AddLargeInt(_Tag_Land, land);
}

int32_t Msg_Mark_Type(uint8_t cls) {
    if (cls >= 1 && cls <= 5) return kHome_Mark_Message + cls;
    return cls == 6 ? 26 : 0;
}

void Msg_Answer(CDriveTLV& rsp, const Cecord_Resident_Message* r, const uint8_t* ext, int len) {
    uint8_t head[kMsg_Head] = {};
    std::memcpy(head, &r->nCode, 24);
    uint32_t n = len > 0 ? static_cast<uint32_t>(len) : 0;
    std::memcpy(head + 28, &n, 4);
    CDriveTLV el;
    el.AddTLV(_Tag_Data, head, kMsg_Head);
    if (n) el.AddTLV(kHome_Tag_Extension, ext, n);
    el.AddLargeInt(_Tag_Land, r->n16);
    rsp.AddTLV(kHome_Tag_Worker, el.GetBuf(), el.GetLen());
}

}  // namespace

void CHomeMain::Answer_Messages(CDriveTLV& q, const std::vector<uint64_t>& lands) {
    uint64_t code = q.SeekLargeInt(kHome_Tag_Person);
    auto add = [&](const Cecord_Resident_Message* r, const uint8_t* ext, int len) {
        Msg_Answer(mRsp, r, ext, len);
    };
    if (!User()) return;
    if (code) {
        Cecord_Resident_Message key{};
        key.nCode = code;
        User()->Get_Home_Message(&key, add);
        return;
    }
    uint8_t cls = q.SeekChar(_Tag_Type);
    uint8_t listType = q.SeekChar(kHome_Tag_Filter);
    Home_Lands managed;
    GetManageLands(managed, true);
    std::map<uint64_t, Cecord_Resident_GetActCodes> acts;
    for (uint64_t land : lands) {
        auto it = managed.find(land);
        uint8_t roles = it == managed.end() ? 0 : static_cast<uint8_t>(it->second.nFlag >> 2);
        if (cls == kMsg_Class_Activity && listType == 1)
            User()->Get_Home_GetActCodes(land, roles, 1, acts);
        else
            User()->Get_Home_GetActCodes(land, 0, 0, acts);
    }
    std::set<uint64_t> codes;
    for (auto& [activity, rec] : acts) codes.insert(activity);
    Resident_Message_Filter f{};
    f.nBits = ((cls & 127u) << 1) | ((q.SeekChar(_Tag_Status) & 3u) << 8) |
              (static_cast<uint32_t>(q.SeekChar(_Tag_Kind)) << 13);
    f.nPlayer = q.SeekLargeInt(_Tag_Player);
    User()->Select_Home_Message(codes, &f, add);
}

bool CHomeMain::Resident_GetMsg_Local() {
    mRsp.Reset();
    std::vector<uint64_t> lands = Msg_Codes(mAsk, kHome_Tag_Land);
    CDriveTLV q = mAsk;
    Answer_Messages(q, lands);
    bool found = mRsp.CountTag(kHome_Tag_Worker) != 0;
    if (!found) mRsp.m_nStatus = kStatusNoData;
    return found;
}

void CHomeMain::Resident_GetMsg_Server() {
    Msg_Spread_Lands(mAsk);
    DownLoad_GetMsgByLand(mAsk);
}

CEngRspData CHomeMain::DownLoad_GetMsgByLand(CEngAskData copy) {
    uint32_t i = copy.SeekInt(_Tag_Eg_Value);
    copy.DeleteTag(_Tag_Eg_Value);
    std::vector<uint64_t> lands = Msg_Lands_Of(copy);
    if (i >= lands.size()) {
        mRsp.Reset();
        mRsp.AddChar(_Tag_From_Server, 1);
        Answer_Messages(copy, lands);
        return mRsp;
    }
    uint64_t land = lands[i];
    uint32_t kind = copy.SeekInt(_Tag_Mode);
    uint8_t cls = copy.SeekChar(_Tag_Type);
    int32_t markType = kind == 2 ? Msg_Mark_Type(cls) : 0;
    Restore(copy);
    mAsk.DeleteTag(kHome_Tag_Land);
    mAsk.DeleteTag(_Tag_Time);
    if (kind == 2) {
        mAsk.AddLargeInt(kHome_Tag_Land, land);
        mAsk.AddInt(_Tag_Time, markType ? Mark(markType, land) : 0);
    } else if (kind == 1) {
        uint64_t parent = copy.SeekLargeInt(_Tag_Parent);
        mAsk.AddLargeInt(kHome_Tag_Land, parent ? parent : land);
    }
    mRsp.m_bPost = 0;
    Ins_Resident_Ins_GetMessage(
        [this, copy, i, land, markType, kind](uint32_t status, CEngRetPacket* ret, void*) {
            if (status != 0 || !ret) return mRsp;
            if (kind == 2 && markType) Set_Mark(markType, land, ret->SeekInt(_Tag_Time));
            CEngAskData next = copy;
            next.AddInt(_Tag_Eg_Value, i + 1);
            for (int ok = ret->SeekTLV(kHome_Tag_Worker); ok && User(); ok = ret->NextTLV()) {
                uint32_t len = ret->GetTagLen();
                const unsigned char* v = ret->GetValue();
                if (len < kMsg_Head) continue;
                uint32_t n;
                std::memcpy(&n, v + 28, 4);
                n = std::min(n, len - kMsg_Head);
                CDriveTLV ext(v + kMsg_Head, static_cast<int>(n));
                uint64_t parent = ext.SeekLargeInt(_Tag_Parent);
                if (!parent) parent = land;
                // The store keys messages by the land they were downloaded for.
                Cecord_Resident_Message rec{};
                rec.nLand = land;
                rec.n16 = parent;
                rec.n24 = ext.SeekLargeInt(kHome_Tag_Sponsor);
                std::memcpy(&rec.nCode, v, 24);
                Cecord_Resident_ActP_Sub link{rec.nCode, (rec.nBits >> 1) & 127u, 0, parent, land};
                User()->Insert_Home_ActParentAndSons(&link);
                Cecord_Resident_GetActCodes act{land, parent, rec.nCode, rec.n24};
                User()->Insert_Home_GetActCodes(&act);
                static const uint8_t kNone = 0;
                User()->Insert_Home_Message(&rec, n ? v + kMsg_Head : &kNone, n);
            }
            return DownLoad_GetMsgByLand(next);
        });
    return mRsp;
}

void CHomeMain::Cmd_Home_Resident_GetActLands() {
    Home_Lands all;
    GetManageLands(all, false);
    mRsp.Reset();
    Cecord_Resident_ActP_Sub key{};
    key.nParent = mAsk.SeekLargeInt(kHome_Tag_Person);
    key.nKind = mAsk.SeekChar(_Tag_Type);
    bool found = User() && User()->Select_Home_ActParentAndSons(
                               &key, 1, [&](const Cecord_Resident_ActP_Sub* r) {
                                   if (r->nChild || all.count(r->nSecond))
                                       mRsp.AddLargeInt(_Tag_Land, r->nSecond);
                               });
    if (!found) mRsp.m_nStatus = kStatusNoData;
}

// Membership and activities.

void CHomeMain::Cmd_Home_Resident_Accept() {
    uint64_t land = mAsk.SeekLargeInt(kHome_Tag_Land);
    uint64_t applicant = mAsk.SeekLargeInt(_Tag_Player);
    Ins_Resident_Ins_Accept([this, land, applicant](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if ((status == 0 || status == kAccept_Failed_Known) && m_pLooper->m_pMessage) {
            // The applicant's request notices are answered now.
            uint8_t head[kHome_Push_Head] = {};
            head[14] = 30;
            head[15] = 32;
            std::memcpy(head + 16, &land, 8);
            std::memcpy(head + 24, &applicant, 8);
            TDMsgSystem proc(m_pLooper->m_pMessage, head, sizeof head);
            proc.Update_Cessage_Group();
        }
        return mRsp;
    });
}

void CHomeMain::Cmd_Home_Resident_SetJoin() {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    if (kind != 1) Swap_Parent_Land();
    uint64_t land = mAsk.SeekLargeInt(kHome_Tag_Land);
    uint64_t activity = mAsk.SeekLargeInt(kHome_Tag_Person);
    Ins_Resident_Ins_Join([this, kind, land, activity](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if (!User()) return mRsp;
        if (kind == 1) {
            Cecord_Resident_Message key{};
            key.nCode = activity;
            User()->Update_Home_Message(&key, 4);
        } else if (kind == 3) {
            User()->Delete_Home_Join(&land, activity, g_nMainAccountCode.load(), 2);
        }
        return mRsp;
    });
}

void CHomeMain::Cmd_Home_Resident_SetReReconment() {
    Swap_Parent_Land();
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    uint64_t code = mAsk.SeekLargeInt(kHome_Tag_Recommend);
    Ins_Resident_Ins_SetReconment([this, kind, code](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if (User() && kind <= 1) {
            Cecord_Resident_Message key{};
            key.nCode = code;
            key.nBits = kind == 0 ? 0x400 : 0;
            User()->Update_Home_Message(&key, 1);
        }
        return mRsp;
    });
}

void CHomeMain::Cmd_Home_Resident_SetActivity() {
    Swap_Parent_Land();
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    uint64_t code = mAsk.SeekLargeInt(kHome_Tag_Person);
    Ins_Resident_Ins_SetActivity([this, kind, code](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if (User() && kind <= 1) {
            Cecord_Resident_Message key{};
            key.nCode = code;
            key.nBits = kind == 1 ? 0x1000 : 0;
            User()->Update_Home_Message(&key, 3);
        }
        return mRsp;
    });
}

void CHomeMain::Answer_Joins(uint32_t kind, uint64_t land, uint32_t state, uint64_t activity) {
    if (!User()) return;
    uint64_t player = kind == 1 ? g_nMainAccountCode.load() : 0;
    User()->Select_Home_Join(0, player, land, state, activity, 0,
                             [&](const Cecord_Resident_Join* r) {
                                 CDriveTLV el;
                                 el.AddLargeInt(_Tag_Land, r->nLand);
                                 el.AddTLV(_Tag_Data, &r->nServerJoin, kJoin_Record);
                                 mRsp.AddTLV(_Tag_Record, el.GetBuf(), el.GetLen());
                             });
}

bool CHomeMain::GetJoin_Local() {
    mRsp.Reset();
    std::vector<uint64_t> lands = Msg_Codes(mAsk, kHome_Tag_Land);
    Answer_Joins(mAsk.SeekInt(_Tag_Mode), lands.size() == 1 ? lands[0] : 0,
                 mAsk.SeekChar(_Tag_Status), mAsk.SeekLargeInt(kHome_Tag_Person));
    if (!mRsp.CountTag(_Tag_Record)) mRsp.m_nStatus = kStatusNoData;
    // Participation asked with get type 4 never goes to the server.
    return true;
}

void CHomeMain::GetJoin_Server() {
    Msg_Spread_Lands(mAsk);
    DownLoad_GetJoinByLand(mAsk);
}

CEngRspData CHomeMain::DownLoad_GetJoinByLand(CEngAskData copy) {
    uint32_t i = copy.SeekInt(_Tag_Eg_Value);
    copy.DeleteTag(_Tag_Eg_Value);
    std::vector<uint64_t> lands = Msg_Lands_Of(copy);
    uint32_t kind = copy.SeekInt(_Tag_Mode);
    if (i >= lands.size()) {
        mRsp.Reset();
        mRsp.AddChar(_Tag_From_Server, 1);
        if (kind == 1 || kind == 2)
            Answer_Joins(kind, lands.size() == 1 ? lands[0] : 0, copy.SeekChar(_Tag_Status),
                         copy.SeekLargeInt(kHome_Tag_Person));
        return mRsp;
    }
    uint64_t land = lands[i];
    Restore(copy);
    mAsk.DeleteTag(kHome_Tag_Land);
    mAsk.DeleteTag(_Tag_Time);
    mAsk.AddLargeInt(kHome_Tag_Land, land);
    if (kind == 2) mAsk.AddInt(_Tag_Time, Mark(kHome_Mark_Join, land));
    uint8_t state = kind == 1 ? copy.SeekChar(_Tag_Status) : 0;
    mRsp.m_bPost = 0;
    Ins_Resident_Ins_GetJoin([this, copy, i, land, kind, state](uint32_t status, CEngRetPacket* ret,
                                                                void*) {
        if (status != 0 || !ret) return mRsp;
        if (kind == 2) Set_Mark(kHome_Mark_Join, land, ret->SeekInt(_Tag_Time));
        CEngAskData next = copy;
        next.AddInt(_Tag_Eg_Value, i + 1);
        for (int ok = ret->SeekTLV(_Tag_Record); ok && User(); ok = ret->NextTLV()) {
            uint8_t rec[kJoin_Record] = {};
            std::memcpy(rec, ret->GetValue(), std::min<uint32_t>(ret->GetTagLen(), kJoin_Record));
            uint64_t flags;
            std::memcpy(&flags, rec + 8, 8);
            // The query state takes bits 1-3 of the stored flags.
            flags = (flags & ~0xFull) | (static_cast<uint64_t>(state & 7) << 1);
            std::memcpy(rec + 8, &flags, 8);
            Cecord_Resident_Join j{};
            j.nLand = land;
            j.nFlag = static_cast<uint32_t>(flags & 0x7FFFFFEu);
            j.nSort = static_cast<uint32_t>(flags >> 32);
            std::memcpy(&j.nPlayer, rec + 16, 8);
            std::memcpy(&j.nJoin, rec, 8);
            std::memcpy(&j.nServerJoin, rec, kJoin_Record);
            User()->Insert_Home_Join(&j);
        }
        return DownLoad_GetJoinByLand(next);
    });
    return mRsp;
}
