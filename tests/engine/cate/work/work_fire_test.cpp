// Fire safety through the peer: the four lists kept per company and answered by data-get
// type, device changes and repairs applied to the kept copy once the server confirms them,
// and the commands that only pass through.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkFireTest : public WorkTest {
protected:
    Answer Fire(uint32_t cmd, int mode, const std::function<void(CDriveTLV&)>& more = nullptr,
                std::vector<Answer>* partial = nullptr, uint64_t user = 0) {
        CDriveTLV t;
        if (mode >= 0) t.AddInt(kTagWork_Get_Type, static_cast<uint32_t>(mode));
        t.AddLargeInt(kTagWork_Entity, company);
        if (more) more(t);
        return Cmd(cmd, user ? user : velto, &t, partial);
    }
    static uint32_t Word(const std::string& block) {
        return block.size() >= 12 ? TD_Get32(block.data() + 8) : 0;
    }
    // The stored devices, read back without the server.
    std::vector<std::string> Stored_Devices() {
        return All(Fire(_Cmd_Work_Fire_DeviceList, kWork_Local), kTagWork_Item);
    }
};

TEST_F(WorkFireTest, DeviceListsAreKeptAndFilteredByTheirManager) {
    Answer none = Fire(_Cmd_Work_Fire_DeviceList, kWork_Local);
    EXPECT_EQ(none.status, 0u);
    EXPECT_TRUE(All(none, kTagWork_Item).empty());
    Answer server = Fire(_Cmd_Work_Fire_DeviceList, kWork_Server);
    ASSERT_EQ(server.status, 0u);
    ASSERT_EQ(All(server, kTagWork_Item).size(), 1u);
    EXPECT_FALSE(CDriveTLV(Only(_Ins_Work_Fire_DeviceList).body).SeekTLV(kTagWork_Get_Type));
    EXPECT_EQ(Fire(_Cmd_Work_Fire_DeviceList, kWork_Fallback).status, 0u);
    EXPECT_EQ(Sent(_Ins_Work_Fire_DeviceList).size(), 1u);
    auto mine = [&](uint64_t manager) {
        return All(Fire(_Cmd_Work_Fire_DeviceList, kWork_Local,
                        [&](CDriveTLV& t) {
                            t.AddInt(kTagWork_Mode, 1);
                            if (manager) t.AddLargeInt(706, manager);
                        }),
                   kTagWork_Item)
            .size();
    };
    EXPECT_EQ(mine(0), 1u);
    EXPECT_EQ(mine(static_cast<uint32_t>(velto)), 1u);
    EXPECT_EQ(mine(static_cast<uint32_t>(marlo)), 0u);
}

TEST_F(WorkFireTest, TypesAndRecordsAnswerByGetTypeAndFilter) {
    ASSERT_EQ(Fire(_Cmd_Work_Fire_DeviceType, kWork_Server).status, 0u);
    Answer with_devices = Fire(_Cmd_Work_Fire_DeviceType, kWork_Fallback,
                               [](CDriveTLV& t) { t.AddInt(kTagWork_Mode, 1); });
    EXPECT_EQ(All(with_devices, kTagWork_Item).size(), 1u);
    EXPECT_EQ(Sent(_Ins_Work_Fire_DeviceType).size(), 1u);
    ASSERT_EQ(Fire(_Cmd_Work_Fire_FiremanList, kWork_Server).status, 0u);
    work->Add_Fire_Item(company, kFire_Records, CPeerWork::Fire_Block(company + 202, 2u << 1, 32));
    // Without a get type the stored drills come first, then the server's list.
    std::vector<Answer> partial;
    Answer last = Fire(
        _Cmd_Work_Fire_FiremanList, -1,
        [](CDriveTLV& t) {
            t.AddInt(kTagWork_Mode, 128);
            t.AddInt(kTagWork_Type, 2);
        },
        &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, uint32_t{kStatusLocal});
    EXPECT_EQ(All(partial[0], kTagWork_Item).size(), 1u);
    EXPECT_EQ(last.status, 0u);
    EXPECT_EQ(All(last, kTagWork_Item).size(), 3u);
    Answer stored = Fire(_Cmd_Work_Fire_FiremanList, kWork_Local);
    EXPECT_EQ(All(stored, kTagWork_Item).size(), 3u);
}

TEST_F(WorkFireTest, MessagesRememberTheLastDownloadAndAreDeletedLocally) {
    ASSERT_EQ(Fire(_Cmd_Work_Fire_UIMessageList, kWork_Both).status, 0u);
    EXPECT_EQ(CDriveTLV(Sent(_Ins_Work_Fire_UIMessageList).back().body).SeekInt(kTagWork_Time), 0u);
    ASSERT_EQ(Fire(_Cmd_Work_Fire_UIMessageList, kWork_Both).status, 0u);
    EXPECT_EQ(CDriveTLV(Sent(_Ins_Work_Fire_UIMessageList).back().body).SeekInt(kTagWork_Time),
              5001u);
    ASSERT_EQ(Fire(_Cmd_Work_Fire_UIMessageList, kWork_Both,
                   [](CDriveTLV& t) { t.AddInt(kTagWork_Time, 77); })
                  .status,
              0u);
    EXPECT_EQ(CDriveTLV(Sent(_Ins_Work_Fire_UIMessageList).back().body).SeekInt(kTagWork_Time),
              77u);
    work->Add_Fire_Item(company, kFire_Messages, CPeerWork::Fire_Block(company + 301, 0, 48));
    ASSERT_EQ(Fire(_Cmd_Work_Fire_UIMessageList, kWork_Server).status, 0u);
    size_t asked = Sent(_Ins_Work_Fire_UIMessageList).size();
    // Without a get type one message is deleted here only; without a code, all of them.
    Answer del = Fire(_Cmd_Work_Fire_UIMessageList, -1,
                      [&](CDriveTLV& t) { t.AddLargeInt(kTagWork_Code, company + 300); });
    EXPECT_EQ(del.status, 0u);
    EXPECT_EQ(All(Fire(_Cmd_Work_Fire_UIMessageList, kWork_Local), kTagWork_Item).size(), 1u);
    EXPECT_EQ(Fire(_Cmd_Work_Fire_UIMessageList, -1).status, 0u);
    EXPECT_TRUE(All(Fire(_Cmd_Work_Fire_UIMessageList, kWork_Local), kTagWork_Item).empty());
    EXPECT_EQ(Sent(_Ins_Work_Fire_UIMessageList).size(), asked);
    EXPECT_EQ(work->Fire_Items(company, kFire_Messages).size(), 2u);
}

TEST_F(WorkFireTest, DeviceChangesReachTheKeptCopyOnlyWhenConfirmed) {
    ASSERT_EQ(Fire(_Cmd_Work_Fire_DeviceList, kWork_Server).status, 0u);
    std::string before = Stored_Devices().at(0);
    uint64_t device = company + 100;
    Answer edit = Fire(_Cmd_Work_Fire_Device, -1, [&](CDriveTLV& t) {
        t.AddInt(kTagWork_Mode, 4);
        t.AddLargeInt(kTagWork_Code, device);
        t.AddInt(kTagWork_Lng, 122500000);
    });
    ASSERT_EQ(edit.status, 0u);
    EXPECT_EQ(edit.Tlv().SeekLargeInt(kTagWork_Code), device);
    std::string after = Stored_Devices().at(0);
    EXPECT_EQ(TD_Get32(after.data() + 52), 122500000u);
    EXPECT_EQ(Word(after), Word(before));
    EXPECT_EQ(after.substr(56), before.substr(56));
    // A deletion the server refuses deletes nothing here.
    Answer refused = Fire(_Cmd_Work_Fire_Device, -1, [&](CDriveTLV& t) {
        t.AddInt(kTagWork_Mode, 3);
        t.AddLargeInt(kTagWork_Code, device + 1);
    });
    EXPECT_EQ(refused.status, uint32_t{CPeerWork::kNo_Company});
    EXPECT_EQ(Stored_Devices().size(), 1u);
    ASSERT_EQ(Fire(_Cmd_Work_Fire_Device, -1,
                   [&](CDriveTLV& t) {
                       t.AddInt(kTagWork_Mode, 3);
                       t.AddLargeInt(kTagWork_Code, device);
                   })
                  .status,
              0u);
    EXPECT_TRUE(Stored_Devices().empty());
}

TEST_F(WorkFireTest, ARepairMarksTheDeviceAndItsMessage) {
    ASSERT_EQ(Fire(_Cmd_Work_Fire_DeviceList, kWork_Server).status, 0u);
    ASSERT_EQ(Fire(_Cmd_Work_Fire_UIMessageList, kWork_Server).status, 0u);
    Answer a = Fire(_Cmd_Work_Fire_DeviceRepair, -1, [&](CDriveTLV& t) {
        t.AddInt(kTagWork_Mode, 0);
        t.AddLargeInt(kTagWork_Code, company + 100);
        t.AddLargeInt(55, company + 300);
    });
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekLargeInt(kTagWork_Code), company + 100);
    EXPECT_EQ((Word(Stored_Devices().at(0)) >> 13) & 7, 1u);
    std::string message = All(Fire(_Cmd_Work_Fire_UIMessageList, kWork_Local), kTagWork_Item).at(0);
    EXPECT_EQ((Word(message) >> 3) & 3, 2u);
    // A device that is not kept changes nothing and still answers the server's list.
    Answer other = Fire(_Cmd_Work_Fire_DeviceRepair, -1, [&](CDriveTLV& t) {
        t.AddInt(kTagWork_Mode, 0);
        t.AddLargeInt(kTagWork_Code, 99);
    });
    EXPECT_EQ(other.status, 0u);
    EXPECT_EQ(Stored_Devices().size(), 1u);
}

TEST_F(WorkFireTest, PassingCommandsAnswerTheServerAndDetailIsDirectOnly) {
    Answer license =
        Fire(_Cmd_Work_Fire_License, -1, [](CDriveTLV& t) { t.AddInt(kTagWork_Mode, 128); });
    EXPECT_EQ(license.status, 0u);
    EXPECT_EQ(license.Tlv().SeekInt(kTagWork_Mode), 128u);
    EXPECT_EQ(Only(_Ins_Work_Fire_License).nParam, 128u);
    Answer stranger = Fire(_Cmd_Work_Fire_Member, -1, nullptr, nullptr, User(9));
    EXPECT_EQ(stranger.status, uint32_t{CPeerWork::kNot_Member});
    EXPECT_TRUE(stranger.body.empty());
    EXPECT_EQ(Fire(_Cmd_Work_Fire_Detail, -1).status, uint32_t{kStatusNotSupport});
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Entity, company);
    t.AddInt(kTagWork_Get_Type, kWork_Local);
    EXPECT_EQ(Cmd(_Cmd_Work_Fire_Detail | kServerBit, velto, &t).status, 0u);
    EXPECT_EQ(Only(_Ins_Work_Fire_Detail).nCode, company);
    // Straight to the server: the list is not kept and the get type goes along.
    Answer direct = Cmd(_Cmd_Work_Fire_DeviceList | kServerBit, velto, &t);
    EXPECT_EQ(All(direct, kTagWork_Item).size(), 1u);
    EXPECT_TRUE(CDriveTLV(Only(_Ins_Work_Fire_DeviceList).body).SeekTLV(kTagWork_Get_Type));
    EXPECT_TRUE(Stored_Devices().empty());
}

}  // namespace
