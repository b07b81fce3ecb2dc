// The public-data module (module 0): data no feature owns. Settings of the shared and the
// user's store, the address cache, the server time, surnames, briefs of elements, reference
// tables (products, geography, knowledge), the common fish list, friend rankings, the
// community-grid search and the daily clean-up of old local data. Other modules call some
// handlers directly with answer steps of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_public.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

class GTDPublic;

// Tags of the module that the shared tag list has no name for.
enum Public_Tag : uint16_t {
    kPublic_Tag_Knowledge = 688,  // one knowledge entry of a download without a store
    kPublic_Tag_Footprint = 1287,
    kPublic_Tag_Footprint_Kind = 268,
    kPublic_Tag_Spell = 35095,
    kPublic_Tag_Error = 32777,  // texts of an error report, passed on
    kPublic_Tag_Error2 = 32779,
    kPublic_Tag_Grid_Kind = 779,
    kPublic_Tag_Grid_Size = 825,
    kPublic_Tag_Grid_Scale = 832,
    kPublic_Tag_Skip = 259,  // u8 1: the knowledge table was downloaded for this command
};

// Commands and a request that the shared lists have no name for.
constexpr uint32_t kPublic_Cmd_Down_Common = 0x01;
constexpr uint32_t kPublic_Cmd_Zip_Source = 0x0B;
constexpr uint32_t kPublic_Ins_Zip_Source = 0x00010015;

// Statuses of the module beyond the shared ones.
constexpr uint32_t kPublic_Knowledge_Missing = 1696;
constexpr uint32_t kPublic_No_Setting = 0xFFFFFFFFu;

// The readers of server data, free of the module so they can be fed any bytes. Each copy is
// bounded by the element's own length; what the record has room for beyond it stays zero.

// The brief elements (tag 651) of a download answer into records, each typed by its own
// code: entity briefs go to `out` as tag 50, player briefs as 10, the others as 651. Stored
// when `pub` is given. Returns the number read.
uint32_t Public_Read_Briefs(CDriveTLV& answer, GTDPublic* pub, CDriveTLV& out, uint32_t now);
// The surname entries (tag 651: u32 index, then the name) of an answer; stored when `pub`
// is given. Returns the number read.
uint32_t Public_Read_Surnames(CDriveTLV& answer, GTDPublic* pub);
// One setting element (35079 key, 739 kind, 35080 value) into a record; false when its key
// is below 1.
bool Public_Read_Setting(const unsigned char* element, uint32_t len, Cecord_Setting* rec);

class CPublicDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

// The server requests: each fills the request packet from the command data and sends it with
// an answer step wrapped around `step`. They return the request's serial, 0 when it failed
// at once (the step has then run with 0x10066) or was not sent.
class CPublicServer : public CPublicDriver {
public:
    using CPublicDriver::CPublicDriver;
    // The direct request path: the command's request with nothing done locally.
    void On_Ins() override;

    uint32_t Ins_Public_Down_Common(const CEngRspHandler& step);
    uint32_t Ins_Public_Down_Geography(const CEngRspHandler& step);
    uint32_t Ins_Public_Down_Navi(const CEngRspHandler& step);
    uint32_t Ins_Public_Down_Surname_Name(const CEngRspHandler& step);
    uint32_t Ins_Public_Down_Surname_Index(const CEngRspHandler& step);
    uint32_t Ins_Public_Down_Surname_Addname(const CEngRspHandler& step);
    uint32_t Ins_Public_Brief_Download(const CEngRspHandler& step);
    uint32_t Ins_Brief_Ins_SearchEntity(const CEngRspHandler& step);
    uint32_t Ins_Rank_GetData(const CEngRspHandler& step);
    uint32_t Ins_Rank_SetTest(const CEngRspHandler& step);
    uint32_t Ins_Rank_Test_SetFriend(const CEngRspHandler& step);
    uint32_t Ins_Public_Down_Knowledge(const CEngRspHandler& step);
    uint32_t Ins_Public_ClientErrorLog(const CEngRspHandler& step);
    uint32_t Ins_Public_Get_SystemTime(const CEngRspHandler& step);
    uint32_t Ins_Topic_Grid_Search(const CEngRspHandler& step);
    // Grid data by id (739 = 0) or by a fuzzy match (1); any other 739 is refused with
    // 0x10068 and nothing is sent.
    uint32_t Ins_Topic_Grid_Data(const CEngRspHandler& step);
    uint32_t Ins_Down_Ins_CommonFishs(const CEngRspHandler& step);
    uint32_t Ins_Down_Get_ZipSource(const CEngRspHandler& step);
    uint32_t Ins_Operator_Ins_Test(const CEngRspHandler& step);
};

class CPublicMain : public CPublicServer {
public:
    using CPublicServer::CPublicServer;
    void On_Cmd() override;

    // Settings, the address cache, the error report (public_main.cpp).
    void Cmd_Public_Setting();
    void Cmd_Public_Setting_Reset();
    void Cmd_Public_Get_LocalGps_Address();
    void Cmd_Public_Set_LocalGps_Address();
    void Cmd_Down_ClientErrorLog();
    void Cmd_Timer_ClearData();

    // Surnames and briefs (public_names.cpp). The handlers with a callback are also called by
    // other modules; the callback's answer is what the looper posts for the serial of this
    // module's command data.
    void Cmd_Public_Down_Surname_Name(const CEngRspHandler& callback);
    void Cmd_Public_Down_Surname_Index();
    void Cmd_Public_Down_Surname_Addname();
    void Cmd_Public_Brief_Download(const CEngRspHandler& callback) {
        Cmd_Public_Brief_Name(callback);
    }
    // The brief lookup by the get mode of tag 35104.
    void Cmd_Public_Brief_Name(const CEngRspHandler& callback);
    // Stored briefs of the command's codes into `answer`; the codes without one go to
    // `missing` as tag 48. Returns the number found.
    uint32_t Get_Brief_Local(CDriveTLV& answer, CDriveTLV* missing);
    uint32_t Brief_Download_From_Server(const CEngRspHandler& callback);
    // Every complete stored brief of the kinds in `mask` (1 general, 2 entity, 4 player).
    int Get_Brief_Name_FromCell(CDriveTLV* out, unsigned mask);
    void Cmd_Public_Brief_List();
    void Cmd_Public_Brief_Delete();
    void Cmd_Public_Brief_SearchEntity();

    // Reference tables and the common fish list (public_refs.cpp).
    void Cmd_Public_Down_Common();
    void Cmd_Public_Down_Geography();
    void Cmd_Public_Down_Navi();
    void Cmd_Public_Down_Knowledge();
    void Cmd_Public_Down_CommonFishs(const CEngRspHandler& callback);

    // Rankings and the grid search (public_rank.cpp).
    void Cmd_Rank_GetData();
    void Cmd_Rank_SetTest();
    void Cmd_Public_Grid_Search();
    bool Cmd_Public_Grid_List_Local();
    uint32_t Cmd_Public_Grid_List_Server();

private:
    // The knowledge lookup of the command into the answer data; true when any matched.
    bool Knowledge_Local();
};

// Registers the module under number 0.
void Public_Install();
