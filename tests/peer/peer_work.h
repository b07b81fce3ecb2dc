// The work side of the loopback peer: companies with a branch tree and their employees, the
// clock-ins, lateness marks and daily summaries written in them. Only members may read or
// write a company's data; a company's members see it in their player information.
//
//   CPeerWork work(peer, players, kServer);
//   uint64_t company = work.Seed({velto, marlo});  // a company with three branches
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/peer/peer_player.h"
#include "tests/peer/test_peer.h"

class CPeerWork {
public:
    struct Employee {
        uint64_t code = 0;
        uint16_t branch = 0;
        uint32_t role = 0;
        std::string name;
    };
    struct Branch {
        uint64_t number = 0;
        uint16_t parent = 0;
        uint64_t room = 0;
        std::string name;
        uint32_t modes = 0;  // bits 16-17 the diary mode, bits 20-21 the notice mode
    };
    struct Profile {
        std::string name, work, phone, identity, address;
        uint8_t sex = 0, age = 0;
    };
    struct Task {
        uint64_t code = 0, sponsor = 0;
        uint32_t end = 0, final = 0;
        std::string title;
        std::vector<uint64_t> members;
        std::map<uint64_t, uint32_t> points;
        bool done = false;
    };
    struct Target {
        uint64_t code = 0;
        int32_t lng = 0, lat = 0;
        uint32_t type = 0, time = 0;
        std::vector<uint64_t> claimed_by;
    };
    struct Summary {
        uint64_t code = 0, author = 0;
        uint32_t time = 0, likes = 0, award = 0;
        std::string text;
    };
    struct Lesson {
        uint64_t code = 0;
        uint32_t flags = 0;  // bit 1 named checkers, bits 2-9 level, bit 18 withheld
        uint64_t checkers[2] = {};
        std::string name;
    };
    struct Stat {
        uint64_t employee = 0, lesson = 0;
        uint32_t time = 0, total = 0, year = 0, month = 0, today = 0;
    };
    struct Study {
        uint64_t player = 0, linker = 0;
        uint32_t status = 0;  // 1 studied, 3 studied but not passed, 4 studying
        uint32_t time = 0;
    };
    // Statuses of the work servers.
    static constexpr uint16_t kNo_Company = 404;
    static constexpr uint16_t kNot_Member = 403;

    CPeerWork(CTestPeer& peer, CPeerPlayer& players, uint32_t server);
    CPeerWork(const CPeerWork&) = delete;
    CPeerWork& operator=(const CPeerWork&) = delete;

    // A company (branches 总部 > 捕捞部, 销售部) whose first member owns it (an owner's role in
    // his player information) and works in 捕捞部, the others in 销售部. Returns its code.
    uint64_t Seed(const std::vector<uint64_t>& members);
    uint64_t Company_Code(uint32_t n) const;
    void Add_Employee(uint64_t company, const Employee& e);
    void Add_Branch(uint64_t company, const Branch& b);
    // The employee stamp the downloads answer with.
    void Set_Stamp(uint64_t company, uint32_t stamp);
    std::vector<Summary> Summaries(uint64_t company);
    size_t Clock_Ins(uint64_t company);
    bool Phone_Hidden(uint64_t company, uint64_t member);
    // A task (mission) of the company published by `sponsor`; returns its message code.
    uint64_t Seed_Task(uint64_t company, uint64_t sponsor, const std::string& title, uint32_t end,
                       const std::vector<uint64_t>& members = {});
    uint32_t Points(uint64_t company, uint64_t task, uint64_t member);
    bool Task_Done(uint64_t company, uint64_t task);
    // An inspection target of the company; returns its code.
    uint64_t Seed_Target(uint64_t company, int32_t lng, int32_t lat, uint32_t type);
    void Remove_Target(uint64_t company, uint64_t code);
    // A member's diary day (32-byte header, then notes) in a department of the company.
    void Add_Diary_Day(uint64_t company, uint32_t branch, const std::string& day);
    // A day block: header of `member` at `time` and one entry (serial 1) with `text`, counted
    // for the score subject `lesson`.
    static std::string Diary_Day(uint64_t member, uint32_t time, const std::string& text,
                                 uint32_t lesson = 0);
    static std::vector<uint8_t> Task_Element(const Task& t);
    // Score subjects: the seeded company has 出勤 (32) and 捕捞 (300, level 2) of its own.
    void Add_Lesson(uint64_t company, const Lesson& l);
    void Add_Stat(uint64_t company, const Stat& s);
    void Add_Study(uint64_t company, const Study& s);
    size_t Study_Submits(uint64_t company);
    // Diary actions the company received: the instruction and the body, in order.
    std::vector<std::pair<uint32_t, CDriveTLV>> Diary_Acts(uint64_t company);
    // Fire safety: the seeded company has one device (灭火器, managed by its owner), two
    // device types (the first with a device), a drill and a fire-fighting record, and a message.
    // Blocks are kept as the fire servers send them.
    std::vector<std::string> Fire_Items(uint64_t company, uint32_t list);
    void Add_Fire_Item(uint64_t company, uint32_t list, const std::string& block);
    static std::string Fire_Block(uint64_t code, uint32_t word, uint32_t size);
    void Set_Branch_Modes(uint64_t company, uint64_t number, uint32_t modes);
    static std::vector<uint8_t> Lesson_Block(const Lesson& l);
    bool Works_In(uint64_t company, uint64_t member);
    static std::vector<uint8_t> Branch_Body(const Branch& b);
    static std::vector<uint8_t> Employee_Body(const Employee& e);

private:
    struct Clock {
        uint64_t member = 0;
        uint32_t time = 0;
        uint8_t type = 0;
        int32_t lng = 0, lat = 0;
    };
    struct Company {
        std::vector<Branch> branches;
        std::vector<Employee> employees;
        std::vector<Clock> clocks;
        std::vector<Summary> summaries;
        std::map<uint64_t, std::vector<uint32_t>> late;
        std::map<uint64_t, Profile> profiles;
        std::map<uint64_t, bool> hidden;
        std::vector<Task> tasks;
        std::vector<Target> targets;
        struct Day {
            uint32_t branch = 0, arrived = 0;
            std::string block;
        };
        std::vector<Day> diaries;
        std::vector<Lesson> lessons;
        std::vector<Stat> stats;
        std::vector<Study> studies;
        size_t study_submits = 0;
        std::vector<std::pair<uint32_t, CDriveTLV>> acts;
        std::vector<std::string> fire[4];
        uint32_t fire_stamp = 0;
        uint32_t stamp = 1;
    };

    // The company a request addresses when its sender works there; else a refusal status.
    Company* Member_Of(const PeerRequest& r, uint16_t* status);
    PeerReply Download(const PeerRequest& r);
    PeerReply Action(const PeerRequest& r);
    PeerReply List(const PeerRequest& r);
    PeerReply Lookup(const PeerRequest& r);
    PeerReply Late(const PeerRequest& r);
    PeerReply Plain(const PeerRequest& r);
    PeerReply Merit(const PeerRequest& r);
    PeerReply History(const PeerRequest& r);
    PeerReply Vote_Rank(const PeerRequest& r);
    PeerReply Rank(const PeerRequest& r);
    PeerReply Set_Flag(const PeerRequest& r);
    PeerReply Set_Profile(const PeerRequest& r);
    PeerReply Get_Profile(const PeerRequest& r);
    PeerReply Player_Out(const PeerRequest& r);
    PeerReply Task_List(const PeerRequest& r);
    PeerReply Task_Ask(const PeerRequest& r);
    PeerReply Task_Score(const PeerRequest& r);
    PeerReply Task_Set(const PeerRequest& r);
    PeerReply Target_Op(const PeerRequest& r);
    PeerReply Target_Report(const PeerRequest& r);
    PeerReply Diary_Today(const PeerRequest& r);
    PeerReply Diary_History(const PeerRequest& r);
    PeerReply Lessons(const PeerRequest& r);
    PeerReply Statistics(const PeerRequest& r);
    PeerReply Study_List(const PeerRequest& r);
    PeerReply Study_Submit(const PeerRequest& r);
    PeerReply Diary_Act(const PeerRequest& r);
    PeerReply Fire_Device(const PeerRequest& r);
    PeerReply Fire_List(const PeerRequest& r);
    PeerReply Fire_Repair(const PeerRequest& r);
    PeerReply Fire_Plain(const PeerRequest& r);

    CPeerPlayer& m_players;
    uint32_t m_nServer;
    uint32_t m_nNext = 1;
    uint64_t m_nNextSummary = 1;
    uint64_t m_nNextTask = 0x7000;
    std::mutex m_lock;
    std::map<uint64_t, Company> m_companies;
};
