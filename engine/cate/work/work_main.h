// The work module (module 19): the user's work circles with their branches and employees,
// clock-in and attendance, lucky fish and the summary rankings. Commands answer from the
// user's tables, from the work servers or from both; server answers keep the tables current.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

class GTDUser;
class Gable_WorkDevice;
struct Cecord_Work_Branch;
struct Cecord_Work_Employee;
struct Cecord_Work_Lesson;

// Tags of the module.
enum : uint16_t {
    kTagWork_Player = _Tag_Account,           // 5: a player code
    kTagWork_User = _Tag_User,                // 17: target of a message deletion
    kTagWork_Code = _Tag_Code,                // 48: company, message or organisation code
    kTagWork_Entity = _Tag_Entity,            // 50: company code of clock-ins and joins
    kTagWork_Worker = _Tag_Player,            // 51: a worker or member
    kTagWork_Member = 124,                    // a member in notifications
    kTagWork_Rank = 131,                      // packed rank entries
    kTagWork_Lng = _Tag_Longitude,            // 177
    kTagWork_Lat = _Tag_Latitude,             // 178
    kTagWork_Name = _Tag_NickName,            // 256: a branch's 64-byte name field
    kTagWork_Sender = _Tag_From,              // 290
    kTagWork_Zone = _Tag_Zone,                // 292
    kTagWork_Company = _Tag_EntityCode,       // 368
    kTagWork_Right = _Tag_Rights,             // 640
    kTagWork_Item = _Tag_Data,                // 651: one element of a list
    kTagWork_Time = _Tag_Time,                // 656: a time; the employee stamp
    kTagWork_Text = _Tag_Text,                // 658
    kTagWork_Flag = _Tag_Flag,                // 660
    kTagWork_Employee = 661,                  // an employee code; an employee body in answers
    kTagWork_Type = _Tag_Type,                // 662: a kind, a type or a level
    kTagWork_Branch_Alt = 667,                // a branch number or body (0x130E, 0x1315)
    kTagWork_Count = _Tag_Count,              // 669: page size
    kTagWork_More = _Tag_Pull,                // 674: further pages follow
    kTagWork_Link = _Tag_Link,                // 691
    kTagWork_WorkType = _Tag_Kind,            // 692
    kTagWork_With_Workers = _Tag_P1,          // 696
    kTagWork_Start = _Tag_Offset,             // 700: page start; start of a span
    kTagWork_End = 701,                       // end of a span
    kTagWork_Search = _Tag_Part,              // 704
    kTagWork_Role = _Tag_Role,                // 714
    kTagWork_Desc = _Tag_Detail,              // 718
    kTagWork_Mode = _Tag_Mode,                // 739: operation, kind or information part
    kTagWork_First_Count = _Tag_Total,        // 749
    kTagWork_Mode_Alt = 755,                  // the mode of 0x1315
    kTagWork_Rank_Type = _Tag_Rank,           // 777
    kTagWork_Byte = 809,                      // a byte of the download answer
    kTagWork_Branch = 2577,                   // a branch number; a branch body in answers
    kTagWork_Ui_Flag = 2580,                  // handled by the client alone
    kTagWork_Message = _Tag_SubmitText,       // 32772
    kTagWork_Notice = 32785,                  // notification kind for the client
    kTagWork_MsgCode = _Tag_MsgCode,          // 32786
    kTagWork_Summary = 32779,                 // a summary's message code
    kTagWork_Summary_Extra = 654,             // passed to the summary server unread
    kTagWork_Access = _Tag_Access,            // 35094: a mode byte, an operation, a branch
    kTagWork_Filter = 35097,                  // list filter; deletion kind
    kTagWork_Get_Type = _Tag_Get_Type,        // 35104: the mode
    kTagWork_From_Server = _Tag_From_Server,  // 35105
    kTagWork_Picture_Kind = 35079,
    kTagWork_Phone = 4,
    kTagWork_Identity = 3,
    kTagWork_Address = 278,
    kTagWork_Sex = 268,
    kTagWork_Age = 288,
    kTagWork_Receiver = 792,      // receiving entity of a message; the work name
    kTagWork_Power_Mode = 35080,  // the mode of 0x1309
    kTagWork_Fish = 698,
    kTagWork_Score_A = _Tag_P1,  // 696
    kTagWork_Score_B = _Tag_P2,  // 697
    kTagWork_Score_C = _Tag_P3,  // 737
    kTagWork_Bonus = _Tag_P4,    // 738
    kTagWork_Thumb = 264,
    kTagWork_Picture = 32775,
};

// Statuses of the module beyond the engine's.
enum : uint32_t {
    kStatusWorkNotCompany = 0x10105,  // the code given is not a company
    kStatusWorkWrongKind = 517,       // the code is of a kind the command does not serve
    kStatusWorkNoRight = 547,         // the user has no management right
};

// The fire lists kept on the device, by their table.
enum : uint32_t {
    kFire_Devices = 0,
    kFire_Types = 1,
    kFire_Records = 2,
    kFire_Messages = 3,
};

// Where a reading command answers from.
enum : uint32_t {
    kWork_Local = 1,
    kWork_Server = 2,
    kWork_Both = 3,
    kWork_Fallback = 4,
};

// Bits of the download kind (tag 739 of 0x1304).
enum : uint32_t {
    kDown_Branches = 1u << 0,
    kDown_Employees = 1u << 2,
    kDown_One_Employee = 1u << 3,
    kDown_One_Branch = 1u << 4,
    kDown_Byte = 1u << 5,
    kDown_Values = 1u << 6,
};

// Download-setting kinds the module keeps.
enum : int32_t {
    kMark_Tree = 3,         // time of the last whole-tree download
    kMark_Employees = 4,    // time of the last employee download
    kMark_Stamp = 5,        // the server's employee stamp
    kMark_Last_Chosen = 9,  // the company chosen last
};

// Notifications to the client (tag 32785).
enum : uint32_t {
    kNotice_Joined = 102,
    kNotice_Left = 103,
    kNotice_Dissolved = 104,
};

constexpr uint32_t kWork_Notify_Kind = 57;
constexpr uint32_t kWork_Page = 1000;
constexpr uint32_t kWork_Branch_Body = 128;
constexpr uint32_t kWork_Employee_Body = 96;
constexpr uint32_t kWork_Company_Entry = 16;
constexpr uint32_t kWork_Task_Age = 2592000;  // 30 days
// Work messages are of this class.
constexpr uint8_t kWork_Msg_Class = 18;
// A rank entry: u64 code, u64 score word; a ranking holds ten.
constexpr uint32_t kWork_Rank_Entry = 16;
constexpr uint32_t kWork_Rank_Entries = 10;
// The score of a rank entry; the top three bits are its type.
constexpr uint64_t kWork_Score_Mask = (uint64_t{1} << 61) - 1;
// Element-code types of companies.
constexpr uint32_t kWork_Code_Personal = 0;
constexpr uint32_t kWork_Code_Organisation = 2;

#pragma pack(push, 1)
// One slot of the stored company list.
struct Cecord_Work_Company {
    uint64_t nCode;  // 0 = an empty slot
    uint32_t nFlag;  // bit 0 member, bit 1 role holder
    uint32_t nKeep;
};
#pragma pack(pop)
static_assert(sizeof(Cecord_Work_Company) == kWork_Company_Entry);

enum : uint32_t {
    kCompany_Member = 1u << 0,
    kCompany_Role = 1u << 1,
};

// How a request's answer reaches a builder without a continuation.
enum class Work_Form {
    Status,           // the status alone
    Copy,             // the server's TLV, whatever the status
    Copy_Always,      // the TLV is copied even before a continuation runs
    Copy_On_Success,  // the TLV only with status 0
};

class CWorkDriver : public CEngCate {
public:
    using CEngCate::CEngCate;

protected:
    // Clears the request packet and addresses it.
    void Start_Work(uint32_t ins, uint64_t target, uint32_t param = 0);
    // Sends the request packet (TCP unless `udp`). The answer resets mRsp to the server's
    // status; `form` says what a missing continuation answers.
    uint32_t Send_Work(bool udp, Work_Form form, const CEngRspHandler& step);
    // Copies the command's value of `tag` into the request as an integer of `width` bytes
    // (0 when absent), or as a string with `width` 0.
    void Put_Int(uint16_t tag, uint32_t width);
    void Put_Text(uint16_t tag);
    // Copies the command's value of `tag` as it stands, when there is one.
    void Put_Data(uint16_t tag);
};

class CWorkServer : public CWorkDriver {
public:
    using CWorkDriver::CWorkDriver;
    void On_Ins() override;

    // Branch and employee download.
    uint32_t Ins_Entity_Work_PlayerDownload(const CEngRspHandler& step);
    // Clock-in and attendance.
    uint32_t Ins_Work_Action(const CEngRspHandler& step);
    uint32_t Ins_Work_List(const CEngRspHandler& step);
    uint32_t Ins_Work_GetRank(const CEngRspHandler& step);
    uint32_t Ins_Work_Location(const CEngRspHandler& step);
    uint32_t Ins_Work_Lookup(const CEngRspHandler& step);
    uint32_t Ins_Work_Lucky(const CEngRspHandler& step);
    uint32_t Ins_Work_Late(const CEngRspHandler& step);
    // Summaries and rankings.
    uint32_t Ins_Entity_Work_Merit(const CEngRspHandler& step);
    uint32_t Ins_Work_History(const CEngRspHandler& step);
    uint32_t Ins_Work_Vote_Rank(const CEngRspHandler& step);
    // Membership, authority and circle settings.
    uint32_t Ins_Entity_Work_SendMsg(const CEngRspHandler& step);
    uint32_t Ins_Work_SetFlag(const CEngRspHandler& step);
    uint32_t Ins_Work_DownloadVolunteer(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_PlayerOut(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_SetEata(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_GetEata(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_Accept(const CEngRspHandler& step);
    uint32_t Ins_Entity_Work_FishOp(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_RepaireTest(const CEngRspHandler& step);
    // Tasks.
    uint32_t Ins_Work_Task_List(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_Submit(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_Set(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_Get(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_Ask(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_Accept(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_Up(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_Rob(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_Score(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_Trace(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_Show(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_TaskRewardEx(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_Share(const CEngRspHandler& step);
    // Diary downloads.
    uint32_t Ins_Work_Diary_Today(const CEngRspHandler& step);
    uint32_t Ins_Work_Diary_History(const CEngRspHandler& step);
    // Inspection targets and reports.
    uint32_t Ins_Work_Ins_Target(const CEngRspHandler& step);
    uint32_t Ins_Work_Task_TargetReport(const CEngRspHandler& step);
    // Diary entries, comments, reviews and votes.
    uint32_t Ins_Work_Diary_Submit(const CEngRspHandler& step);
    uint32_t Ins_Work_Diary_Note(const CEngRspHandler& step);
    uint32_t Ins_Work_Diary_Del(const CEngRspHandler& step);
    uint32_t Ins_Work_Diary_Check(const CEngRspHandler& step);
    uint32_t Ins_Work_Diary_Reward(const CEngRspHandler& step);
    uint32_t Ins_Work_Vote_Merit(const CEngRspHandler& step);
    uint32_t Ins_Work_Vote_Vote(const CEngRspHandler& step);
    uint32_t Ins_Work_Vote_Dislike(const CEngRspHandler& step);
    // Fire safety: every fire command's request, by the command's code.
    uint32_t Ins_Work_Fire(const CEngRspHandler& step);
    static bool Is_Fire(uint32_t cmd);
    // Score subjects and study.
    uint32_t Ins_Work_Study_Submit(const CEngRspHandler& step);
    uint32_t Ins_Work_Study_Answer(const CEngRspHandler& step);
    uint32_t Ins_Work_Study_List(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_Lesson(const CEngRspHandler& step);
    uint32_t Ins_Work_Ins_Statistics(const CEngRspHandler& step);

protected:
    // Sends the command's TLV without `drop` to the company of tag 50 (or of `target`), with
    // tag 739 as the parameter word when `param`.
    uint32_t Forward(uint32_t ins, bool udp, std::initializer_list<uint16_t> drop, bool param,
                     Work_Form form, const CEngRspHandler& step, uint16_t target = _Tag_Entity);
    // A command whose company is missing sends nothing and fails.
    uint32_t Refuse_No_Company(const CEngRspHandler& step);
};

class CWorkMain : public CWorkServer {
public:
    using CWorkServer::CWorkServer;
    void On_Cmd() override;

    // Company list and membership.
    void Cmd_Work_DownLoad(const CEngRspHandler& callback);
    void SaveCompanyList(const std::vector<Cecord_Work_Company>& entries);
    void Delete_Company_Local(uint64_t company, int flag);
    // Branch and employee download.
    void Check_Company_Download(uint64_t company);
    uint32_t Work_Download_FromServer(const CEngRspHandler& callback, bool continuation);
    void Cmd_Work_GetlocalEmployee(CDriveTLV* out);
    // Score subjects: downloads the subjects the command names and stores them; `callback`
    // (when set) builds the answer of a success in place of a copy of the server's.
    uint32_t Get_Lesson_Server(const CEngRspHandler& callback);
    // Whether the user may award points in the subject of the company.
    bool Get_Lesson_Power(const Cecord_Work_Lesson* r, uint64_t company);

private:
    // Company list.
    void Cmd_Download_MyCompanies(const CEngRspHandler& callback);
    void Cmd_Work_HavedCompanies();
    bool Get_HaveCompanies_Local();
    void Get_HaveCompanies();
    CEngRspData HaveCompanies_Roles(uint32_t status, CEngRetPacket* ret,
                                    const std::vector<uint64_t>& codes, uint8_t filter);
    void Cmd_Work_CompayiesType();
    bool Get_Work_CompayiesType_Local();
    bool Get_Work_CompayiesType_Server();
    void Cmd_Work_Down_CompanyData();
    void Cmd_Work_DeleteCompanyData();
    void Cmd_Work_Eg_LastEntity();
    void Notify_Company(uint32_t notice, uint64_t company, uint64_t member);
    // Asks the player module for the user's companies; `then` gets the answer.
    bool Ask_Player_Companies(const CEngRspHandler& then);

    // Branch and employee download.
    void Cmd_Entity_Work_PlayerDownload(const CEngRspHandler& callback);
    bool Work_Download_FromLocal(uint32_t kind);
    CEngRspData Download_Answer(uint32_t status, CEngRetPacket* ret, const CEngAskData& kept,
                                const CEngRspData& earlier, const CEngRspHandler& callback,
                                bool continuation);
    void Cmd_Work_GetBranchAndWorker();
    bool GetBranchAndWorker_Local();
    void GetBranchAndWorker_Server();
    void Cmd_Work_Contacts();
    bool GetBranch_Name_Local();
    void GetBranch_Name_Server();
    // Stores a branch body of a server answer and appends it to mRsp under `tag`.
    bool Store_Branch(uint64_t company, const unsigned char* body, uint32_t len, uint16_t tag,
                      const char* what);
    bool Store_Employee(uint64_t company, const unsigned char* body, uint32_t len,
                        const char* what);
    // Runs the local part, then the server part, by the mode; `fallbackOnFail` is the rule
    // of mode 4 (or of the values the family maps to it).
    void By_Mode(uint32_t mode, const std::function<bool()>& local,
                 const std::function<void()>& server);

    // Clock-in, attendance and lucky fish.
    void Cmd_Work_Action();
    void Cmd_Work_List();
    void Cmd_Work_GetRank();
    void Cmd_Work_Location();
    void Cmd_Work_Lookup();
    void Cmd_Work_Lucky();
    void Cmd_Work_Late();
    void Cmd_Work_GetLuckyState();

    // Summaries and rankings.
    void Cmd_Entity_Work_Merit();
    void Cmd_Work_MeritRank();
    void Cmd_Work_GetScoreRankData();
    void Cmd_Work_History();
    void Cmd_Work_Vote_Rank();

    // Membership, authority and circle settings.
    void Cmd_Work_Manage_Power();
    void Get_Manager_Power_Local();
    void Get_Manager_Power_Server();
    void Cmd_Work_Get_Authority();
    bool GetAuthority_Local();
    void GetAuthority_Server();
    void Cmd_Entity_Work_SendMsg();
    void Cmd_Work_Accept();
    void Cmd_Work_SetFlag();
    void Cmd_Work_Set_Wall();
    void Cmd_Work_DownloadVolunteer();
    void Cmd_Work_Ins_PlayerOut();
    void Cmd_Work_Ins_SetEata();
    void Cmd_Work_Ins_GetEata();
    // Marks the stored system messages of a header as handled.
    void Handled(uint8_t type, uint8_t cls, uint64_t entity, uint64_t applicant);

    // Tasks.
    void Cmd_Work_Task_List();
    uint32_t Work_Task_List_Local();
    void Work_Task_List_Server();
    void Cmd_Work_Task_Submit();
    void Cmd_Work_Task_Set();
    void Cmd_Work_Task_Get();
    void Cmd_Work_Timer_ClearData();
    void Cmd_Work_Task_Ask();
    void Cmd_Work_Task_Accept();
    void Cmd_Work_Task_Score();
    void Cmd_Work_Ins_Trace();
    // Forwards a command whose answer is its status, logging `done` on success.
    void Cmd_Work_Task_Plain(uint32_t (CWorkServer::*ins)(const CEngRspHandler&), const char* done);

    // Diary downloads and the local day store.
    void Cmd_Work_Diary_Today();
    void Diary_Today_Request(uint32_t day);
    void Cmd_Work_Diary_History();
    void Diary_History_Request();
    void Cmd_Work_MoreBranchPer();
    // One member's day of the server as an answer block; false when the block is unusable.
    bool Diary_Block(uint64_t company, const uint8_t* day, uint32_t len, bool today,
                     CDriveTLV& out);

    // Inspection targets and reports.
    void Cmd_Work_Ins_Target();
    void Cmd_Work_Task_TargetReport();
    void Cmd_Work_Task_TargetReport_DownLoad();
    uint32_t Work_Task_TargetReport_Local();
    void Work_Task_TargetReport_Server();
    void Cmd_Work_Timer_ClearWrkTgtData();

    // Diary entries, comments, reviews and votes.
    void Cmd_Work_Diary_Submit();
    void Cmd_Work_Diary_Note();
    void Cmd_Work_Diary_Check();
    // Sends a diary action whose success answers the server's TLV and failure its status.
    void Cmd_Work_Diary_Plain(uint32_t (CWorkServer::*ins)(const CEngRspHandler&));
    void Cmd_Work_Dairy_NoteManage();
    // Whether a note with a text of `text` bytes fits its length field; fails the command
    // when not.
    bool Note_Fits(size_t text);

    // Fire safety.
    void Cmd_Work_Fire_Plain();
    void Cmd_Work_Fire_List(uint32_t list);
    // The local part of a list: 1 when it found nothing, else 0.
    uint32_t Fire_Local(uint32_t list);
    void Fire_Server(uint32_t list);
    void Fire_UIMessage_Delete();
    void Fire_Edit(uint32_t list, uint64_t company, uint64_t code,
                   const std::function<void(uint8_t*, uint32_t)>& edit);
    void Cmd_Work_Fire_Device();
    void Cmd_Work_Fire_DeviceRepair();
    Gable_WorkDevice* Fire_Table(uint32_t list);

    // Score subjects and study.
    void Cmd_Work_Ins_Lesson();
    bool Get_Lesson_Local();
    void Cmd_Work_Ins_Statistics();
    void Down_Lesson_Statistics_Server();
    void Cmd_Work_Diary_LessonPower();
    CEngRspData GetWork_OtherGivePower(uint64_t company);
    void Cmd_Work_Study_Submit();
    void Cmd_Work_Study_List();
    uint32_t Work_Study_List_Local();
    void Work_Study_List_Server();
    // The user's position in the company (0 when he is not one of its employees).
    uint32_t Position(uint64_t company);

    // Pushes of the work classes.
    void On_Push(const void* record, uint32_t len) override;

    GTDUser* User();
    // The command's answer once a request is on its way.
    void Pending() { mRsp.m_bPost = 0; }

    // Time of the last score-ranking push that was processed.
    uint32_t m_nRankTime = 0;
};

// A phone or identity number as a log line may show it: its last four characters.
std::string Work_Masked(const std::string& text);

// The element-code type of a company code (bits 34-38).
uint32_t Work_Code_Type(uint64_t code);

// Registers the module under number 19.
void Work_Install();
