// The per-user store: the account-side records of one logged-in user in the cells
// "User0".."User3" of the user's directory. Used only on the user's looper thread.
// Sync policy: "User0" (settings) and "User1" (wallet, friends) every commit; "User2" and
// "User3" (game and work records the server sends again) at checkpoints.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_basket.h"
#include "engine/gable/gable_friend.h"
#include "engine/gable/gable_game.h"
#include "engine/gable/gable_gata.h"
#include "engine/gable/gable_gift.h"
#include "engine/gable/gable_home.h"
#include "engine/gable/gable_honor.h"
#include "engine/gable/gable_land.h"
#include "engine/gable/gable_merchant.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_paper.h"
#include "engine/gable/gable_pond.h"
#include "engine/gable/gable_rank.h"
#include "engine/gable/gable_report.h"
#include "engine/gable/gable_room.h"
#include "engine/gable/gable_tide.h"
#include "engine/gable/gable_wallet.h"
#include "engine/gable/gable_work.h"
#include "engine/gable/gable_worktask.h"
#include "engine/grive/grive_base.h"

// The store operations that only pass their arguments to one table operation:
// (store operation, table member, table operation).
#define GTD_USER_FORWARDERS(X)                                                                \
    X(Insert_Setting, m_pSetting, Insert_Setting)                                             \
    X(Select_Setting_Callback, m_pSetting, Select_Setting)                                    \
    X(Insert_DownLoadSetting, m_pDownLoadSetting, Insert_DownLoadSetting)                     \
    X(Update_DownLoadSetting, m_pDownLoadSetting, Update_DownLoadSetting)                     \
    X(Get_DownLoadSetting_Sub, m_pDownLoadSetting, Get_DownLoadSetting_Sub)                   \
    X(Delete_DownLoadSetting, m_pDownLoadSetting, Delete_DownLoadSetting)                     \
    X(Insert_DownLoadSetting_Full, m_pDownLoadSetting, Insert_DownLoadSetting_Full)           \
    X(Get_DownLoadSetting_Full, m_pDownLoadSetting, Get_DownLoadSetting_Full)                 \
    X(Delete_DownLoadSetting_OverTime, m_pDownLoadSetting, Delete_DownLoadSetting_OverTime)   \
    X(Insert_DownLoadSetting_Kind, m_pDownLoadSetting, Insert_DownLoadSetting_Kind)           \
    X(Get_DownLoadSetting_Kind, m_pDownLoadSetting, Get_DownLoadSetting_Kind)                 \
    X(Insert_Role, m_pRole, Insert_Role)                                                      \
    X(Select_License, m_pLicense, Select_License)                                             \
    X(Insert_License, m_pLicense, Insert_License)                                             \
    X(Insert_OperatorRole, m_pOperatorRole, Insert_OperatorRole)                              \
    X(Get_OperatorRole, m_pOperatorRole, Get_OperatorRole)                                    \
    X(Select_OperatorRole, m_pOperatorRole, Select_OperatorRole)                              \
    X(Insert_Friend, m_pFriend, Insert_Friend)                                                \
    X(Update_Friend, m_pFriend, Update_Friend)                                                \
    X(Get_Friend_TLV, m_pFriend, Get_Friend_TLV)                                              \
    X(Select_Friend, m_pFriend, Select_Friend)                                                \
    X(Get_Friend, m_pFriend, Get_Friend)                                                      \
    X(Get_Friend_Codes, m_pFriend, Get_Friend_Codes)                                          \
    X(Delete_Friend, m_pFriend, Delete_Friend)                                                \
    X(Insert_Team, m_pTeam, Insert_Team)                                                      \
    X(Get_Team_TLV, m_pTeam, Get_Team_TLV)                                                    \
    X(Select_Team, m_pTeam, Select_Team)                                                      \
    X(Get_Team, m_pTeam, Get_Team)                                                            \
    X(Delete_Team, m_pTeam, Delete_Team)                                                      \
    X(Insert_Symbol, m_pSymbol, Insert_Symbol)                                                \
    X(Select_Symbol, m_pSymbol, Select_Symbol)                                                \
    X(Insert_Room, m_pRoom, Insert_Room)                                                      \
    X(Select_Room, m_pRoom, Select_Room)                                                      \
    X(Delete_Room, m_pRoom, Delete_Room)                                                      \
    X(Update_Room, m_pRoom, Update_Room)                                                      \
    X(Get_Room, m_pRoom, Get_Room)                                                            \
    X(Insert_Group, m_pGroup, Insert_Group)                                                   \
    X(Select_Group, m_pGroup, Select_Group)                                                   \
    X(Delete_Group, m_pGroup, Delete_Group)                                                   \
    X(Update_Group, m_pGroup, Update_Group)                                                   \
    X(Get_Group, m_pGroup, Get_Group)                                                         \
    X(Insert_Rember, m_pRember, Insert_Rember)                                                \
    X(Select_Rember, m_pRember, Select_Rember)                                                \
    X(Delete_Rember, m_pRember, Delete_Rember)                                                \
    X(Update_Rember, m_pRember, Update_Rember)                                                \
    X(Get_Fishing, m_pFishing, Get_Fishing)                                                   \
    X(Insert_Fishing, m_pFishing, Insert_Fishing)                                             \
    X(Delete_Fishing, m_pFishing, Delete_Fishing)                                             \
    X(Insert_Roads_FriendRank, m_pRoadsFriendRank, Insert_FriendRank)                         \
    X(Get_Roads_FriendRank, m_pRoadsFriendRank, Get_FriendRank)                               \
    X(Update_Land, m_pLand, Update_Land)                                                      \
    X(Get_Land, m_pLand, Get_Land)                                                            \
    X(Get_Payment_AccountInfo, m_pAccountInfo, Get_AccountInfo_TLV)                           \
    X(Insert_Work_Task, m_pWorkTask, Insert_Work_Task)                                        \
    X(Select_Work_Task, m_pWorkTask, Select_Work_Task)                                        \
    X(Delete_Work_Task_NoCode, m_pWorkTask, Delete_Work_Task_NoCode)                          \
    X(Delete_Work_Task_OverTime, m_pWorkTask, Delete_Work_Task_OverTime)                      \
    X(Delete_Work_Task_NoCode_OverTime, m_pWorkTask, Delete_Work_Task_NoCode_OverTime)        \
    X(Insert_Work_Target, m_pWorkTarget, Insert_Work_Target)                                  \
    X(Select_Work_Target, m_pWorkTarget, Select_Work_Target)                                  \
    X(Delete_Work_Target, m_pWorkTarget, Delete_Work_Target)                                  \
    X(Delete_Work_Target_Record, m_pWorkTarget, Delete_Work_Target_Record)                    \
    X(Delete_Work_Target_Kind, m_pWorkTarget, Delete_Work_Target_Kind)                        \
    X(Delete_Work_Target_OverTime, m_pWorkTarget, Delete_Work_Target_OverTime)                \
    X(Insert_Work_TargetGet, m_pWorkTargetGet, Insert_Work_TargetGet)                         \
    X(Select_Work_TargetGet, m_pWorkTargetGet, Select_Work_TargetGet)                         \
    X(Delete_Work_TargetGet, m_pWorkTargetGet, Delete_Work_TargetGet)                         \
    X(Delete_Work_TargetGet_Of, m_pWorkTargetGet, Delete_Work_TargetGet_Of)                   \
    X(Delete_Work_TargetGet_OverTime, m_pWorkTargetGet, Delete_Work_TargetGet_OverTime)       \
    X(Select_Wave, m_pWave, Select)                                                           \
    X(Insert_Wave, m_pWave, Insert)                                                           \
    X(Delete_Wave, m_pWave, Delete)                                                           \
    X(Insert_FiveRank, m_pFiveRank, Insert_FiveRank)                                          \
    X(Select_FiveRank, m_pFiveRank, Select_FiveRank)                                          \
    X(Delete_FiveRank, m_pFiveRank, Delete_FiveRank)                                          \
    X(Clear_FiveRank, m_pFiveRank, Clear_FiveRank)                                            \
    X(Get_FiveRank_TLV, m_pFiveRank, Get_FiveRank_TLV)                                        \
    X(Insert_OmenRank, m_pOmenRank, Insert_OmenRank)                                          \
    X(Get_OmenRank, m_pOmenRank, Get_OmenRank)                                                \
    X(Insert_FiveRank_Up, m_pFiveRankUp, Insert_FiveRank_Up)                                  \
    X(Select_FiveRank_Up_Received, m_pFiveRankUp, Select_Received)                            \
    X(Select_FiveRank_Up_Sent, m_pFiveRankUp, Select_Sent)                                    \
    X(Mark_FiveRank_Up, m_pFiveRankUp, Mark_Rank)                                             \
    X(Mark_FiveRank_Up_Sender, m_pFiveRankUp, Mark_Sender)                                    \
    X(Insert_Reporter, m_pReporter, Insert_Reporter)                                          \
    X(Select_Reporter, m_pReporter, Select_Reporter)                                          \
    X(Get_Reporter, m_pReporter, Get_Reporter)                                                \
    X(Insert_Beporter, m_pBeporter, Insert_Beporter)                                          \
    X(Select_Beporter, m_pBeporter, Select_Beporter)                                          \
    X(Get_Beporter, m_pBeporter, Get_Beporter)                                                \
    X(Insert_PoliceData, m_pPoliceData, Insert_PoliceData)                                    \
    X(Select_PoliceData, m_pPoliceData, Select_PoliceData)                                    \
    X(Get_PoliceData, m_pPoliceData, Get_PoliceData)                                          \
    X(Set_Balance, m_pBalance, Set_Balance)                                                   \
    X(Get_Balance, m_pBalance, Get_Balance)                                                   \
    X(Insert_Captured, m_pCaptured, Insert_Captured)                                          \
    X(Select_Captured, m_pCaptured, Select_Captured)                                          \
    X(Update_Captured, m_pCaptured, Update_Captured)                                          \
    X(Insert_Salt, m_pSalt, Insert_Salt)                                                      \
    X(Select_Salt, m_pSalt, Select_Salt)                                                      \
    X(Delete_Salt, m_pSalt, Delete_Salt)                                                      \
    X(Insert_Settle_Entity, m_pSettle, Insert_Settle_Entity)                                  \
    X(Get_Settle_Entity, m_pSettle, Get_Settle_Entity)                                        \
    X(Select_TankFecord, m_pTankFecord, Select_TankFecord)                                    \
    X(Insert_TankFecord, m_pTankFecord, Insert_TankFecord)                                    \
    X(Select_FoodFish, m_pFoodFish, Select_FoodFish)                                          \
    X(Insert_FoodFish, m_pFoodFish, Insert_FoodFish)                                          \
    X(Update_FoodFish, m_pFoodFish, Update_FoodFish)                                          \
    X(Select_Record_Honor, m_pHonor[0], Select_Honor)                                         \
    X(Insert_Record_Honor, m_pHonor[0], Insert_Honor)                                         \
    X(Delete_Record_Honor, m_pHonor[0], Delete_Honor)                                         \
    X(Select_Record_Honor_2, m_pHonor[1], Select_Honor)                                       \
    X(Insert_Record_Honor_2, m_pHonor[1], Insert_Honor)                                       \
    X(Get_Honor_Time, m_pHonorTime[0], Get_Time)                                              \
    X(Insert_Honor_Time, m_pHonorTime[0], Set_Time)                                           \
    X(Get_Honor_Time_2, m_pHonorTime[1], Get_Time)                                            \
    X(Insert_Honor_Time_2, m_pHonorTime[1], Set_Time)                                         \
    X(Get_Honor_Time_3, m_pHonorTime[2], Get_Time)                                            \
    X(Insert_Honor_Time_3, m_pHonorTime[2], Set_Time)                                         \
    X(Get_Honor_Visitor, m_pHonorVisitor, Get_Visitor)                                        \
    X(Insert_Honor_Visitor, m_pHonorVisitor, Insert_Visitor)                                  \
    X(Insert_Net, m_pNet, Insert_Net)                                                         \
    X(Select_Net, m_pNet, Select_Net)                                                         \
    X(Delete_Net, m_pNet, Delete_Net)                                                         \
    X(Insert_NetBis, m_pNetBis, Insert_NetBis)                                                \
    X(Select_NetBis, m_pNetBis, Select_NetBis)                                                \
    X(Insert_EntityFished, m_pEntityFished, Insert_EntityFished)                              \
    X(Select_EntityFished, m_pEntityFished, Select_EntityFished)                              \
    X(Insert_Moto, m_pMoto, Insert_Moto)                                                      \
    X(Select_Moto, m_pMoto, Select_Moto)                                                      \
    X(Insert_Player_Task, m_pPlayerTask, Insert_Player_Task)                                  \
    X(Select_Player_Task, m_pPlayerTask, Select_Player_Task)                                  \
    X(Insert_Words, m_pWords, Insert_Words)                                                   \
    X(Insert_StudiedWords, m_pStudiedWords, Insert_StudiedWords)                              \
    X(Select_StudiedWords, m_pStudiedWords, Select_StudiedWords)                              \
    X(Insert_GetWordsList, m_pGetWordsList, Insert_GetWordsList)                              \
    X(Select_GetWordsList, m_pGetWordsList, Select_GetWordsList)                              \
    X(Update_GetWordsList, m_pGetWordsList, Update_GetWordsList)                              \
    X(Set_Words_SetData, m_pWordsSetData, Set_Words_SetData)                                  \
    X(Get_Words_SetData, m_pWordsSetData, Get_Words_SetData)                                  \
    X(Select_Pod, m_pPod, Select_Pod)                                                         \
    X(Insert_Pod, m_pPod, Insert_Pod)                                                         \
    X(Delete_Pod, m_pPod, Delete_Pod)                                                         \
    X(Update_Pod, m_pPod, Update_Pod)                                                         \
    X(Insert_Game_Tecord, m_pTecord, Insert_Game_Tecord)                                      \
    X(Select_Game_Tecord, m_pTecord, Select_Game_Tecord)                                      \
    X(Insert_Game_Ftecord, m_pFtecord, Insert_Game_Ftecord)                                   \
    X(Select_Game_Ftecord, m_pFtecord, Select_Game_Ftecord)                                   \
    X(Insert_Game_Atecord, m_pAtecord, Insert_Game_Atecord)                                   \
    X(Select_Game_Atecord, m_pAtecord, Select_Game_Atecord)                                   \
    X(Select_Entity, m_pEntity, Select_Entity)                                                \
    X(Select_Entity_ByRange, m_pEntity, Select_Entity_ByRange)                                \
    X(Delete_Entity, m_pEntity, Delete_Entity)                                                \
    X(Insert_Entity, m_pEntity, Insert_Entity)                                                \
    X(Select_EntityScan_ByRange, m_pEntityScan, Select_EntityScan_ByRange)                    \
    X(Select_EntityScan, m_pEntityScan, Select_EntityScan)                                    \
    X(Insert_EntityScan, m_pEntityScan, Insert_EntityScan)                                    \
    X(Clear_EntityScan, m_pEntityScan, Clear_EntityScan)                                      \
    X(Select_ChatCast, m_pChatCast, Select_ChatCast)                                          \
    X(Insert_ChatCast, m_pChatCast, Insert_ChatCast)                                          \
    X(Delete_ChatCast, m_pChatCast, Delete_ChatCast)                                          \
    X(Select_Record_Hamlet, m_pHamlet, Select_Record_Hamlet)                                  \
    X(Select_Record_Hamlet_ByCode, m_pHamlet, Select_Record_Hamlet_ByCode)                    \
    X(Insert_Record_Hamlet, m_pHamlet, Insert_Record_Hamlet)                                  \
    X(Get_Record_Hamlet, m_pHamlet, Get_Record_Hamlet)                                        \
    X(Insert_Grid, m_pGrid, Insert_Grid)                                                      \
    X(Select_Grid, m_pGrid, Select_Grid)                                                      \
    X(Clear_Grid, m_pGrid, Clear_Grid)                                                        \
    X(Insert_BaseData, m_pBaseData, Insert_BaseData)                                          \
    X(Select_BaseData, m_pBaseData, Select_BaseData)                                          \
    X(Insert_Feeder, m_pFeeder, Insert_Feeder)                                                \
    X(Delete_Feeder, m_pFeeder, Delete_Feeder)                                                \
    X(Select_Feeder, m_pFeeder, Select_Feeder)                                                \
    X(Insert_Gift, m_pGift[0], Insert_Gift)                                                   \
    X(Delete_Gift, m_pGift[0], Delete_Gift)                                                   \
    X(Insert_Gift_Second, m_pGift[1], Insert_Gift_Second)                                     \
    X(Delete_Gift_Second, m_pGift[1], Delete_Gift_Second)                                     \
    X(Insert_Hope, m_pHope, Insert_Hope)                                                      \
    X(Select_Hope_ByCode, m_pHope, Select_Hope_ByCode)                                        \
    X(Select_Hope, m_pHope, Select_Hope)                                                      \
    X(Delete_Hope, m_pHope, Delete_Hope)                                                      \
    X(Insert_Collect, m_pCollect, Insert_Collect)                                             \
    X(Select_Collect, m_pCollect, Select_Collect)                                             \
    X(Delete_Collect, m_pCollect, Delete_Collect)                                             \
    X(Insert_Addr, m_pAddr, Insert_Addr)                                                      \
    X(Select_Addr_ByCode, m_pAddr, Select_Addr_ByCode)                                        \
    X(Select_Addr, m_pAddr, Select_Addr)                                                      \
    X(Delete_Addr, m_pAddr, Delete_Addr)                                                      \
    X(Insert_Order, m_pOrder, Insert_Order)                                                   \
    X(Select_Order_ByCode, m_pOrder, Select_Order_ByCode)                                     \
    X(Select_Order, m_pOrder, Select_Order)                                                   \
    X(Delete_Order, m_pOrder, Delete_Order)                                                   \
    X(Insert_Tower, m_pTower, Insert_Tower)                                                   \
    X(Select_Tower, m_pTower, Select_Tower)                                                   \
    X(Insert_Paper_Title, m_pPaperTitle, Insert_Paper_Title)                                  \
    X(Select_Paper_Title, m_pPaperTitle, Select_Paper_Title)                                  \
    X(Touch_Paper_Title, m_pPaperTitle, Touch_Paper_Title)                                    \
    X(Update_Land_Topic, m_pLandTopic, Update_Land_Topic)                                     \
    X(Get_Land_Topic, m_pLandTopic, Get_Land_Topic)                                           \
    X(Select_Phone, m_pPhone, Select_Phone)                                                   \
    X(Select_ProductList_ByCode, m_pProductList, Select_ProductList_ByCode)                   \
    X(Select_ProductList, m_pProductList, Select_ProductList)                                 \
    X(Insert_ProductList, m_pProductList, Insert_ProductList)                                 \
    X(Select_ProductLogistics, m_pLogistics, Select_ProductLogistics)                         \
    X(Insert_ProductLogistics, m_pLogistics, Insert_ProductLogistics)                         \
    X(Select_Work_Branch_ByNumber, m_pWorkBranch, Select_Work_Branch_ByNumber)                \
    X(Insert_Work_Branch, m_pWorkBranch, Insert_Work_Branch)                                  \
    X(Select_Work_Employee, m_pWorkEmployee, Select_Work_Employee)                            \
    X(Select_Work_Employee_ByKey, m_pWorkEmployee, Select_Work_Employee_ByKey)                \
    X(Select_Work_Employee_ByBranch, m_pWorkEmployee, Select_Work_Employee_ByBranch)          \
    X(Insert_Work_Employee, m_pWorkEmployee, Insert_Work_Employee)                            \
    X(Delete_Work_Employee, m_pWorkEmployee, Delete_Work_Employee)                            \
    X(Update_Work_Employee_State, m_pWorkEmployee, Update_Work_Employee_State)                \
    X(Insert_Work_ScoreRank, m_pWorkScoreRank, Insert_Work_ScoreRank)                         \
    X(Get_Work_ScoreRank, m_pWorkScoreRank, Get_Work_ScoreRank)                               \
    X(Insert_Work_LuckyFish, m_pWorkLuckyFish, Insert_Work_LuckyFish)                         \
    X(Get_Work_LuckyFish, m_pWorkLuckyFish, Get_Work_LuckyFish)                               \
    X(Update_Work_BranchSubmit, m_pWorkBranchSubmit, Update_Work_BranchSubmit)                \
    X(Get_Work_BranchSubmit, m_pWorkBranchSubmit, Get_Work_BranchSubmit)                      \
    X(Delete_Work_BranchSubmit_Range, m_pWorkBranchSubmit, Delete_Work_BranchSubmit_OverTime) \
    X(Delete_Work_BranchSubmit, m_pWorkBranchSubmit, Delete_Work_BranchSubmit)                \
    X(Insert_Work_Lesson, m_pWorkLesson, Insert_Work_Lesson)                                  \
    X(Get_Work_Lesson, m_pWorkLesson, Get_Work_Lesson)                                        \
    X(Insert_Work_Gamer, m_pWorkGamer, Insert_Work_Gamer)                                     \
    X(Select_Work_Gamer, m_pWorkGamer, Select_Work_Gamer)                                     \
    X(Insert_Work_Study, m_pWorkStudy, Insert_Work_Study)                                     \
    X(Select_Work_Study, m_pWorkStudy, Select_Work_Study)                                     \
    X(Insert_Home_Worker, m_pHomeWorker, Insert_Worker)                                       \
    X(Get_Home_Worker, m_pHomeWorker, Find_Worker)                                            \
    X(Select_Home_Worker, m_pHomeWorker, Select_Worker)                                       \
    X(Delete_Home_Worker, m_pHomeWorker, Delete_Worker)                                       \
    X(Insert_Home_Entity, m_pHomeEntity, Insert_Entity)                                       \
    X(Get_Home_Entity, m_pHomeEntity, Find_Entity)                                            \
    X(Select_Home_Entity, m_pHomeEntity, Select_Entity)                                       \
    X(Delete_Home_Entity, m_pHomeEntity, Delete_Entity)                                       \
    X(Insert_Home_Player, m_pHomePlayer, Insert_Player)                                       \
    X(Get_Home_Player, m_pHomePlayer, Find_Player)                                            \
    X(Select_Home_Player, m_pHomePlayer, Select_Player)                                       \
    X(Delete_Home_Player, m_pHomePlayer, Delete_Player)                                       \
    X(Insert_Home_Branch, m_pHomeBranch, Insert_Branch)                                       \
    X(Get_Home_Branch, m_pHomeBranch, Find_Branch)                                            \
    X(Select_Home_Branch, m_pHomeBranch, Select_Branch_Kind)                                  \
    X(Delete_Home_Branch, m_pHomeBranch, Delete_Branch)                                       \
    X(Insert_Home_Message, m_pHomeMessage, Insert_Message)                                    \
    X(Get_Home_Message, m_pHomeMessage, Get_Message)                                          \
    X(Update_Home_Message, m_pHomeMessage, Update_Message)                                    \
    X(Delete_Home_Message, m_pHomeMessage, Delete_Message)                                    \
    X(Select_Home_Message, m_pHomeMessage, Select_Message)                                    \
    X(Insert_Home_Join, m_pHomeJoin, Insert_Join)                                             \
    X(Select_Home_Join, m_pHomeJoin, Find_Join)                                               \
    X(Delete_Home_Join, m_pHomeJoin, Delete_Join)                                             \
    X(Insert_Home_Info, m_pHomeInfo, Insert_Info)                                             \
    X(Get_Home_Info, m_pHomeInfo, Get_Info)                                                   \
    X(Delete_Home_Info, m_pHomeInfo, Delete_Info)                                             \
    X(Insert_Home_ActParentAndSons, m_pHomeLinks, Insert_Link)                                \
    X(Select_Home_ActParentAndSons, m_pHomeLinks, Select_Links)                               \
    X(Delete_Home_ActParentAndSons, m_pHomeLinks, Delete_Links)                               \
    X(Insert_Home_GetActCodes, m_pHomeActCodes, Insert_ActCode)                               \
    X(Get_Home_GetActCodes, m_pHomeActCodes, Get_Home_GetActCodes)                            \
    X(Delete_Home_GetActCodes, m_pHomeActCodes, Delete_ActCodes)

class GTDUser : public GTDBase {
public:
    GTDUser(void* pLooper, uint64_t nUserCode);
    ~GTDUser() override;

    uint64_t User_Code() const { return m_nUser; }

#define GTD_USER_FORWARD(name, member, op)        \
    template <class... A>                         \
    auto name(A&&... a) {                         \
        return member->op(std::forward<A>(a)...); \
    }
    GTD_USER_FORWARDERS(GTD_USER_FORWARD)
#undef GTD_USER_FORWARD

    // Operations that pick their table by a selector.
    int Insert_Fish(const uint8_t* p, int nSel) {
        return Fish(nSel) ? Fish(nSel)->Insert_Fish(p) : 0;
    }
    uint32_t Insert_Fish_Page(const std::vector<const uint8_t*>& aBodies, int nSel) {
        return Fish(nSel) ? Fish(nSel)->Insert_Fish_Page(aBodies) : 0;
    }
    const uint8_t* Get_Fish(uint64_t nKey, int nSel) {
        return Fish(nSel) ? Fish(nSel)->Get_Fish(nKey) : nullptr;
    }
    int Select_Fish(int nSel, const std::function<int(const Cecord_Fish*, const uint8_t*)>& cb) {
        return Fish(nSel) ? Fish(nSel)->Select_Fish(cb) : 0;
    }
    int Delete_Fish(uint64_t nKey, int nSel) {
        return Fish(nSel) ? Fish(nSel)->Delete_Fish(nKey) : 0;
    }
    int Insert_Record(uint32_t nCmd, uint8_t nPage, uint64_t nCode, const uint8_t* p) {
        return Catch(nCmd) ? Catch(nCmd)->Insert_Record(nPage, nCode, p) : 0;
    }
    int Select_Record(uint32_t nCmd, uint8_t nPage, uint64_t nCode,
                      const std::function<int(const uint8_t*)>& cb) {
        return Catch(nCmd) ? Catch(nCmd)->Select_Record(nPage, nCode, cb) : 0;
    }
    uint32_t Insert_NetRec(int nSel, const Record_NetRec* p) {
        return NetRec(nSel) ? static_cast<uint32_t>(NetRec(nSel)->Insert_NetRec(p)) : 0xFFFFFFFF;
    }
    uint32_t Select_NetRec(int nSel, const Record_NetRec* p,
                           const std::function<void(const Record_NetRec*)>& cb) {
        return NetRec(nSel) ? NetRec(nSel)->Select_NetRec(p, cb) : 0xFFFFFFFF;
    }
    uint32_t Delete_NetRec(int nSel, const Record_NetRec* p) {
        return NetRec(nSel) ? NetRec(nSel)->Delete_NetRec(p) : 0xFFFFFFFF;
    }
    // The gift selects pick the second gift table with a last argument of 1.
    int Select_Gift_ByCode(uint64_t nCode, CDriveTLV* p, int nSel) {
        return Gift(nSel)->Select_Gift_ByCode(nCode, p);
    }
    int Select_Gift_ByTime(uint32_t nTime, CDriveTLV* p, int nSel) {
        return Gift(nSel)->Select_Gift_ByTime(nTime, p);
    }
    int Select_Gift_ByOwner(uint64_t nOwner, uint64_t nCode, CDriveTLV* p, int nSel) {
        return Gift(nSel)->Select_Gift_ByOwner(nOwner, nCode, p);
    }
    int Select_Gift_ByOwnerTime(uint64_t nOwner, uint32_t nTime, CDriveTLV* p, int nSel) {
        return Gift(nSel)->Select_Gift_ByOwnerTime(nOwner, nTime, p);
    }
    int Select_Gift_ByOwnerState(uint64_t nOwner, uint32_t nTime, int32_t nState, CDriveTLV* p,
                                 int nSel) {
        return Gift(nSel)->Select_Gift_ByOwnerState(nOwner, nTime, nState, p);
    }
    // Without a branch code, only branches downloaded since the company's last list time.
    uint32_t Select_Work_Branch(uint64_t nCompany, uint64_t nBranch,
                                const std::function<void(const Cecord_Work_Branch*)>& cb);
    uint32_t Delete_Work_BranchsAndEmployees(uint64_t nCompany) {
        m_pWorkEmployee->Delete_Work_Employee(nCompany, 0);
        return m_pWorkBranch->Delete_Work_Branch(nCompany);
    }
    // The third honor table is used with class 1 throughout.
    uint32_t Select_Record_Honor_3(
        uint64_t nCode, uint64_t nHonor,
        const std::function<void(const Cecord_Honor*, const uint8_t*, uint32_t)>& cb) {
        return m_pHonor[2]->Select_Honor(nCode, nHonor, 1, cb);
    }
    int Insert_Record_Honor_3(uint64_t nCode, uint64_t nHonor, const void* data, int32_t nLen) {
        return m_pHonor[2]->Insert_Honor(nCode, nHonor, 1, data, nLen);
    }
    uint32_t Delete_Record_Honor_3(uint64_t nCode, uint64_t nHonor) {
        return m_pHonor[2]->Delete_Honor(nCode, nHonor, 1);
    }

    // Settings.
    int Set_Setting(uint64_t nKey, uint32_t nKind, const void* value, uint32_t nLen);
    int Get_Setting(uint64_t nKey, CDriveTLV* pTlv) {
        return m_pSetting->Get_Setting(nKey, pTlv);
    }
    uint64_t Select_Setting(uint64_t nKey);
    int Get_DownLoadSetting(int32_t nKind, uint64_t nCode, Cecord_DownLoadSetting* pOut) {
        return m_pDownLoadSetting->Get_DownLoadSetting(nKind, nCode, pOut, 0);
    }

    // Blob slots of the user.
    int Set_Gata56(const void* p) {
        return Set_Fixed(2, p, 56);
    }
    int Get_Gata56(void* p) {
        return Get_Fixed(2, p, 56);
    }
    int Set_Gata536(const void* p) {
        return Set_Fixed(4, p, 536);
    }
    int Get_Gata536(void* p) {
        return Get_Fixed(4, p, 536);
    }
    int Set_Gata1024(const void* p) {
        return Set_Fixed(7, p, 1024);
    }
    int Get_Gata1024(void* p) {
        return Get_Fixed(7, p, 1024);
    }
    int Set_GataList(const void* p, uint32_t n) {
        return Set_Any(5, p, n);
    }
    int Get_GataList(const std::function<void(const uint8_t*, uint32_t)>& cb) {
        return Get_Any(5, cb);
    }
    int Set_Gata_ResidentList(const void* p, uint32_t n) {
        return Set_Any(8, p, n);
    }
    int Get_Gata_ResidentList(const std::function<void(const uint8_t*, uint32_t)>& cb) {
        return Get_Any(8, cb);
    }

    // Records of the user's own code.
    int Get_Unit(uint8_t* pBuffer) {
        return pBuffer ? m_pUnit->Get_Unit(m_nUser, pBuffer) : 0;
    }
    int Set_Unit(const uint8_t* pRecord) {
        return pRecord ? m_pUnit->Set_Unit(m_nUser, pRecord) : 0;
    }
    int Insert_Payment_AccountInfo(const uint8_t* pRecord) {
        return m_pAccountInfo->Update_AccountInfo(m_nUser, pRecord, 0);
    }
    int Insert_Payment_BankCard(uint64_t, uint32_t nFlag, const uint8_t* pCard) {
        return m_pBankCard->Insert_BankCard(m_nUser, nFlag, pCard);
    }
    uint32_t Select_Payment_BankCard(CDriveTLV* pTlv) {
        return m_pBankCard->Select_BankCard(m_nUser, pTlv);
    }

    // Edits the member list of the team the team table is positioned on (tag 739 the mode,
    // repeated tag 1536 the friend codes).
    int Set_Team_Friends(CDriveTLV* pRequest);

    // Tables used directly by the modules.
    Gable_Setting* m_pSetting = nullptr;
    Gable_Role* m_pRole = nullptr;
    Gable_License* m_pLicense = nullptr;
    Gable_OperatorRole* m_pOperatorRole = nullptr;
    Gable_SystemRole* m_pSystemRole = nullptr;
    Gable_DownLoadSetting* m_pDownLoadSetting = nullptr;
    Gable_Gata* m_pGata = nullptr;
    Gable_Friend* m_pFriend = nullptr;
    Gable_Team* m_pTeam = nullptr;
    Gable_Symbol* m_pSymbol = nullptr;
    Gable_Room* m_pRoom = nullptr;
    Gable_Group* m_pGroup = nullptr;
    Gable_Rember* m_pRember = nullptr;
    Gable_Unit* m_pUnit = nullptr;
    Gable_Payment_AccountInfo* m_pAccountInfo = nullptr;
    Gable_Payment_BankCard* m_pBankCard = nullptr;
    Gable_Target_Time* m_pTargetTime1 = nullptr;
    Gable_Fishing* m_pFishing = nullptr;
    Gable_Roads_FriendRank* m_pRoadsFriendRank = nullptr;
    Gable_Land* m_pLand = nullptr;
    Gable_WorkDevice* m_pWorkDevice[4] = {};
    Gable_Target_Time* m_pTargetTime2 = nullptr;
    Gable_Work_Task* m_pWorkTask = nullptr;
    Gable_Work_Target* m_pWorkTarget = nullptr;
    Gable_Work_TargetGet* m_pWorkTargetGet = nullptr;
    Gable_Tide* m_pTide = nullptr;
    Gable_Wave* m_pWave = nullptr;
    Gable_YuGou_FiveRank* m_pFiveRank = nullptr;
    Gable_OmenRank* m_pOmenRank = nullptr;
    Gable_FiveRank_Up* m_pFiveRankUp = nullptr;
    Gable_Reporter* m_pReporter = nullptr;
    Gable_Beporter* m_pBeporter = nullptr;
    Gable_PoliceData* m_pPoliceData = nullptr;
    Gable_Fish* m_pFish[2] = {};
    Gable_Record* m_pRecord21 = nullptr;
    Gable_Record* m_pRecord26 = nullptr;
    Gable_Balance* m_pBalance = nullptr;
    Gable_Captured* m_pCaptured = nullptr;
    Gable_Salt* m_pSalt = nullptr;
    Gable_Settle_Entity* m_pSettle = nullptr;
    Gable_BitOwner* m_pBitOwner = nullptr;
    Gable_Tank* m_pTank = nullptr;
    Gable_TankFecord* m_pTankFecord = nullptr;
    Gable_FoodFish* m_pFoodFish = nullptr;
    Gable_Record_Honor* m_pHonor[3] = {};
    Gable_Honor_Time* m_pHonorTime[3] = {};
    Gable_Honor_Visitor* m_pHonorVisitor = nullptr;
    Gable_Net* m_pNet = nullptr;
    Gable_Home_Worker* m_pHomeWorker = nullptr;
    Gable_Home_Entity* m_pHomeEntity = nullptr;
    Gable_Home_Player* m_pHomePlayer = nullptr;
    Gable_Home_Branch* m_pHomeBranch = nullptr;
    Gable_Home_Message* m_pHomeMessage = nullptr;
    Gable_Home_Join* m_pHomeJoin = nullptr;
    Gable_Home_Info* m_pHomeInfo = nullptr;
    Gable_Home_ActParentAndSons* m_pHomeLinks = nullptr;
    Gable_Home_GetActCodes* m_pHomeActCodes = nullptr;
    Gable_Work_Branch* m_pWorkBranch = nullptr;
    Gable_Work_Employee* m_pWorkEmployee = nullptr;
    Gable_Work_ScoreRank* m_pWorkScoreRank = nullptr;
    Gable_Work_LuckyFish* m_pWorkLuckyFish = nullptr;
    Gable_Work_BranchSubmit* m_pWorkBranchSubmit = nullptr;
    Gable_Work_PersonSubmit* m_pWorkPersonSubmit = nullptr;
    Gable_Work_Lesson* m_pWorkLesson = nullptr;
    Gable_Work_Gamer* m_pWorkGamer = nullptr;
    Gable_Work_Study* m_pWorkStudy = nullptr;
    Gable_Tower* m_pTower = nullptr;
    Gable_Paper_Title* m_pPaperTitle = nullptr;
    Gable_Land_Topic* m_pLandTopic = nullptr;
    Gable_Phone* m_pPhone = nullptr;
    Gable_ProductList* m_pProductList = nullptr;
    Gable_ProductLogistics* m_pLogistics = nullptr;
    Gable_Entity* m_pEntity = nullptr;
    Gable_EntityScan* m_pEntityScan = nullptr;
    Gable_ChatCast* m_pChatCast = nullptr;
    Gable_Record_Hamlet* m_pHamlet = nullptr;
    Gable_Grid* m_pGrid = nullptr;
    Gable_BaseData* m_pBaseData = nullptr;
    Gable_Feeder* m_pFeeder = nullptr;
    Gable_Gift* m_pGift[2] = {};
    Gable_Hope* m_pHope = nullptr;
    Gable_Collect* m_pCollect = nullptr;
    Gable_Addr* m_pAddr = nullptr;
    Gable_Order* m_pOrder = nullptr;
    Gable_NetRec* m_pNetRec[3] = {};
    Gable_FishFree_Record* m_pFishFree = nullptr;
    Gable_NetBis* m_pNetBis = nullptr;
    Gable_EntityFished* m_pEntityFished = nullptr;
    Gable_Moto* m_pMoto = nullptr;
    Gable_Barrier* m_pBarrier = nullptr;
    Gable_Store* m_pStore = nullptr;
    Gable_Event* m_pEvent = nullptr;
    Gable_Racer* m_pRacer = nullptr;
    Gable_Race* m_pRace = nullptr;
    Gable_Player_Task* m_pPlayerTask = nullptr;
    Gable_Words* m_pWords = nullptr;
    Gable_StudiedWords* m_pStudiedWords = nullptr;
    Gable_GetWordsList* m_pGetWordsList = nullptr;
    Gable_Words_SetData* m_pWordsSetData = nullptr;
    Gable_Pod* m_pPod = nullptr;
    Gable_Game_Tecord* m_pTecord = nullptr;
    Gable_Game_Ftecord* m_pFtecord = nullptr;
    Gable_Game_Atecord* m_pAtecord = nullptr;

private:
    Gable_Gift* Gift(int nSel) {
        return m_pGift[nSel == 1 ? 1 : 0];
    }
    Gable_NetRec* NetRec(int nSel) {
        return nSel >= 1 && nSel <= 3 ? m_pNetRec[nSel - 1] : nullptr;
    }
    Gable_Fish* Fish(int nSel) {
        return nSel == 0 || nSel == 1 ? m_pFish[nSel] : nullptr;
    }
    Gable_Record* Catch(uint32_t nCmd) {
        return nCmd == _Cmd_Weel_GetFecord       ? m_pRecord21
               : nCmd == _Cmd_Weel_GetRoamFecord ? m_pRecord26
                                                 : nullptr;
    }
    template <class T, class... A>
    T* Make(T*& member, A&&... a);
    int Set_Fixed(uint8_t nSlot, const void* p, uint32_t n);
    int Get_Fixed(uint8_t nSlot, void* p, uint32_t n);
    int Set_Any(uint8_t nSlot, const void* p, uint32_t n);
    int Get_Any(uint8_t nSlot, const std::function<void(const uint8_t*, uint32_t)>& cb);

    uint64_t m_nUser;
    std::vector<std::unique_ptr<Drive_Table>> m_aTables;
};

// Entry points for the looper: opens a user's store (null for code 0) and closes it.
GTDUser* GTDUser_Open(void* pLooper, uint64_t nUserCode);
void GTDUser_Close(GTDUser* pUser);
