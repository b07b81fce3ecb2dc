#include "client/account/ui/TDXVCAccountPhone.h"

#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationController.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

constexpr int32_t kRegisterCode = 257, kCheckRegisterCode = 263, kRecoveryCode = 275,
                  kCheckRecoveryCode = 284;

class NextScreen : public TDXViewController, public TDXAccountStep {};

class PhoneScreenTest : public AccountTest {
protected:
    std::shared_ptr<TDXVCAccountPhone> vc;
    std::shared_ptr<TDXNavigationController> nav;

    void open(int verifyType) {
        for (const char* name : {"TDXVCAccountRegister", "TDXVCAccountPassword"})
            TDXScreenRegistry::registerClass(name, [] { return std::make_shared<NextScreen>(); });
        vc = std::make_shared<TDXVCAccountPhone>();
        vc->verifyType = verifyType;
        nav = TDXNavigationController::withRoot(vc);
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        AccountTest::TearDown();
    }
    // What the field holds after `typed` goes in as one paste.
    std::string paste(pf::UITextField* field, const std::string& typed) {
        field->setText("");
        driver->tap(field);
        field->insertText(typed);
        return field->text();
    }
    void fill(const std::string& phone, const std::string& code) {
        vc->textFieldAct()->setText(phone);
        vc->textFieldCode()->setText(code);
    }
    int32_t lastCommandOf(std::initializer_list<int32_t> cmds) const {
        for (auto it = engine->posted.rbegin(); it != engine->posted.rend(); ++it)
            for (int32_t c : cmds)
                if (it->cmd == c) return c;
        return 0;
    }
};

TEST_F(PhoneScreenTest, ThePhoneFieldKeepsOnlyTheNumber) {
    open(0);
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"13800138000", "13800138000"},
        {"+8613800138000", "13800138000"},
        {"8613886138000", "13886138000"},  // only the leading prefix goes
        {"138001380001234", "13800138000"},
        {"138-0013-8000", ""},  // refused: not an integer string
        {"abc", ""},
        {"*", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(paste(vc->textFieldAct(), c.typed), c.kept) << c.typed;
    paste(vc->textFieldAct(), "138");
    vc->textFieldAct()->insertText("*");
    EXPECT_EQ(vc->textFieldAct()->text(), "138") << "a star never wipes the digits";
}

TEST_F(PhoneScreenTest, TheCodeFieldTakesSixDigitsAndAStar) {
    open(0);
    EXPECT_EQ(paste(vc->textFieldCode(), "1234567"), "");
    paste(vc->textFieldCode(), "123456");
    vc->textFieldCode()->insertText("7");
    EXPECT_EQ(vc->textFieldCode()->text(), "123456");
    EXPECT_EQ(paste(vc->textFieldCode(), "12345*"), "");
    paste(vc->textFieldCode(), "12345");
    vc->textFieldCode()->insertText("*");
    EXPECT_EQ(vc->textFieldCode()->text(), "12345*");
}

TEST_F(PhoneScreenTest, ModesDifferInTitleTermsAndCommands) {
    struct Case {
        int type;
        const char* title;
        bool terms;
        int32_t request, check;
    } cases[] = {{0, "手机验证", true, kRegisterCode, kCheckRegisterCode},
                 {1, "找回密码", false, kRecoveryCode, kCheckRecoveryCode}};
    for (const auto& c : cases) {
        open(c.type);
        EXPECT_EQ(vc->navigationItem().title, c.title);
        EXPECT_EQ(vc->agreementView() != nullptr, c.terms);
        EXPECT_NE(vc->hotlineView(), nullptr);
        if (vc->agreementView()) {
            EXPECT_TRUE(vc->agreementView()->agreed());
        }
        fill("13800138000", "123456");
        driver->tap(vc->btnCode());
        EXPECT_EQ(lastCommandOf({kRegisterCode, kRecoveryCode}), c.request);
        driver->tap(vc->btnNext());
        EXPECT_EQ(lastCommandOf({kCheckRegisterCode, kCheckRecoveryCode}), c.check);
        advance(0.5);
        vc->cleanSelf();
    }
}

TEST_F(PhoneScreenTest, ChecksStopBeforeAnythingIsSent) {
    open(0);
    struct Case {
        const char* phone;
        const char* code;
        bool next;  // the "下一步" button, else "获取"
        const char* text;
    } cases[] = {
        {"", "", false, "请输入手机号"},
        {"12800138000", "", false, "请输入合法的手机号"},
        {"", "123456", true, "请输入手机号"},
        {"12800138000", "123456", true, "请输入合法的手机号"},
        {"13800138000", "", true, "请输入验证码"},
        {"13800138000", "12345", true, "请输入合法的验证码"},
        {"13800138000", "12345*", true, "请输入合法的验证码"},
    };
    for (const auto& c : cases) {
        fill(c.phone, c.code);
        driver->tap(c.next ? vc->btnNext() : vc->btnCode());
        EXPECT_EQ(hudText(), c.text) << c.phone << "/" << c.code;
    }
    driver->tap(vc->agreementView()->btnArea());
    EXPECT_FALSE(vc->agreementView()->agreed());
    fill("13800138000", "123456");
    driver->tap(vc->btnNext());
    EXPECT_EQ(hudText(), "请先阅读并同意使用条款和隐私协议");
    EXPECT_TRUE(vc->btnNext()->isEnabled());
    EXPECT_TRUE(engine->posted.empty());
}

TEST_F(PhoneScreenTest, ACodeRequestCountsDownAndAFailedOneDoesNot) {
    open(0);
    fill("13800138000", "");
    engine->script(kRegisterCode, {{0x10066, {}, 0.1}});
    driver->tap(vc->btnCode());
    EXPECT_EQ(TDXTLV(engine->last(kRegisterCode)->tlv).seekString(_Tag_Account), "+8613800138000");
    advance(0.2);
    EXPECT_TRUE(vc->btnCode()->isEnabled());
    EXPECT_FALSE(vc->isCounting());
    engine->script(kRegisterCode, {{0, {}, 0.1}});
    driver->tap(vc->btnCode());
    advance(0.2);
    EXPECT_FALSE(vc->btnCode()->isEnabled());
    EXPECT_EQ(vc->btnCode()->titleForState(pf::UIControlStateDisabled), "重新获取(60)");
    advance(60);
    EXPECT_TRUE(vc->btnCode()->isEnabled());
}

TEST_F(PhoneScreenTest, AnAcceptedCodeGoesOnWithTheAccountAndCode) {
    open(1);
    fill("13800138000", "123456");
    engine->script(kCheckRecoveryCode, {{0, {}, 0.1}});
    driver->tap(vc->btnNext());
    EXPECT_FALSE(vc->btnNext()->isEnabled());
    advance(0.2);
    settle();
    auto* next = dynamic_cast<NextScreen*>(nav->topViewController().get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->accountMode->strAct, "+8613800138000");
    EXPECT_EQ(next->accountMode->strCode, "123456");
    EXPECT_TRUE(vc->btnNext()->isEnabled());
}

TEST_F(PhoneScreenTest, ARejectedCodeKeepsTheForm) {
    open(0);
    fill("13800138000", "123456");
    engine->script(kCheckRegisterCode, {{0x10066, {}, 0.1}});
    driver->tap(vc->btnNext());
    advance(0.2);
    settle();
    EXPECT_EQ(nav->topViewController().get(), vc.get());
    EXPECT_EQ(hudText(), "通讯失败,请检查您的网络~");
    EXPECT_EQ(vc->textFieldCode()->text(), "123456");
    EXPECT_TRUE(vc->btnNext()->isEnabled());
}

TEST_F(PhoneScreenTest, TheHotlineCallsOnlyAfterConfirmation) {
    TDXThemeConfig::sharedInstance().issuer()->phoneService = "4008001234";
    open(1);
    auto& opened = pf::UIApplication::sharedApplication().openedURLs();
    size_t before = opened.size();
    driver->tap(vc->hotlineView()->btnTitle());
    settle();
    ASSERT_TRUE(alertShowing());
    driver->tap(driver->findByText("取消"));
    settle();
    EXPECT_EQ(opened.size(), before);
    driver->tap(vc->hotlineView()->btnTitle());
    settle();
    driver->tap(driver->findByText("呼叫"));
    settle();
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), "tel://4008001234");
}

TEST_F(PhoneScreenTest, TheTermsLinkOpensTheTermsPageAndLeavesTheBox) {
    open(0);
    TDXThemeConfig::sharedInstance().issuer()->urlLaw = "https://example.test/law";
    driver->tap(vc->agreementView()->btnDetail());
    settle();
    EXPECT_TRUE(vc->agreementView()->agreed());
    auto presented = nav->presentedViewController() ? nav->presentedViewController()
                                                    : vc->presentedViewController();
    auto* web = presented ? dynamic_cast<pf::UINavigationController*>(presented.get()) : nullptr;
    ASSERT_NE(web, nullptr);
    auto* page = dynamic_cast<TDXViewController*>(web->topViewController().get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::any_cast<std::string>(page->mDicParam->at("webUrl")),
              "https://example.test/law");
}

}  // namespace
