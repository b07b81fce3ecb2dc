// The wallet through the peer: the entry and its stored record, passwords, gestures, cards,
// money moving between two wallets, trades, the real-name check with its images, and what
// never reaches the client or the log.
#include <gtest/gtest.h>

#include "share/drive/drive_crypto.h"
#include "share/drive/drive_log.h"
#include "tests/engine/cate/weel/weel_fixture.h"

namespace {

class WeelWalletTest : public WeelTest {};

std::string Md5(const std::string& s) {
    unsigned char d[16];
    CTDCrypto c;
    c.MD5(s.data(), static_cast<unsigned>(s.size()), d);
    return std::string(reinterpret_cast<const char*>(d), 16);
}

TEST_F(WeelWalletTest, DispatchRefusesCodesWithoutHandlerOrRequest) {
    for (uint32_t code :
         {0x1009u, 0x1012u, 0x1015u, 0x1041u, 0x1044u, 0x1011u | kServerBit, 0x101Au | kServerBit})
        EXPECT_EQ(Cmd(code, velto).status, kStatusNotSupport) << std::hex << code;
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(WeelWalletTest, EntryAsksOncePerLoginThenAnswersFromTheRecord) {
    // No source: answered at once, nothing asked.
    Answer a = Cmd(_Cmd_Weel_Payment_Entry, velto);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty());
    a = Entry(velto, kSource_Local);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty()) << "no record yet";
    EXPECT_EQ(Sent(_Ins_Payment_Entry).size(), 0u);

    a = Entry(velto, kSource_Fallback);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagPay_Balance), 100000u);
    PeerRequest r = Only(_Ins_Payment_Entry);
    EXPECT_TRUE(r.bTcp);
    EXPECT_EQ(r.body.GetLen(), 0u);

    // The fresh record answers the second entry; its local form carries two 0x294, 4 bytes first.
    a = Entry(velto, kSource_Fallback);
    EXPECT_EQ(Sent(_Ins_Payment_Entry).size(), 1u);
    CDriveTLV t = a.Tlv();
    EXPECT_EQ(t.SeekInt(kTagPay_Balance), 100000u);
    EXPECT_EQ(t.CountTag(kTagWeel_Fresh), 2u);
    uint32_t n = 0;
    t.SeekData(kTagWeel_Fresh, &n);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(t.SeekInt(kTagWeel_Fresh), 1u);
    EXPECT_EQ(t.SeekChar(kTagPay_Opened), 1u);
    EXPECT_EQ(t.SeekChar(kTagPay_Has_Password), 1u);

    // Both: the record first as an intermediate answer, then the server's.
    std::vector<Answer> partial;
    CDriveTLV both = Source(kSource_Both);
    a = Cmd(_Cmd_Weel_Payment_Entry, velto, &both, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(Sent(_Ins_Payment_Entry).size(), 2u);
}

TEST_F(WeelWalletTest, RefusedOrUnreachableEntriesStoreNothing) {
    ASSERT_EQ(Entry(velto, kSource_Server).status, 0u);
    CDriveTLV err;
    err.AddShort(kTagPay_Error, 8);
    err.AddString(kTagPay_Error_Text, "钱包冻结");
    err.AddChar(kTagPay_Opened, 1);
    err.AddInt(kTagPay_Balance, 1);
    Reply(_Ins_Payment_Entry, 0, err);
    Answer a = Entry(velto, kSource_Server);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagPay_Error), 8u);
    EXPECT_STREQ(a.Tlv().SeekString(kTagPay_Error_Text), "钱包冻结");
    Cecord_Payment_AccountInfo rec;
    ASSERT_TRUE(Record(velto, rec));
    EXPECT_EQ(rec.n16, 100000u);

    Reply(_Ins_Payment_Entry, kPay_Unreachable, err);
    a = Entry(velto, kSource_Server);
    EXPECT_EQ(a.status, kPay_Unreachable);
    EXPECT_TRUE(a.body.empty());
    ASSERT_TRUE(Record(velto, rec));
    EXPECT_EQ(rec.n16, 100000u);

    // A closed wallet clears the wallet half of the record but keeps the failure count.
    CDriveTLV closed;
    closed.AddChar(kTagPay_Opened, 0);
    closed.AddInt(kTagPay_Balance, 777);
    Reply(_Ins_Payment_Entry, 0, closed);
    ASSERT_EQ(Entry(velto, kSource_Server).status, 0u);
    ASSERT_TRUE(Record(velto, rec));
    EXPECT_EQ(rec.n16, 0u);
    EXPECT_EQ(rec.nFlag & ((1u << 1) | (1u << 2) | (1u << 8)), 0u);
    EXPECT_EQ(rec.nFlag & ((1u << 0) | (1u << 13)), (1u << 0) | (1u << 13));
    EXPECT_STREQ(rec.s300, "");
}

TEST_F(WeelWalletTest, PasswordsLeaveOnlyAsDigestsAndAreCheckedByTheServer) {
    CDriveTLV ok;
    ok.AddString(kTagPay_Password, kVeltoPassword);
    Answer a = Cmd(_Cmd_Weel_Payment_ValidatePasswd, velto, &ok);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagPay_Error), 0u);
    PeerRequest r = Only(_Ins_Payment_ValidatePasswd);
    EXPECT_TRUE(r.bTcp);
    EXPECT_EQ(Value(r.body, kTagPay_Password), Md5(kVeltoPassword));

    CDriveTLV bad;
    bad.AddString(kTagPay_Password, "000000");
    a = Cmd(_Cmd_Weel_Payment_ValidatePasswd, velto, &bad);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagPay_Error), 1u);

    // Setting again without the current password is refused; with it, the password changes.
    CDriveTLV again;
    again.AddString(kTagPay_New_Password, "111111");
    EXPECT_EQ(Cmd(_Cmd_Weel_Payment_SetPasswd, velto, &again).status, kPay_Password_Set);
    EXPECT_EQ(Tags(Sent(_Ins_Payment_SetPasswd)[0].body),
              std::vector<uint16_t>{kTagPay_New_Password});
    again.AddString(kTagPay_Password, kVeltoPassword);
    EXPECT_EQ(Cmd(_Cmd_Weel_Payment_SetPasswd, velto, &again).status, 0u);
    CDriveTLV fresh;
    fresh.AddString(kTagPay_Password, "111111");
    EXPECT_EQ(Cmd(_Cmd_Weel_Payment_ValidatePasswd, velto, &fresh).Tlv().SeekInt(kTagPay_Error),
              0u);

    // Recovery by SMS: the code's texts go as empty strings when missing.
    CDriveTLV sms;
    sms.AddString(kTagPay_Sms_Business, "99");
    a = Cmd(_Cmd_Weel_Payment_VerifySms, velto, &sms);
    EXPECT_STREQ(a.Tlv().SeekString(kTagPay_Sms_Serial), "SMS0001");
    EXPECT_EQ(Tags(Only(_Ins_Payment_VerifySms).body), std::vector<uint16_t>{kTagPay_Sms_Business});
    CDriveTLV forgot;
    forgot.AddString(kTagPay_New_Password, "222222");
    forgot.AddString(kTagPay_Sms_Serial, "SMS0001");
    EXPECT_EQ(Cmd(_Cmd_Weel_Payment_ForgotPasswd, velto, &forgot).Tlv().SeekInt(kTagPay_Error), 2u);
    EXPECT_EQ(Value(Only(_Ins_Payment_ForgotPasswd).body, kTagPay_Sms_Code), std::string(1, '\0'));
    forgot.AddString(kTagPay_Sms_Code, CPeerWeel::kSmsCode);
    EXPECT_EQ(Cmd(_Cmd_Weel_Payment_ForgotPasswd, velto, &forgot).Tlv().SeekInt(kTagPay_Error), 0u);
}

TEST_F(WeelWalletTest, GestureDigestStaysOnTheDeviceAndChangesProveTheOldGesture) {
    auto gesture = [&](uint32_t op, const char* old, const char* fresh) {
        CDriveTLV t;
        t.AddInt(kTagWeel_Kind, op);
        if (old) t.AddString(kTagPay_Password, old);
        if (fresh) t.AddString(kTagPay_New_Password, fresh);
        return Cmd(_Cmd_Weel_Payment_GesturePasswd, velto, &t);
    };
    Answer a = gesture(kGesture_None, "1234", nullptr);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(Sent(_Ins_Payment_SetGesturePasswd).empty());

    ASSERT_EQ(gesture(kGesture_Set, "1235", nullptr).status, 0u);
    Cecord_Payment_AccountInfo rec;
    ASSERT_TRUE(Record(velto, rec));
    EXPECT_TRUE(rec.nFlag & (1u << 8));
    EXPECT_EQ(std::strlen(rec.s829), 32u);
    // Neither the local form nor the server's entry hands the digest on.
    EXPECT_FALSE(Entry(velto, kSource_Local).Tlv().SeekTLV(kTagPay_Password));
    a = Entry(velto, kSource_Server);
    EXPECT_EQ(a.Tlv().SeekChar(kTagPay_Gesture_On), 1u);
    EXPECT_FALSE(a.Tlv().SeekTLV(kTagPay_Password));

    // Wrong gestures count up, with a lock time from the fifth.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(gesture(kGesture_Validate, "9", nullptr).status, 82u);
    ASSERT_TRUE(Record(velto, rec));
    EXPECT_EQ((rec.nFlag >> 9) & 7, 4u);
    EXPECT_EQ(rec.n20, 0u);
    EXPECT_EQ(gesture(kGesture_Validate, "9", nullptr).status, 83u);
    ASSERT_TRUE(Record(velto, rec));
    EXPECT_EQ((rec.nFlag >> 9) & 7, 5u);
    EXPECT_EQ(rec.n20, 600u);

    // A change without the old gesture is refused and keeps the stored one.
    EXPECT_EQ(gesture(kGesture_Change, "8888", "4321").status, 82u);
    ASSERT_EQ(gesture(kGesture_Change, "1235", "4321").status, 0u);
    PeerRequest change = Sent(_Ins_Payment_SetGesturePasswd).back();
    EXPECT_EQ(change.nParam, uint32_t{kGesture_Change});
    EXPECT_EQ(Value(change.body, kTagPay_Password), Md5("1235"));
    EXPECT_EQ(Value(change.body, kTagPay_New_Password), Md5("4321"));
    EXPECT_EQ(gesture(kGesture_Validate, "4321", nullptr).status, 0u);

    EXPECT_EQ(gesture(kGesture_Off, "1235", nullptr).status, 82u);
    ASSERT_TRUE(Record(velto, rec));
    EXPECT_TRUE(rec.nFlag & (1u << 8)) << "a refused switch-off keeps the gesture";
    ASSERT_EQ(gesture(kGesture_Off, "4321", nullptr).status, 0u);
    ASSERT_TRUE(Record(velto, rec));
    EXPECT_FALSE(rec.nFlag & (1u << 8));
    EXPECT_STREQ(rec.s829, "");
}

TEST_F(WeelWalletTest, CardsBindUnbindAndTheServerListIsTheWholeSet) {
    CDriveTLV card;
    card.AddString(kTagPay_Card_Number, "6222020000000099123456789012345678901");
    card.AddString(kTagPay_Bank_Name, "工商银行");
    card.AddString(kTagPay_Holder, "持卡人");
    card.AddString(kTagPay_Security_Code, "321");
    CDriveTLV sign;
    sign.AddString(kTagPay_Password, kVeltoPassword);
    sign.AddString(kTagPay_Sms_Serial, "SMS0001");
    sign.AddString(kTagPay_Sms_Code, CPeerWeel::kSmsCode);
    sign.AddTLV(kTagPay_Bank_Card, card.GetBuf(), card.GetLen());
    ASSERT_EQ(Cmd(_Cmd_Weel_Payment_SignBankAcc, velto, &sign).Tlv().SeekInt(kTagPay_Error), 0u);
    EXPECT_EQ(weel->Cards(velto), 2u);
    auto local = Elements(Cmd(_Cmd_Weel_Payment_QuerySignBankAcct, velto,
                              [] {
                                  static CDriveTLV t = Source(kSource_Local);
                                  return &t;
                              }()),
                          kTagPay_Bank_Card);
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(std::string(local[0].SeekString(kTagPay_Card_Number)).size(), 32u);
    EXPECT_STREQ(local[0].SeekString(kTagPay_Security_Code), "");

    // Fallback with a stored card answers locally; the server list adds the seeded card.
    CDriveTLV fallback = Source(kSource_Fallback);
    EXPECT_EQ(
        Elements(Cmd(_Cmd_Weel_Payment_QuerySignBankAcct, velto, &fallback), kTagPay_Bank_Card)
            .size(),
        1u);
    EXPECT_TRUE(Sent(_Ins_Payment_QuerySignBankAcct).empty());
    CDriveTLV server = Source(kSource_Server);
    ASSERT_EQ(Cmd(_Cmd_Weel_Payment_QuerySignBankAcct, velto, &server).status, 0u);
    CDriveTLV one = Source(kSource_Local);
    EXPECT_EQ(
        Elements(Cmd(_Cmd_Weel_Payment_QuerySignBankAcct, velto, &one), kTagPay_Bank_Card).size(),
        2u);

    // Unbinding refused by the server keeps the card; accepted, the card goes.
    CDriveTLV unsign;
    unsign.AddString(kTagPay_Password, "000000");
    CDriveTLV seeded;
    seeded.AddString(kTagPay_Card_Number, kVeltoCard);
    unsign.AddTLV(kTagPay_Bank_Card, seeded.GetBuf(), seeded.GetLen());
    EXPECT_EQ(Cmd(_Cmd_Weel_Payment_UnSignBankAcc, velto, &unsign).Tlv().SeekInt(kTagPay_Error),
              1u);
    EXPECT_EQ(
        Elements(Cmd(_Cmd_Weel_Payment_QuerySignBankAcct, velto, &one), kTagPay_Bank_Card).size(),
        2u);
    // The server forgets the bound card by itself: its complete list replaces the stored set.
    CDriveTLV listed;
    CDriveTLV only;
    only.AddString(kTagPay_Card_Number, kVeltoCard);
    listed.AddTLV(kTagPay_Bank_Card, only.GetBuf(), only.GetLen());
    Reply(_Ins_Payment_QuerySignBankAcct, 0, listed);
    ASSERT_EQ(Cmd(_Cmd_Weel_Payment_QuerySignBankAcct, velto, &server).status, 0u);
    auto left = Elements(Cmd(_Cmd_Weel_Payment_QuerySignBankAcct, velto, &one), kTagPay_Bank_Card);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_STREQ(left[0].SeekString(kTagPay_Card_Number), kVeltoCard);
}

TEST_F(WeelWalletTest, TransfersMoveMoneyBothWaysAndKeepEachStoredBalance) {
    ASSERT_EQ(Entry(velto, kSource_Server).status, 0u);
    ASSERT_EQ(Entry(marlo, kSource_Server).status, 0u);

    Answer a = Transfer(velto, marlo, 3000, kVeltoPassword);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagPay_Balance), 97000u);
    PeerRequest r = Only(_Ins_Payment_AccountTransfer);
    EXPECT_FALSE(r.body.SeekTLV(kTagPay_Bank_Name));
    EXPECT_EQ(Value(r.body, kTagPay_Card_Number), std::string(1, '\0'));
    EXPECT_EQ(Entry(velto, kSource_Local).Tlv().SeekInt(kTagPay_Balance), 97000u);
    EXPECT_EQ(weel->Balance(marlo), 8000u);

    ASSERT_EQ(Transfer(marlo, velto, 1000, kMarloPassword).status, 0u);
    EXPECT_EQ(Entry(marlo, kSource_Local).Tlv().SeekInt(kTagPay_Balance), 7000u);
    EXPECT_EQ(weel->Balance(velto), 98000u);
    EXPECT_EQ(Entry(velto, kSource_Server).Tlv().SeekInt(kTagPay_Balance), 98000u);

    // Refused movements keep the stored balance.
    a = Transfer(marlo, velto, 1000000, kMarloPassword);
    EXPECT_EQ(a.Tlv().SeekInt(kTagPay_Error), 3u);
    EXPECT_EQ(Entry(marlo, kSource_Local).Tlv().SeekInt(kTagPay_Balance), 7000u);

    CDriveTLV list;
    list.AddString(kTagPay_Trade_From, "1970-01-01 00:00:00");
    list.AddString(kTagPay_Trade_To, "2026-12-17 12:00:00");
    list.AddInt(kTagPay_Page_Size, 15);
    auto trades = Elements(Cmd(_Cmd_Weel_Payment_QueryTradeList, velto, &list), kTagPay_List_Item);
    ASSERT_EQ(trades.size(), 2u);
    CDriveTLV detail;
    detail.AddString(kTagPay_Trade_No, trades[1].SeekString(kTagPay_Trade_No));
    auto d = Elements(Cmd(_Cmd_Weel_Payment_QueryTradeDetail, velto, &detail), kTagPay_List_Item);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].SeekLargeInt(kTagWeel_Fish), marlo);
    EXPECT_EQ(d[0].SeekInt(kTagPay_Amount), 3000u);
}

TEST_F(WeelWalletTest, MoneyAnswersChangeTheBalanceOnlyWhenTheyNameOne) {
    ASSERT_EQ(Entry(velto, kSource_Server).status, 0u);
    CDriveTLV top;
    top.AddString(kTagPay_Password, kVeltoPassword);
    top.AddString(kTagPay_Card_Number, kVeltoCard);
    top.AddInt(kTagPay_Amount, 2345);
    ASSERT_EQ(Cmd(_Cmd_Weel_Payment_AccountRecharge, velto, &top).status, 0u);
    EXPECT_EQ(Entry(velto, kSource_Local).Tlv().SeekInt(kTagPay_Balance), 102345u);

    struct Case {
        uint32_t status;
        CDriveTLV body;
    };
    CDriveTLV noBalance;
    noBalance.AddString(kTagPay_Trade_State, "处理中");
    CDriveTLV refused;
    refused.AddShort(kTagPay_Error, 5);
    refused.AddInt(kTagPay_Balance, 1);
    CDriveTLV offline;
    offline.AddInt(kTagPay_Balance, 2);
    for (auto& c : {Case{0, noBalance}, Case{0, refused}, Case{kPay_Unreachable, offline},
                    Case{521, offline}}) {
        Reply(_Ins_Payment_AccountRecharge, static_cast<uint16_t>(c.status), c.body);
        Answer a = Cmd(_Cmd_Weel_Payment_AccountRecharge, velto, &top);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(Entry(velto, kSource_Local).Tlv().SeekInt(kTagPay_Balance), 102345u);
    }
}

TEST_F(WeelWalletTest, RealNameAndImagesAreKeptAndServedFromTheDevice) {
    CDriveTLV n;
    n.AddString(kTagPay_Legal_Name, "张三");
    n.AddString(kTagPay_Cert_Type, "01");
    n.AddString(kTagPay_Cert_Number, "110101199001011234");
    CDriveTLV check;
    check.AddTLV(kTagPay_Real_Name, n.GetBuf(), n.GetLen());
    ASSERT_EQ(Cmd(_Cmd_Weel_Payment_RealName, velto, &check).status, 0u);
    CDriveTLV form = Entry(velto, kSource_Local).Tlv();
    EXPECT_EQ(form.SeekChar(kTagPay_Opened), 0u);
    uint32_t len = 0;
    const unsigned char* v = form.SeekData(kTagPay_Real_Name, &len);
    ASSERT_TRUE(v);
    CDriveTLV stored(v, static_cast<int>(len));
    EXPECT_STREQ(stored.SeekString(kTagPay_Legal_Name), "张三");
    EXPECT_STREQ(stored.SeekString(kTagPay_Cert_Number), "110101199001011234");

    auto upload = [&](const char* type, const std::string& bytes) {
        CDriveTLV t;
        t.AddString(kTagPay_Upload_Param, "1");
        t.AddString(kTagPay_File_Type, type);
        t.AddTLV(kTagPay_File, bytes.data(), static_cast<uint32_t>(bytes.size()));
        return Cmd(_Cmd_Weel_Payment_Upload, velto, &t).status;
    };
    ASSERT_EQ(upload("iczmFile", std::string(3000, 'a')), 0u);
    ASSERT_EQ(upload("icfmFile", std::string(5000, 'b')), 0u);
    ASSERT_EQ(upload("icfmFile", std::string(100, 'c')), 0u);
    ASSERT_EQ(upload("other", "x"), 0u);
    CDriveTLV fallback = Source(kSource_Fallback);
    Cmd(_Cmd_Weel_Payment_GetFile, velto, &fallback);
    EXPECT_EQ(Sent(_Ins_Payment_GetFile).size(), 1u) << "two of three images ask the server";
    ASSERT_EQ(upload("hczmFile", std::string(40, 'd')), 0u);
    auto images = Elements(Cmd(_Cmd_Weel_Payment_GetFile, velto, &fallback), kTagWeel_Item);
    EXPECT_EQ(Sent(_Ins_Payment_GetFile).size(), 1u);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_STREQ(images[0].SeekString(kTagPay_File_Type), "iczmFile");
    EXPECT_EQ(Value(images[1], kTagPay_File), std::string(100, 'c'));
    EXPECT_EQ(Value(images[2], kTagPay_File), std::string(40, 'd'));
}

TEST_F(WeelWalletTest, SecretsNeverReachTheLog) {
    uint32_t was = g_nLogSwitch;
    g_nLogSwitch = 1;
    CDrive_Log::Set_Console(true);
    testing::internal::CaptureStdout();
    CDriveTLV card;
    card.AddString(kTagPay_Card_Number, "6222029999999999");
    card.AddString(kTagPay_Holder, "李四");
    CDriveTLV sign;
    sign.AddString(kTagPay_Password, kVeltoPassword);
    sign.AddString(kTagPay_Sms_Code, CPeerWeel::kSmsCode);
    sign.AddTLV(kTagPay_Bank_Card, card.GetBuf(), card.GetLen());
    Cmd(_Cmd_Weel_Payment_SignBankAcc, velto, &sign);
    CDriveTLV n;
    n.AddString(kTagPay_Legal_Name, "王五");
    n.AddString(kTagPay_Cert_Number, "110101198001011111");
    CDriveTLV check;
    check.AddTLV(kTagPay_Real_Name, n.GetBuf(), n.GetLen());
    Cmd(_Cmd_Weel_Payment_RealName, velto, &check);
    Entry(velto, kSource_Server);
    Transfer(velto, marlo, 10, kVeltoPassword);
    std::string out = testing::internal::GetCapturedStdout();
    g_nLogSwitch = was;
    CDrive_Log::Set_Console(false);
    EXPECT_NE(out.find("鱼篓数据指令"), std::string::npos) << "the log was on";
    for (const char* secret : {kVeltoPassword, "6222029999999999", "李四", "王五",
                               "110101198001011111", CPeerWeel::kSmsCode})
        EXPECT_EQ(out.find(secret), std::string::npos) << secret;
}

}  // namespace
