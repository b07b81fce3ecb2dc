// The player module (module 3): a player's profile record, roles and licences, personal
// switches, vests, rankings and the personal lists. Commands come in on the command path
// (CPlayerMain::On_Cmd) or, with bit 30, on the direct path (CPlayerServer::On_Ins), which
// sends one request and answers with its own answer.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/player/player_record.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_seam.h"

class CWeelMain;

class CPlayerDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

// The server requests. Each fills the request packet from mAsk and sends it. A setting
// request's answer holds the status only; a reading request's answer also holds the server's
// TLV when it is sent without a step. With a step, the step's result is what is answered.
// Each returns the request's serial, 0 when it failed at once (the step has then run).
class CPlayerServer : public CPlayerDriver, public CEngPlayerAsk {
public:
    using CPlayerDriver::CPlayerDriver;
    void On_Ins() override;

    uint32_t Ins_Player_Get_Omen(const CEngRspHandler& step);
    uint32_t Ins_Player_Set_OmenFood(const CEngRspHandler& step);
    uint32_t Ins_Player_Get_OmenRank(const CEngRspHandler& step);
    uint32_t Ins_Player_Get_OmenUp(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_SetInfo(const CEngRspHandler& step);
    uint32_t Ins_Fish_Ins_GetInfo(const CEngRspHandler& step);
    uint32_t Ins_Collect_Get_List(const CEngRspHandler& step);
    uint32_t Ins_Collect_Set_Square(const CEngRspHandler& step);
    uint32_t Ins_Operator_Ins_OperatorRole(const CEngRspHandler& step) override;
    uint32_t Ins_Operator_Ins_GetLicense(const CEngRspHandler& step);
    uint32_t Ins_Operator_Ins_List(const CEngRspHandler& step);
    uint32_t Ins_Operator_Ins_Public(const CEngRspHandler& step);
    uint32_t Ins_Operator_Ins_SetInfo(const CEngRspHandler& step);
    uint32_t Ins_Operator_Ins_SetLicense(const CEngRspHandler& step);
    uint32_t Ins_Operator_Ins_SetIssuer(const CEngRspHandler& step);
    uint32_t Ins_Operator_Ins_Vest(const CEngRspHandler& step);
    uint32_t Ins_Player_Set_Phonebook_AllowByPhone(const CEngRspHandler& step);
    uint32_t Ins_Player_Set_Phonebook_Enable(const CEngRspHandler& step);
    uint32_t Ins_Player_Set_Safe(const CEngRspHandler& step);
    uint32_t Ins_Player_Set_Step(const CEngRspHandler& step);
    uint32_t Ins_Player_Get_InfoA(const CEngRspHandler& step) override;
    uint32_t Ins_Player_Get_General(const CEngRspHandler& step);
    // The brush and the honours: the command's TLV goes out as the body, less the first
    // element of `drop` (0: nothing dropped) whose value becomes the target (tag 48) or the
    // parameter (tag 739).
    uint32_t Ins_Relay(uint32_t ins, uint16_t drop, bool allowUdp, const CEngRspHandler& step);
    uint32_t Ins_Annual_Ins_Gas(const CEngRspHandler& step);
    // A food-game request of command `cmd` (its instruction, target, parameter and body by
    // the command); the answer's TLV on success unless the step says otherwise.
    uint32_t Ins_Collect_Food(uint32_t cmd, const CEngRspHandler& step);
    uint32_t Ins_Annual_Ins_Public(const CEngRspHandler& step);

protected:
    // Sends the filled request packet with the answer shape of a reading or setting request.
    uint32_t Send_Read(bool allowUdp, const CEngRspHandler& step);
    uint32_t Send_Set(bool allowUdp, const CEngRspHandler& step);
    // Clears the request packet and sets its header (a target of 0 becomes the user).
    void Start_Ask(uint32_t ins, uint64_t target, uint32_t param);
};

class CPlayerMain : public CPlayerServer, public CEngPlayerNames {
public:
    using CPlayerServer::CPlayerServer;
    void On_Cmd() override;
    void On_Push(const void* record, uint32_t len) override;

    // Stores what a pushed ranking or role message carries; refused unless the engine itself
    // posted it.
    void Cmd_Player_MsgDoLocal();

    // Player information and profile settings.
    void Cmd_Get_PlayerInfo();
    void Player_Get_PlayerInfo(const CEngRspHandler& callback);
    bool Get_PlayerInfo_Local(CDriveTLV& ask, uint32_t part);
    void Cmd_Player_Set_PlayerInfo();
    void Cmd_Set_PlayerInfo();
    void Wrap_Photo_Data();
    // Puts the picture header in front of each picture of a command (the room module's
    // picture settings take it too).
    static void Wrap_Photo(CEngAskData& ask);
    void Cmd_Player_Get_PlayerSafe();

    // Operator roles and licences.
    void Cmd_Operator_Ins_OperatorRole(const CEngRspHandler& callback);
    void Cmd_Player_Get_License(const CEngRspHandler& callback);
    void Cmd_Operator_Ins_Public(const CEngRspHandler& callback);
    void Cmd_Operator_Ins_SetInfo();
    bool Get_MyBusinessList_Local();
    void Get_MyBusinessList_Server();
    bool Get_Licenselist_local();
    void Cmd_Player_Get_MyBusinessList();
    void Cmd_Player_Licenselist();
    void Cmd_Player_Eg_GetSystemRoles();

    // Personal switches, vests and the seal query.
    void Cmd_Player_Set_Step();
    void Cmd_Player_Get_Step();
    void Get_Step_Local(const CDriveTLV& ask);
    void Cmd_Player_Get_Step_Server();
    void Cmd_Player_Set_Vest();
    void Cmd_Player_Vest_Info_Remind();
    void Cmd_Player_Get_nSeal();

    // Display names, pictures on the device and cached names.
    void Cmd_Player_Get_Pame();
    void Get_Player_Pame(uint64_t player, uint64_t context, uint32_t show,
                         const CEngRspHandler& callback) override;
    uint32_t Ins_Collect_Get_List(const CEngRspHandler& step) override {
        return CPlayerServer::Ins_Collect_Get_List(step);
    }
    void Get_Player_NickName(uint64_t player, uint64_t context, const CEngRspHandler& callback);
    void Get_Player_NoteName(uint64_t player, uint64_t context, const CEngRspHandler& callback);
    void Get_Friend_NoteName_List(CDriveTLV& out);
    void Get_Cache_Names();
    bool Get_Photo_Local(CDriveTLV& ask);
    // The player's picture through the photo module: downloaded, or set (with name and sign).
    void Get_Photo_Server();
    void Set_Photo_Server();
    void Add_Photo_Parameters(CDriveTLV& ask);
    void Get_PlayerCode_Phone(const CEngRspHandler& callback);
    // The work-circle task list (command 0x336), from the device and the server.
    void Cmd_Player_Collect_Task();
    bool Cmd_Player_List_Local();
    void Cmd_Player_List_Server();

    // The brush, the fish cars and the annual honours: requests relayed to the server.
    void Cmd_Wave_Relay(uint32_t ins, uint16_t drop);
    void Cmd_Wave_Trip_Water();
    void Cmd_Player_Get_Moto();
    void Cmd_Player_Annual_Gas();
    void Cmd_Player_Annual_Famous();
    void Cmd_Player_Get_HamletList();

    // The cupboard food game.
    void Cmd_Player_Food(uint32_t cmd);
    void Cmd_Player_Food_Cookie();
    bool Cmd_Food_Cookie_Get_Local();
    void Cmd_Food_Cookie_Server();
    void Cmd_Player_Food_Face();
    void Cmd_Player_Food_Rob();
    CWeelMain* Weel();
    // Tag 33815 when the command has none: the basket module's next message code.
    void Add_Food_Msg_Code();

    // The personal lists.
    void Cmd_Player_Get_PlayerSystemRole();
    void Cmd_Collect_Get_List(uint32_t page);

    // Fate pictures and rankings.
    void Cmd_Player_Get_Omen();
    void Cmd_Player_Set_OmenFood();
    void Cmd_Player_Get_OmenRank();
    bool Get_OmenRank_Local();
    void Get_OmenRank_Server();
    void Cmd_Player_Get_OmenUp();
    void Cmd_Player_Get_FiveRank();
    void Cmd_Player_Get_FiveRank_Up();

    // The most pages one personal-list download fetches.
    static constexpr uint32_t kMaxListPages = 64;

private:
    // Where a display name is answered: `inside` stays true while the command runs.
    struct Name_Turn {
        std::shared_ptr<bool> inside;
        uint32_t serial = 0;
    };
    CEngRspData Answer_Name(const Name_Turn& turn, const CEngRspData& answer);
    // Show types 2 and 3 through the room module; 3 falls back to the note name and nickname.
    void Room_Pame(uint64_t player, uint64_t room, uint32_t show, uint32_t mode,
                   const Name_Turn& turn);
    // A friend's note name through the friend module; an empty one gives the nickname when
    // asked.
    void Friend_Pame(uint64_t player, uint64_t context, uint32_t mode, const Name_Turn& turn,
                     bool nickIfEmpty);
    // After a server read was started: answers the device's data now as an intermediate
    // answer. A read that failed at once has answered already and is left alone.
    void Answer_Local_First(const CEngRspData& local);
    void MsgDoLocal_FiveRank();
    void MsgDoLocal_Up();
    void MsgDoLocal_Role();
    // Roles of a download stored with `now` as their time; hand-overs collected when asked.
    uint32_t Store_Roles(const CDriveTLV& answer, uint32_t now, bool handOver, CDriveTLV* echo);
    uint64_t User_Code();

    uint32_t m_nTempTime = 0;
    uint32_t m_nTemp_Y_Time = 0;
};

// Registers the module under number 3.
void Player_Install();
