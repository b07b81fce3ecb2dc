// Land data: the land load answered from the user's copy, the server or both,
// the storing of what the server sends, and the land update request.
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/gable/gable_land.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_task.h"

namespace {

constexpr uint32_t kTopicAnswer = 64;  // topics from the server are answered at this width

// The fixed-width groups of a land: mask bit, answer tag, record offset and width.
// Position (0x008) and web address (0x020) have shapes of their own.
struct Land_Group {
    uint32_t mask;
    uint16_t tag;
    uint32_t offset;
    uint32_t width;
};
constexpr Land_Group kGeography{0x001, _Tag_Code, 16, 8};
constexpr Land_Group kLinks{0x002, _Tag_Link, 32, 32};
constexpr Land_Group kNeighbours{0x004, _Tag_P1, 72, 96};
constexpr Land_Group kParent{0x010, _Tag_Parent, 64, 8};
constexpr Land_Group kEntity{0x080, _Tag_Land_Entity, 168, 64};
constexpr Land_Group kItems{0x100, _Tag_Items, 232, 64};
constexpr uint32_t kPosition = 0x008, kWeb = 0x020, kTopics = 0x040;
constexpr uint32_t kWebOffset = 296, kWebWidth = 56;

// Presence flag of a group in the record's flags word.
uint32_t Present(uint32_t mask) {
    return mask << 3;
}

uint8_t* Bytes(Cecord_Land& r) {
    return reinterpret_cast<uint8_t*>(&r);
}

constexpr Account_Bind kLand[] = {
    {_Cmd_Acct_Land_Set_Info, &CAccountMain::Cmd_Land_Set_Info, nullptr,
     &CAccountServer::Ins_Land_Set_Info},
    {_Cmd_Acct_Land_Get_Load, nullptr, &CAccountMain::Cmd_Land_Get_Load,
     &CAccountServer::Ins_Land_Get_Load},
};

}  // namespace

const Account_Family g_acctLand = Account_Rows(kLand);

// ---- the land load ----

void CAccountMain::Cmd_Land_Get_Load(const CEngRspHandler& step) {
    uint32_t mode = mAsk.SeekInt(_Tag_Type);
    if (mode == 2) {
        Get_LandData_Server(step);
        return;
    }
    bool complete = Get_LandData_Local();
    if (mode == 1 || (mode == 4 && complete)) return;
    Get_LandData_Server(step);
    if (mode == 4) return;
    // Local first: what the device holds goes out now, the server's data follows.
    // A request that failed at once has written the only answer.
    if (!mRsp.m_bPost) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    }
}

bool CAccountMain::Get_LandData_Local() {
    mRsp.Reset();
    uint64_t code = mAsk.SeekLargeInt(_Tag_Land);
    uint32_t mask = mAsk.SeekInt(_Tag_Mode);
    GTDUser* user = Looper()->m_pUser;
    bool complete = true;

    Cecord_Land land{};
    land.nCode = code;
    bool found = user && user->Get_Land(&land, [&land](const Cecord_Land* r) { land = *r; });
    if (!found) {
        complete = false;
    } else {
        auto fixed = [&](const Land_Group& g) {
            if (!complete || !(mask & g.mask)) return;
            if (!(land.nFlag & Present(g.mask))) {
                complete = false;
                return;
            }
            mRsp.AddTLV(g.tag, Bytes(land) + g.offset, g.width);
        };
        fixed(kGeography);
        fixed(kLinks);
        fixed(kNeighbours);
        if (complete && (mask & kPosition)) {
            if (land.nFlag & Present(kPosition)) {
                int32_t ll[2];
                std::memcpy(ll, Bytes(land) + 24, sizeof ll);
                mRsp.AddInt(_Tag_Longitude, static_cast<uint32_t>(ll[0]));
                mRsp.AddInt(_Tag_Latitude, static_cast<uint32_t>(ll[1]));
            } else {
                complete = false;
            }
        }
        fixed(kParent);
        if (complete && (mask & kWeb)) {
            if (land.nFlag & Present(kWeb)) {
                char web[kWebWidth];
                std::memcpy(web, Bytes(land) + kWebOffset, kWebWidth);
                web[kWebWidth - 1] = 0;
                mRsp.AddString(_Tag_Url, web);
            } else {
                complete = false;
            }
        }
        fixed(kEntity);
        fixed(kItems);
    }

    if (mask & kTopics) {
        auto topic = [&](uint64_t topicCode) {
            return user &&
                   user->Get_Land_Topic(code, topicCode, [this](const uint8_t* body, uint32_t len) {
                       mRsp.AddTLV(_Tag_Topic, body, len);
                   });
        };
        uint32_t len = 0;
        const unsigned char* wanted = Acct_Value(mAsk, _Tag_Topic, &len);
        if (!wanted) {
            if (!topic(0)) complete = false;
        } else {
            // A value shorter than one code names no topic.
            std::vector<uint64_t> codes(len / 8);
            if (!codes.empty()) std::memcpy(codes.data(), wanted, codes.size() * 8);
            for (uint64_t c : codes)
                if (!topic(c)) {
                    complete = false;
                    break;
                }
        }
    }

    mRsp.m_nStatus = complete ? 0 : kStatusNoData;
    return complete;
}

void CAccountMain::Get_LandData_Server(const CEngRspHandler& step) {
    if (step) {
        Ins_Land_Get_Load(step);
        return;
    }
    CEngAskData args(mAsk);
    CAccountMain* m = this;
    Ins_Land_Get_Load([m, args](uint32_t st, CEngRetPacket* ret, void*) mutable {
        CEngRspData& a = m->mRsp;
        a.Reset();
        a.m_nStatus = st;
        if (st != 0 || !ret) return a;
        m->Store_LandData_Server(args, *ret);
        return a;
    });
}

void CAccountMain::Store_LandData_Server(CEngAskData& args, CDriveTLV& ret) {
    CEngRspData& a = mRsp;
    uint32_t mask = args.SeekInt(_Tag_Mode);
    uint64_t code = args.SeekLargeInt(_Tag_Land);
    Cecord_Land land{};
    land.nCode = code;

    auto fixed = [&](const Land_Group& g, bool skipEmpty) {
        if (!(mask & g.mask)) return;
        uint32_t len = 0;
        if (!ret.SeekTLV(g.tag)) return;
        const unsigned char* v = ret.GetData(&len);
        if (skipEmpty && !len) return;
        uint8_t* field = Bytes(land) + g.offset;
        if (v && len) std::memcpy(field, v, len < g.width ? len : g.width);
        land.nFlag |= Present(g.mask);
        a.AddTLV(g.tag, field, g.width);
    };
    if ((mask & kGeography.mask) && ret.SeekTLV(_Tag_Code)) {
        uint64_t v = ret.GetLargeInt();
        std::memcpy(Bytes(land) + kGeography.offset, &v, 8);
        land.nFlag |= Present(kGeography.mask);
        a.AddLargeInt(_Tag_Code, v);
    }
    fixed(kLinks, false);
    fixed(kNeighbours, false);
    if (mask & kPosition) {
        bool lon = ret.SeekTLV(_Tag_Longitude) != 0;
        int32_t x = static_cast<int32_t>(lon ? ret.GetInt() : 0);
        bool lat = ret.SeekTLV(_Tag_Latitude) != 0;
        int32_t y = static_cast<int32_t>(lat ? ret.GetInt() : 0);
        std::memcpy(Bytes(land) + 24, &x, 4);
        std::memcpy(Bytes(land) + 28, &y, 4);
        if (lon) a.AddInt(_Tag_Longitude, static_cast<uint32_t>(x));
        if (lat) a.AddInt(_Tag_Latitude, static_cast<uint32_t>(y));
        if (lon && lat) land.nFlag |= Present(kPosition);
    }
    if ((mask & kParent.mask) && ret.SeekTLV(_Tag_Parent)) {
        uint64_t v = ret.GetLargeInt();
        std::memcpy(Bytes(land) + kParent.offset, &v, 8);
        land.nFlag |= Present(kParent.mask);
        a.AddLargeInt(_Tag_Parent, v);
    }
    if (mask & kWeb) {
        uint32_t len = 0;
        if (const unsigned char* v = Acct_Value(ret, _Tag_Url, &len)) {
            char* web = reinterpret_cast<char*>(Bytes(land) + kWebOffset);
            uint32_t n = 0;
            while (n < len && n < kWebWidth - 1 && v[n]) ++n;
            std::memcpy(web, v, n);
            web[n] = 0;
            land.nFlag |= Present(kWeb);
            a.AddTLV(_Tag_Url, v, len);
        }
    }
    GTDUser* user = Looper()->m_pUser;
    if (mask & kTopics) {
        for (int ok = ret.SeekTLV(_Tag_Topic); ok; ok = ret.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = ret.GetData(&len);
            if (!v || !len) continue;
            uint64_t codes[2] = {code, 0};
            std::memcpy(&codes[1], v, len < 8 ? len : 8);
            if (user) user->Update_Land_Topic(codes, v, len);
            uint8_t shown[kTopicAnswer] = {};
            std::memcpy(shown, v, len < kTopicAnswer ? len : kTopicAnswer);
            a.AddTLV(_Tag_Topic, shown, kTopicAnswer);
        }
    }
    fixed(kEntity, true);
    fixed(kItems, true);
    if (user) user->Update_Land(&land, mask);
    a.AddChar(_Tag_From_Server, 1);
}

void CAccountServer::Ins_Land_Get_Load(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Land_Get_Load);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Land));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    CAccountServer* m = this;
    Send_Ask(false, nullptr, [m, step](uint32_t st, CEngRetPacket* ret, void* user) {
        if (step) return step(st, ret, user);
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (st == 0 && ret) Land_Arrange(*ret, m->mRsp);
        return m->mRsp;
    });
}

// The land as the request-only entry answers it: neighbours by side, link
// counts one tag each, no entity or items.
void CAccountServer::Land_Arrange(CDriveTLV& ret, CDriveTLV& a) {
    if (ret.SeekTLV(_Tag_Code)) a.AddLargeInt(_Tag_Code, ret.GetLargeInt());
    uint8_t n[96];
    if (Acct_Field(ret, _Tag_P1, n, sizeof n)) {
        a.AddTLV(_Tag_East, n + 48, 24);   // east
        a.AddTLV(_Tag_South, n + 24, 24);  // south
        a.AddTLV(_Tag_West, n + 72, 24);   // west
        a.AddTLV(_Tag_North, n, 24);       // north
    }
    if (ret.SeekTLV(_Tag_Longitude)) a.AddInt(_Tag_Longitude, ret.GetInt());
    if (ret.SeekTLV(_Tag_Latitude)) a.AddInt(_Tag_Latitude, ret.GetInt());
    if (ret.SeekTLV(_Tag_Url)) {
        uint32_t len = 0;
        const unsigned char* v = ret.GetData(&len);
        if (v && len) a.AddTLV(_Tag_Url, v, len);
    }
    if (ret.SeekTLV(_Tag_Parent)) a.AddLargeInt(_Tag_Parent, ret.GetLargeInt());
    uint8_t links[32];
    if (Acct_Field(ret, _Tag_Link, links, sizeof links)) {
        static constexpr uint16_t kCountTags[7] = {_Tag_House,    _Tag_Entity, _Tag_Club,
                                                   _Tag_Room,     _Tag_Player, _Tag_Product,
                                                   _Tag_PaperCode};
        for (int i = 0; i < 7; ++i) {
            uint32_t v;
            std::memcpy(&v, links + 4 * i, 4);
            a.AddInt(kCountTags[i], v);
        }
    }
    Acct_Copy_All(ret, _Tag_Topic, a);
}

// ---- the land update ----

void CAccountMain::Cmd_Land_Set_Info() {
    Ins_Land_Set_Info(Acct_Pass(this));
}

void CAccountServer::Ins_Land_Set_Info(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(_Tag_Land);
    mAsk.DeleteTag(_Tag_Land);
    m_pAsk->Clear();
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    m_pAsk->Set_Ins(_Ins_Land_Set_Info);
    m_pAsk->Set_Code(code);
    m_pAsk->Set_Param(1);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}
