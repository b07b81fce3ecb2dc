#include "client/core/TDXLAPIMsg.h"

#include <utility>

#include "client/core/TDXClientEnv.h"
#include "engine/bridge/TDEngineNames.h"

void TDXLAPIMsg::msgRegister(uint8_t flag, TDXResultBlock block, uint64_t code) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_RegisterCB);
    if (code) t->setCode(code);
    if (flag) t->addTagWithInt(_Tag_P1, 1);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

void TDXLAPIMsg::msgRecordCircleRelatedMsg(
    uint8_t zoneType, uint8_t action,
    std::function<void(uint32_t, uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Operate_Rank_Relate_Self);
    t->addTagWithByte(_Tag_Mode, action);
    t->addTagWithByte(_Tag_Zone, zoneType);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed() || !e->tlvResult) {
            block(0, 0, e);
            return;
        }
        TDXTLV a(e->tlvResult->data());
        block(a.seekInt(_Tag_Count), a.seekLargeInt(_Tag_Relate), e);
    });
}

namespace {

struct StatusText {
    int32_t status;
    const char* text;
};
struct CmdTexts {
    std::vector<int32_t> cmds;
    std::vector<StatusText> texts;
};

// The room fish grab has no catalogue row.
constexpr int32_t kCmdRoomFishGrab = 0xA1B;

const std::vector<CmdTexts>& msgTable() {
    static const std::vector<CmdTexts> k{
        {{_Cmd_Msg_Set_Letter, _Cmd_Msg_Resend},
         {{1184, "数据错误"},
          {1185, "被禁止发言"},
          {1186, "对方不是好友"},
          {1187, "消息头错误"},
          {1199, "不是群成员或群已解散"}}},
        {{_Cmd_Msg_Select_Target, _Cmd_Msg_Get_Dummy},
         {{1186, "检测好友失败"}, {1187, "_Tag_Msg_Time 找不到"}}},
        {{_Cmd_Msg_Get_Media}, {{-1, "参数错误 _Tag_Msg_Media没传递"}}},
        {{_Cmd_Weel_SendFish},
         {{517, "客户端没上传克数，且服务器没有找到 >0 的默认克数"},
          {518, "没有指定送鱼给谁"},
          {542, "账户剩鱼数不足"}}},
        {{_Cmd_Weel_KnockFish},
         {{517, "关联编码=0"},
          {522, "已抢光"},
          {557, "已抢光"},
          {564, "已抢光"},
          {523, "数据错误"},
          {527, "已经领取过了"},
          {556, "合法验证失败"}}},
        {{_Cmd_Fish_SignUp},
         {{517, "颁奖鱼消息code错误"},
          {518, "无人可踢除"},
          {519, "link颁奖鱼消息存在问题"},
          {520, "没有要剔除的名单"},
          {522, "Tovan记录不存在"},
          {527, "已经参与过了"},
          {556, "token验证失败"},
          {566, "报名人数已满"},
          {574, "已停止报名"},
          {1697, "自己不能报名参加"},
          {1795, "没有权限"}}},
        {{_Cmd_Msg_Set_Rank_Action},
         {{28, "系统错误"},
          {538, "自己不能抚摸自己的Pombi"},
          {539, "抚摸次数超过最大次数"},
          {542, "鱼数不够"},
          {555, "Pombi弃养 或者养成 或者下架"},
          {1187, "数据不对"}}},
        {{_Cmd_Msg_Barb_Read},
         {{0, "成功"},
          {517, "没有带消息编码"},
          {522, "找不到该消息"},
          {527, "之前已经阅读过"},
          {532, "条件不满足,可能是Token不正确"},
          {564, "已过期，不能领鱼"}}},
        {{_Cmd_Entity_Tide_Fish}, {{542, "已被抢完"}}},
        {{_Cmd_Player_Food_Face},
         {{517, "菜管理号错误"},
          {518, "找不到此菜"},
          {519, "已经分享过此菜，等待领取后再试"},
          {542, "菜鱼不足"}}},
        {{kCmdRoomFishGrab}, {{522, "已抢完"}}},
    };
    return k;
}

const std::vector<CmdTexts>& pokerTable() {
    static const std::vector<CmdTexts> k{
        {{_Cmd_Game_Poker_Start}, {{1794, "游戏还未结束，不能再次开始"}}},
        {{_Cmd_Game_Poker_Join},
         {{527, "已经加入过了"}, {532, "游戏已经结束，不能加入"}, {552, "牌桌已满，不能加入"}}},
        {{_Cmd_Game_Poker_Get, _Cmd_Game_Poker_Exit},
         {{522, "未加入牌局"}, {532, "不是同一个牌局"}}},
        {{_Cmd_Game_Poker_Set},
         {{517, "牌数据和服务器的不一致"},
          {522, "未加入牌局"},
          {527, "已出牌"},
          {532, "该牌局已结束，牌局无效"},
          {560, "不符合出牌规则"},
          {1792, "没有牌数据"}}},
        {{_Cmd_Game_Poker_Final}, {{1794, "时间未到5分钟，不能结束"}}},
        {{_Cmd_Game_Poker_Info}, {{1792, "找不到牌局"}}},
        {{_Cmd_Game_Poker_First}, {{527, "存在旧牌局"}}},
    };
    return k;
}

// The row of the command, or nullptr when the table does not list it.
const CmdTexts* rowOf(const std::vector<CmdTexts>& table, int32_t cmd) {
    for (auto& row : table)
        for (int32_t c : row.cmds)
            if (c == cmd) return &row;
    return nullptr;
}

std::optional<std::string> textOf(const CmdTexts& row, int32_t status) {
    for (auto& t : row.texts)
        if (t.status == status) return std::string(t.text);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> TDXLAPIMsg::parseMoreError(TDXDataError& e) {
    if (auto* row = rowOf(msgTable(), e.errCMD())) return textOf(*row, e.errStatus);
    return parseGamePokerError(e);
}

std::optional<std::string> TDXLAPIMsg::parseGamePokerError(TDXDataError& e) {
    if (auto* row = rowOf(pokerTable(), e.errCMD())) return textOf(*row, e.errStatus);
    return std::nullopt;
}
