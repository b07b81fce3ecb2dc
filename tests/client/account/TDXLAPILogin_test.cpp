#include "client/account/TDXLAPILogin.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "client/account/TDXAccountTool.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXEnginePort.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/approot.h"
#include "platform/dispatch/dispatch.h"

namespace {

struct Answer {
    int32_t status;
    TDXBytes tlv;
    double delay;
};

// Answers each command once, after a delay on the manual clock.
class Engine : public TDXEnginePort {
public:
    std::map<int32_t, Answer> answers;
    std::vector<std::pair<int32_t, TDXBytes>> posted;
    void EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t, uint64_t, uint32_t,
                   TDXQueue queue, TDXEngineAnswer answer) override {
        posted.push_back({cmd, TDXBytes(tlv, tlv + (tlv ? length : 0))});
        Answer a{0x10067, {}, 0};
        if (auto it = answers.find(cmd); it != answers.end()) a = it->second;
        pf::mainQueue()->after(pf::fromSeconds(a.delay), [cmd, queue, answer, a] {
            queue([cmd, answer, a] {
                answer(cmd, 0, 0, a.status, a.tlv.data(), int32_t(a.tlv.size()));
            });
        });
    }
    std::optional<std::string> EngineGetUUID() override { return "uuid-1"; }
    TDXTLV sent(int32_t cmd) const {
        for (auto& p : posted)
            if (p.first == cmd) return TDXTLV(p.second);
        return TDXTLV();
    }
};

class LoginTest : public ::testing::Test {
protected:
    pf::ManualClock clock;
    std::shared_ptr<Engine> engine = std::make_shared<Engine>();
    std::string root;
    void SetUp() override {
        root = (std::filesystem::temp_directory_path() / ("tdx_login_" + std::to_string(getpid())))
                   .string();
        std::filesystem::create_directories(root);
        pf::setAppRoot(root);
        TDXClientEnv::reset();
        TDXClientEnv::setPathException(root + "/Exception");
        TDXBundle::reset();
        TDXEngine::setPort(engine);
        TDXClientEnv::setOffline(false);
    }
    void TearDown() override {
        TDXEngine::useBridge();
        TDXClientEnv::reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void answer(int32_t cmd, int32_t status, TDXTLV t = {}, double delay = 0) {
        engine->answers[cmd] = {status, t.data(), delay};
    }
    void advance(double s) { clock.advance(pf::fromSeconds(s)); }
};

TDXTLV tlv(std::initializer_list<std::pair<uint16_t, uint64_t>> u64s) {
    TDXTLV t;
    for (auto [tag, v] : u64s) t.addTagWithLargeInt(tag, v);
    return t;
}

TEST_F(LoginTest, StartupCheckWithAndWithoutAnAccount) {
    struct Case {
        TDXTLV answer;
        bool hasAccount;
        bool flag;
    };
    TDXTLV withFlag = tlv({{48, 9}});
    withFlag.addTagWithByte(_Tag_P1, 1);
    TDXTLV full = tlv({{48, 9}, {52, 11}, {52, 12}, {791, 5}, {815, 6}});
    full.addTagWithByte(_Tag_P2, 0);
    full.addTagWithByte(_Tag_Flag, 1);
    full.addTagWithByte(_Tag_Addr, 2);
    const Case cases[] = {{tlv({{48, 0}}), false, true},
                          {TDXTLV(), false, true},
                          {withFlag, true, true},
                          {full, true, false}};
    for (const auto& c : cases) {
        answer(_Cmd_Acct_Account_Entry, 0, c.answer);
        std::shared_ptr<TDXDataAccount> got;
        bool flag = false, called = false;
        TDXLAPILogin::loginentry([&](const auto& a, bool f) { got = a, flag = f, called = true; },
                                 nullptr);
        advance(0.1);
        ASSERT_TRUE(called);
        EXPECT_EQ(got != nullptr, c.hasAccount);
        EXPECT_EQ(flag, c.flag);
    }
    std::shared_ptr<TDXDataAccount> a;
    TDXLAPILogin::loginentry([&](const auto& acc, bool) { a = acc; }, nullptr);
    advance(0.1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->accountCode(), 9u);
    EXPECT_EQ(a->hostAccountCode, 9u);
    EXPECT_EQ(a->mArrVestAccountCode, (std::vector<uint64_t>{11, 12}));
    EXPECT_EQ(a->familyCode, 5u);
    EXPECT_EQ(a->issuerCode, 6u);
    EXPECT_FALSE(a->isInitialized);
    EXPECT_TRUE(a->isVisitor);
    EXPECT_EQ(a->accountMode, 2);

    answer(_Cmd_Acct_Account_Entry, 0x10066);
    std::string text;
    TDXLAPILogin::loginentry(nullptr, [&](const std::string& t) { text = t; });
    advance(0.1);
    EXPECT_EQ(text, "通讯失败,请检查您的网络~");
}

TEST_F(LoginTest, RefusedLoginsReportKindsNoEarlierThanOneAndAHalfSeconds) {
    using R = TDXLoginRefusal;
    struct Case {
        int32_t status;
        TDXTLV answer;
        R kind;
        uint64_t code;
        const char* text;
    };
    TDXTLV wrong;
    wrong.addTagWithInt(_Tag_Status_Value, 4);
    const Case cases[] = {
        {kStatusWrongPassword, wrong, R::WrongPassword, 0,
         "您已连续4次输入错误密码，若再输错2次，今日账号将被锁定！"},
        {kStatusAbnormal, tlv({{_Tag_Code, 33}}), R::Abnormal, 33, "账号异常"},
        {kStatusLocked, {}, R::Locked, 0, "用户被锁"},
        {kStatusLoginRefused, {}, R::Refused, 0, "帐号异常，登录失败！"},
        {kStatusTryLater, {}, R::TryLater, 0, "登录失败，请稍候再试！"},
        {80, {}, R::Other, 0, "无此账号"},
        {kStatusBadPhone, {}, R::Other, 0, "无效手机号码"},
    };
    for (const auto& c : cases) {
        answer(_Cmd_Acct_Login, c.status, c.answer, 0.2);
        std::optional<R> kind;
        uint64_t code = 99;
        std::string text;
        TDXLAPILogin::loginWithAccount(
            "alice", "secret", std::nullopt, std::string(), nullptr,
            [&](R k, uint64_t cd, const std::string& t) { kind = k, code = cd, text = t; });
        advance(1.4);
        EXPECT_FALSE(kind) << c.status << ": reported too early";
        advance(0.11);
        EXPECT_EQ(kind, c.kind) << c.status;
        EXPECT_EQ(code, c.code) << c.status;
        EXPECT_EQ(text, c.text) << c.status;
    }
    // A refusal after more than 1.5 s is reported at once.
    answer(_Cmd_Acct_Login, kStatusLocked, {}, 2.0);
    std::optional<R> kind;
    TDXLAPILogin::loginWithAccount("alice", "secret", std::nullopt, std::nullopt, nullptr,
                                   [&](R k, uint64_t, const std::string&) { kind = k; });
    advance(2.0);
    EXPECT_EQ(kind, R::Locked);
}

TEST_F(LoginTest, LoginRequestCarriesOptionalTagsOnlyWhenGivenAndSuccessBuildsTheAccount) {
    TDXTLV ok = tlv({{48, 5}});
    ok.addTagWithByte(_Tag_P1, 1);
    ok.addTagWithByte(_Tag_P2, 1);
    answer(_Cmd_Acct_Login, 0, ok);
    std::shared_ptr<TDXDataAccount> acc;
    TDXLAPILogin::loginWithAccount(
        "+8613800138000", "pw", std::string(), std::string(), [&](const auto& a) { acc = a; },
        nullptr);
    advance(0.1);
    TDXTLV sent = engine->sent(_Cmd_Acct_Login);
    EXPECT_EQ(sent.seekString(_Tag_Account), "+8613800138000");
    EXPECT_EQ(sent.seekString(_Tag_Device), "uuid-1");
    EXPECT_FALSE(sent.seekTag(_Tag_Host));
    EXPECT_FALSE(sent.seekTag(_Tag_VerifyCode));
    ASSERT_TRUE(acc);
    EXPECT_TRUE(acc->isFirstTime);
    EXPECT_EQ(acc->strAccount, "+8613800138000");

    engine->posted.clear();
    answer(_Cmd_Acct_Login, 0, tlv({{48, 0}}));
    std::optional<TDXLoginRefusal> kind;
    bool succeeded = false;
    TDXLAPILogin::loginWithAccount(
        "bob*", "pw", std::string("1234"), std::string("10.0.0.1"),
        [&](const auto&) { succeeded = true; },
        [&](TDXLoginRefusal k, uint64_t, const std::string&) { kind = k; });
    advance(0.1);
    EXPECT_EQ(engine->sent(_Cmd_Acct_Login).seekString(_Tag_Host), "10.0.0.1");
    EXPECT_EQ(engine->sent(_Cmd_Acct_Login).seekString(_Tag_VerifyCode), "1234");
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(kind, TDXLoginRefusal::Other)
        << "a success without an account code is a failure, at once";
}

TEST_F(LoginTest, LogoutMarksOfflineAndTreatsAnEndedSessionAsSuccess) {
    for (int32_t status : {0, 81, 85, 0x10066}) {
        TDXClientEnv::setOffline(false);
        answer(_Cmd_Acct_Logout, status);
        bool ok = false, failed = false;
        TDXLAPILogin::logout([&] { ok = true; }, [&](const std::string&) { failed = true; });
        EXPECT_TRUE(TDXClientEnv::isOffline());
        advance(0.1);
        EXPECT_EQ(ok, status != 0x10066) << status;
        EXPECT_EQ(failed, status == 0x10066) << status;
        EXPECT_TRUE(TDXClientEnv::isOffline()) << "stays offline";
    }
}

TEST_F(LoginTest, SavedLoginsNewestFirstWithoutNamelessEntries) {
    TDXTLV list;
    auto entry = [&](const std::string& name, uint64_t code, uint32_t stamp) {
        TDXTLV e;
        e.addTagWithString(_Tag_Name, name);
        e.addTagWithLargeInt(_Tag_Code, code);
        e.addTagWithInt(_Tag_Time, stamp);
        list.addTagWithData(_Tag_Account, &e.data());
    };
    entry("100200", 1, 100);
    entry("carol", 2, 300);
    entry("", 4, 400);
    entry("dave", 3, 200);
    answer(_Cmd_Acct_Account_List, 0, list);
    std::vector<std::shared_ptr<TDXDataAccount>> got;
    TDXLAPILogin::accountGetLoginLists([&](const auto& l) { got = l; }, nullptr);
    advance(0.1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]->strAccount, "carol");
    EXPECT_EQ(got[1]->strAccount, "dave");
    EXPECT_EQ(got[2]->strAccount, "100200");
    EXPECT_EQ(got[2]->playerCode, 100200u);
    EXPECT_EQ(got[0]->accountCode(), 2u);
}

TEST_F(LoginTest, GuestCheckBoundIdentifierAndDeleteWithoutName) {
    answer(_Cmd_Acct_Tourism_Verify, 1025);
    bool bound = false;
    uint64_t code = 7;
    TDXLAPILogin::loginTourismVerifyUUID(
        std::string("id"), [&](bool b, uint64_t c) { bound = b, code = c; }, nullptr);
    advance(0.1);
    EXPECT_TRUE(bound);
    EXPECT_EQ(code, 0u);

    answer(_Cmd_Acct_Account_Delete, 0);
    bool deleted = false;
    TDXLAPILogin::accountDeleteWith(
        std::nullopt, [&] { deleted = true; }, nullptr);
    advance(0.1);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(engine->sent(_Cmd_Acct_Account_Delete).seekTag(_Tag_Account));
}

TEST_F(LoginTest, QrLoginSuccessWaitsForTheMinimumFailureDoesNot) {
    answer(_Cmd_Operator_Ins_Scan, 0, {}, 0.5);
    bool got = false;
    TDXLAPILogin::loginWithQRCode(42, [&](const TDXDataErrorPtr&) { got = true; });
    advance(1.4);
    EXPECT_FALSE(got);
    advance(0.11);
    EXPECT_TRUE(got);
    answer(_Cmd_Operator_Ins_Scan, 517, {}, 0.5);
    got = false;
    std::string text;
    TDXLAPILogin::loginWithQRCode(
        42, [&](const TDXDataErrorPtr& e) { got = true, text = e->errDesc(); });
    advance(0.51);
    EXPECT_TRUE(got);
    EXPECT_EQ(text, "二维码数据错误");
}

// Status texts differ per command for the same status.
TEST_F(LoginTest, StatusTextsPerCommand) {
    struct Case {
        int32_t cmd;
        int32_t status;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {259, 84, "账号异常"},
        {259, 546, "无效手机号码"},
        {258, 1025, "该手机号码已注册"},
        {257, 1025, "该号码已被注册"},
        {265, 1025, "ID已经注册过正式帐号"},
        {281, 516, std::nullopt},
        {260, 546, "无效手机号码"},
        {260, 80, std::nullopt},
        {259, 605,
         "因您的帐号存在异常，已被暂停使用，如有疑问，请联系客服" + TDXLAPILogin::hotline() + "!"},
    };
    for (const auto& c : cases) {
        auto request = std::make_shared<TDXTLV>();
        request->setCmd(c.cmd);
        auto e = TDXDataError::errWithStatus(c.status, request);
        EXPECT_EQ(TDXLAPILogin::parseMoreError(*e), c.text) << c.cmd << "/" << c.status;
    }
}

TEST(AccountTool, NormalisesAccountNames) {
    struct Case {
        std::optional<std::string> in;
        std::optional<std::string> out;
        const char* why;
    };
    const Case cases[] = {
        {"13800138000", "+8613800138000", ""},    {"13800138000*", "+8613800138000*", ""},
        {"13800138000＊", "+8613800138000*", ""}, {"+8613800138000", "8613800138000", ""},
        {"alice_b-1", "alice_b-1", ""},           {"1abc", std::nullopt, "不是有效的Velto号"},
        {"", std::nullopt, "请输入账号"},         {std::nullopt, std::nullopt, "请输入账号"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(TDXAccountTool::normalise(c.in, &why), c.out) << c.in.value_or("<nil>");
        EXPECT_EQ(why, c.why) << c.in.value_or("<nil>");
    }
}

TEST(AccountRecord, DefaultsSwitchesAndFolder) {
    auto a = TDXData::init<TDXDataAccount>();
    EXPECT_TRUE(a->isInitialized);
    EXPECT_EQ(a->accountCode(), 0u);
    for (uint8_t mark : {0, 2}) {
        TDXTLV t;
        t.addTagWithByte(_Tag_Mode, mark);
        t.addTagWithByte(295, 1);
        a->updateWithTlv(&t);
        EXPECT_EQ(a->enableNight, 0) << int(mark);
    }
    TDXTLV t;
    t.addTagWithByte(_Tag_Mode, 1);
    t.addTagWithByte(295, 1);
    t.addTagWithByte(_Tag_Dialog_Last, 1);
    a->enableSound = 1;
    a->updateWithTlv(&t);
    EXPECT_EQ(a->enableNight, 1);
    EXPECT_EQ(a->enableMsgDetail, 1);
    EXPECT_EQ(a->enableSound, 0) << "a missing tag reads as 0";

    TDXLModeAccount m;
    m.accountCode = 123;
    EXPECT_TRUE(m.configPath_Full().ends_with("/Tidemar/123"));
}

}  // namespace

TEST_F(LoginTest, GuestLoginWithoutAnAccountCodeFails) {
    struct Case {
        uint64_t code;
        bool ok;
    } cases[] = {{0, false}, {31, true}};
    for (const auto& c : cases) {
        answer(_Cmd_Acct_Tourism_Login, 0, tlv({{48, c.code}}));
        std::shared_ptr<TDXDataAccount> got;
        bool failed = false;
        TDXLAPILogin::loginTourismLoginWith(
            std::string("id"), [&](const auto& a) { got = a; },
            [&](const std::string&) { failed = true; });
        advance(0.1);
        EXPECT_EQ(failed, !c.ok) << c.code;
        EXPECT_EQ(got != nullptr, c.ok) << c.code;
    }
}
