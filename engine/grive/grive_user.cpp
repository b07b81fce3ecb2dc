#include "engine/grive/grive_user.h"

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_public.h"
#include "share/drive/drive_cell.h"
#include "share/drive/drive_store_log.h"

namespace {
constexpr uint8_t kGata_Class = 1;
constexpr uint8_t kGata_Hours = 1;
}  // namespace

template <class T, class... A>
T* GTDUser::Make(T*& member, A&&... a) {
    auto p = std::make_unique<T>(std::forward<A>(a)...);
    member = p.get();
    m_aTables.push_back(std::move(p));
    return member;
}

GTDUser::GTDUser(void* pLooper, uint64_t nUserCode) : GTDBase(pLooper), m_nUser(nUserCode) {
    // Wallet secrets use the same per-device key as the session keys.
    Gable_Set_Wallet_Key([](std::array<uint8_t, 16>& k) { return GTDPublic::Load_Device_Key(k); });
    static const char* kNames[] = {"User0", "User1", "User2", "User3"};
    // The user's settings and the wallet (cells 0 and 1) exist only here; the game and work
    // records of cells 2 and 3 come from the server again.
    for (int i = 0; i < 4; ++i)
        Open_Cell(kNames[i], i, nUserCode, kGTD_Cell_Version,
                  i < 2 ? Drive_Sync::kEach : Drive_Sync::kCheckpoint);
    Drive_Cell* c0 = Cell(0);
    Make(m_pSetting, c0, 1);
    Make(m_pRole, c0, 2);
    Make(m_pLicense, c0, 3);
    Make(m_pOperatorRole, c0, 4);
    Make(m_pSystemRole, c0, 5);
    Make(m_pReporter, c0, 6);
    Make(m_pBeporter, c0, 7);
    Make(m_pPoliceData, c0, 8);
    Make(m_pDownLoadSetting, c0, 9);
    Drive_Cell* c1 = Cell(1);
    Make(m_pGata, c1, 0, &Expired());
    Make(m_pFriend, c1, 1);
    Make(m_pTeam, c1, 2);
    Make(m_pSymbol, c1, 3);
    Make(m_pRoom, c1, 4);
    Make(m_pGroup, c1, 5);
    Make(m_pRember, c1, 6);
    Make(m_pEntity, c1, 7);
    Make(m_pEntityScan, c1, 8);
    Make(m_pPhone, c1, 9);
    Make(m_pProductList, c1, 10);
    Make(m_pBaseData, c1, 11);
    Make(m_pFeeder, c1, 12);
    Make(m_pGift[0], c1, 13);
    Make(m_pGift[1], c1, 14);
    Make(m_pHope, c1, 15);
    Make(m_pCollect, c1, 16);
    Make(m_pAddr, c1, 17);
    Make(m_pOrder, c1, 18);
    Make(m_pFish[0], c1, 19);
    Make(m_pFish[1], c1, 20);
    Make(m_pRecord21, c1, 21);
    Make(m_pBalance, c1, 22);
    Make(m_pCaptured, c1, 23);
    Make(m_pSalt, c1, 24);
    Make(m_pSettle, c1, 25);
    Make(m_pRecord26, c1, 26);
    Make(m_pMoto, c1, 27);
    Make(m_pLogistics, c1, 28);
    Make(m_pPaperTitle, c1, 29);
    Make(m_pChatCast, c1, 31);
    Make(m_pHamlet, c1, 33);
    Make(m_pUnit, c1, 34);
    Make(m_pAccountInfo, c1, 35);
    Make(m_pBankCard, c1, 36);
    Make(m_pBarrier, c1, 37);
    Make(m_pStore, c1, 38);
    Make(m_pEvent, c1, 39);
    Make(m_pRacer, c1, 40);
    Make(m_pRace, c1, 41);
    Make(m_pTargetTime1, c1, 42);
    Make(m_pBitOwner, c1, 43);
    Drive_Cell* c2 = Cell(2);
    Make(m_pNet, c2, 0);
    for (int i = 0; i < 3; ++i) Make(m_pNetRec[i], c2, 1 + i, 1 + i);
    Make(m_pNetBis, c2, 24);
    Make(m_pEntityFished, c2, 25);
    Make(m_pFishFree, c2, 4);
    Make(m_pTower, c2, 8);
    Make(m_pTank, c2, 9);
    Make(m_pTankFecord, c2, 10);
    Make(m_pFishing, c2, 11);
    Make(m_pPod, c2, 12);
    Make(m_pWords, c2, 19);
    Make(m_pStudiedWords, c2, 20);
    Make(m_pGetWordsList, c2, 21);
    Make(m_pWordsSetData, c2, 22);
    Make(m_pRoadsFriendRank, c2, 18);
    Make(m_pLand, c2, 23);
    for (uint32_t i = 0; i < 4; ++i) Make(m_pWorkDevice[i], c2, static_cast<int>(29 + i), i);
    Make(m_pLandTopic, c2, 26);
    Make(m_pFoodFish, c2, 27);
    Make(m_pPlayerTask, c2, 28);
    Make(m_pTargetTime2, c2, 33);
    for (int i = 0; i < 3; ++i) Make(m_pHonor[i], c2, 34 + i);
    for (int i = 0; i < 3; ++i) Make(m_pHonorTime[i], c2, 37 + i);
    Make(m_pHonorVisitor, c2, 40);
    Drive_Cell* c3 = Cell(3);
    Make(m_pWorkBranch, c3, 0);
    Make(m_pWorkEmployee, c3, 1);
    Make(m_pWorkScoreRank, c3, 2);
    Make(m_pWorkLuckyFish, c3, 3);
    Make(m_pWorkBranchSubmit, c3, 4);
    Make(m_pWorkPersonSubmit, c3, 5);
    Make(m_pWorkLesson, c3, 6);
    Make(m_pWorkTask, c3, 11);
    Make(m_pWorkGamer, c3, 12);
    Make(m_pWorkStudy, c3, 13);
    Make(m_pTecord, c3, 14);
    Make(m_pFtecord, c3, 15);
    Make(m_pAtecord, c3, 16);
    Make(m_pGrid, c3, 17);
    Make(m_pWorkTarget, c3, 18);
    Make(m_pWorkTargetGet, c3, 19);
    Make(m_pTide, c3, 26);
    Make(m_pWave, c3, 27);
    Make(m_pFiveRank, c3, 31);
    Make(m_pOmenRank, c3, 32);
    Make(m_pFiveRankUp, c3, 33);
    Make(m_pHomeWorker, c3, 36);
    Make(m_pHomeEntity, c3, 37);
    Make(m_pHomePlayer, c3, 38);
    Make(m_pHomeBranch, c3, 39);
    Make(m_pHomeMessage, c3, 40);
    Make(m_pHomeJoin, c3, 41);
    Make(m_pHomeInfo, c3, 42);
    Make(m_pHomeLinks, c3, 43);
    Make(m_pHomeActCodes, c3, 44);
}

GTDUser::~GTDUser() {
    // Tables go before the base closes their cells.
    while (!m_aTables.empty()) m_aTables.pop_back();
}

int GTDUser::Set_Setting(uint64_t nKey, uint32_t nKind, const void* value, uint32_t nLen) {
    Cecord_Setting s{};
    s.nKey = nKey;
    s.nFlag = (nKind & 7) << 1;
    if (value) std::memcpy(s.aValue, value, std::min<uint32_t>(nLen, 64));
    return m_pSetting->Insert_Setting(&s);
}

uint64_t GTDUser::Select_Setting(uint64_t nKey) {
    CDriveTLV tlv;
    if (!m_pSetting->Get_Setting(nKey, &tlv)) {
        DRIVE_LOG("提示：Select_Setting，没有这个key存在");
        return 0;
    }
    if (tlv.SeekLargeInt(_Tag_Eg_Key) != nKey || tlv.SeekInt(_Tag_Mode) != 0) return 0;
    return tlv.SeekLargeInt(_Tag_Eg_Value);
}

int GTDUser::Set_Fixed(uint8_t nSlot, const void* p, uint32_t n) {
    if (!p || !m_pGata->Touch(m_nUser, kGata_Class, nSlot)) return 0;
    return m_pGata->Save_Data(p, n, kGata_Hours, 1) ? 1 : 0;
}

int GTDUser::Get_Fixed(uint8_t nSlot, void* p, uint32_t n) {
    if (!p || !m_pGata->Find(m_nUser, kGata_Class, nSlot)) return 0;
    uint32_t nGot = m_pGata->Load_Blob();
    if (!nGot) return 0;
    std::memset(p, 0, n);
    std::memcpy(p, m_pGata->Blob().data(), std::min(n, nGot));
    return 1;
}

int GTDUser::Set_Any(uint8_t nSlot, const void* p, uint32_t n) {
    if (!p || !n || !m_pGata->Touch(m_nUser, kGata_Class, nSlot)) return 0;
    return m_pGata->Save_Data(p, n, kGata_Hours, 2) ? 1 : 0;
}

int GTDUser::Get_Any(uint8_t nSlot, const std::function<void(const uint8_t*, uint32_t)>& cb) {
    if (!m_pGata->Find(m_nUser, kGata_Class, nSlot)) return 0;
    uint32_t n = m_pGata->Load_Blob();
    if (!n) return 0;
    if (cb) cb(m_pGata->Blob().data(), n);
    return 1;
}

uint32_t GTDUser::Select_Work_Branch(uint64_t nCompany, uint64_t nBranch,
                                     const std::function<void(const Cecord_Work_Branch*)>& cb) {
    uint32_t nFilter = 0;
    if (!nBranch) {
        Cecord_DownLoadSetting d{};
        m_pDownLoadSetting->Get_DownLoadSetting(3, nCompany, &d, 0);
        nFilter = d.nSecond;
    }
    return m_pWorkBranch->Select_Work_Branch(nCompany, nBranch, nFilter, cb);
}

int GTDUser::Set_Team_Friends(CDriveTLV* pRequest) {
    if (!pRequest) return 0;
    uint32_t nMode = pRequest->SeekInt(_Tag_Mode);
    std::vector<uint64_t> codes;
    for (int r = pRequest->SeekTLV8(_Tag_Friend); r; r = pRequest->NextTLV8()) {
        if (pRequest->GetTag() != _Tag_Friend) continue;
        uint32_t n = 0;
        const unsigned char* v = pRequest->GetData(&n);
        if (v && n == 8) {
            uint64_t c;
            std::memcpy(&c, v, 8);
            codes.push_back(c);
        }
    }
    return m_pTeam->Set_Members(static_cast<int>(nMode), codes,
                                [this](uint64_t c) { return m_pFriend->Get_Friend(c) != nullptr; });
}

GTDUser* GTDUser_Open(void* pLooper, uint64_t nUserCode) {
    if (!nUserCode) return nullptr;
    return new GTDUser(pLooper, nUserCode);
}

void GTDUser_Close(GTDUser* pUser) {
    delete pUser;
}
