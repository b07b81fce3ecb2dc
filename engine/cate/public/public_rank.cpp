// Friend rankings and the community-grid search.
#include <cstring>
#include <vector>

#include "engine/cate/public/public_main.h"
#include "engine/gable/gable_merchant.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"

namespace {

constexpr uint32_t kFriendModule = 0xF00;
constexpr uint32_t kRankValues = 11;
constexpr uint32_t kSiteValues = 10;
constexpr uint32_t kGridEntry = 24;

// Row t of a table of `per` values of `width` bytes each, when the server sent that row.
bool Rank_Row(CDriveTLV& answer, uint16_t tag, uint32_t t, uint32_t per, uint32_t width,
              CDriveTLV& out) {
    uint32_t len = 0;
    const unsigned char* v = answer.SeekData(tag, &len);
    if (!answer.SeekTLV(tag)) return true;
    uint64_t row = uint64_t{per} * width;
    if (!v || (uint64_t{t} + 1) * row > len) return false;
    for (uint32_t i = 0; i < per; ++i) out.AddTLV(tag, v + t * row + i * width, width);
    return true;
}

void Grid_Band(Cecord_Topic_Grid& g) {
    uint32_t v = g.nScope;
    if (v >= 500 && v <= 4999) {
        g.nLow = 500;
        g.nHigh = 5000;
    } else if (v >= 12 && v <= 499) {
        g.nLow = 12;
        g.nHigh = 500;
    } else {
        g.nLow = g.nHigh = 0;
    }
}

}  // namespace

void CPublicMain::Cmd_Rank_GetData() {
    uint32_t type = mAsk.SeekInt(_Tag_Start);
    // The friend list is the friends module's: without it there is nothing to rank among.
    if (!Looper()->Get_Cate(kFriendModule)) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    CDriveTLV friends;
    if (GTDUser* user = Looper()->m_pUser) user->Get_Friend_Codes(&friends);
    std::vector<unsigned char> codes;
    for (int ok = friends.SeekTLV(_Tag_FriendCode); ok; ok = friends.NextTLV()) {
        uint64_t code = friends.GetLargeInt();
        for (int i = 0; i < 8; ++i) codes.push_back(static_cast<unsigned char>(code >> (8 * i)));
    }
    mRsp.Reset();
    // No friends, no ranking: answered now rather than never.
    if (codes.empty()) return;
    if (!mAsk.SeekTLV(_Tag_Account)) mAsk.AddLargeInt(_Tag_Account, Looper()->Code());
    mAsk.DeleteTag(_Tag_Data);
    mAsk.AddTLV(_Tag_Data, codes.data(), static_cast<uint32_t>(codes.size()));
    Ins_Rank_GetData([this, type](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status != 0 || !ret) return mRsp;
        CDriveTLV rows;
        // A type beyond the rows the server sent has no ranking.
        bool ok = Rank_Row(*ret, _Tag_Data, type, kRankValues, 4, rows) &&
                  Rank_Row(*ret, _Tag_P1, type, kSiteValues, 8, rows) &&
                  Rank_Row(*ret, _Tag_P2, type, 1, 4, rows);
        if (!ok) {
            mRsp.m_nStatus = kStatusFailed;
            return mRsp;
        }
        mRsp.SetData(rows.GetBuf(), rows.GetLen());
        return mRsp;
    });
}

void CPublicMain::Cmd_Rank_SetTest() {
    Ins_Rank_SetTest([this](uint32_t, CEngRetPacket*, void*) { return mRsp; });
}

bool CPublicMain::Cmd_Public_Grid_List_Local() {
    mRsp.Reset();
    Cecord_Topic_Grid filter{};
    filter.nLng = mAsk.SeekInt(_Tag_Longitude);
    filter.nLat = mAsk.SeekInt(_Tag_Latitude);
    filter.nScope = mAsk.SeekInt(_Tag_P1);
    GTDUser* user = Looper()->m_pUser;
    bool found = false;
    if (user && user->Clear_Grid(&filter) == 0)
        found = user->Select_Grid(&filter, [&](const Cecord_Topic_Grid* g) {
            mRsp.AddTLV(_Tag_Data, &g->nItem, kGridEntry);
        }) != 0;
    mRsp.AddInt(_Tag_Count, found ? 1 : 0);
    if (!found) mRsp.m_nStatus = kStatusNoData;
    return found;
}

uint32_t CPublicMain::Cmd_Public_Grid_List_Server() {
    Cecord_Topic_Grid at{};
    at.nLng = mAsk.SeekInt(_Tag_Longitude);
    at.nLat = mAsk.SeekInt(_Tag_Latitude);
    at.nScope = mAsk.SeekInt(_Tag_P1);
    Grid_Band(at);
    return Ins_Topic_Grid_Search([this, at](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret) {
            GTDUser* user = Looper()->m_pUser;
            for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
                uint32_t len = 0;
                const unsigned char* v = ret->GetData(&len);
                if (!v || len < kGridEntry) continue;
                mRsp.AddTLV(_Tag_Data, v, kGridEntry);
                Cecord_Topic_Grid g = at;
                std::memcpy(&g.nCode, v, 8);
                std::memcpy(&g.nItem, v, kGridEntry);
                if (user) user->Insert_Grid(&g);
            }
        }
        mRsp.AddChar(_Tag_From_Server, 1);
        return mRsp;
    });
}

void CPublicMain::Cmd_Public_Grid_Search() {
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    switch (mode) {
        case 1:
            Cmd_Public_Grid_List_Local();
            return;
        case 2:
            Cmd_Public_Grid_List_Server();
            return;
        case 4:
            if (!Cmd_Public_Grid_List_Local()) Cmd_Public_Grid_List_Server();
            return;
        default:
            Cmd_Public_Grid_List_Local();
            if (Cmd_Public_Grid_List_Server()) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
            return;
    }
}
