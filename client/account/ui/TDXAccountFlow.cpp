#include "client/account/ui/TDXAccountFlow.h"

#include "client/account/TDXAccountTool.h"
#include "client/account/TDXLAPILogin.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"

namespace TDXAccountFlow {

void finishLogin(const std::shared_ptr<TDXDataAccount>& account, std::function<void()> beforeRoot,
                 bool reloadEdition) {
    if (auto app = AppDelegate::shared()) app->setLoginAccount(account);
    if (reloadEdition) TDXThemeConfig::sharedInstance().initPlist();
    TDXLAPIPublic::getEntityIssuer(
        [account, beforeRoot](std::shared_ptr<TDXDataEntityIssuer> issuer, const TDXDataErrorPtr&) {
            if (issuer) issuer->setEntityCode(account->issuerCode);
            account->issuer = std::move(issuer);
            if (beforeRoot) beforeRoot();
            if (auto app = AppDelegate::shared()) app->changeRootToVc(0);
        });
}

void getCodeWithID(const std::string& id, CodeBlock block) {
    std::string sent = id;
    if (TDXAccountTool::isMainlandMobile(sent) &&
        sent.find_first_not_of("0123456789") == std::string::npos)
        sent = "+86" + sent;
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Element_Ins_Home);
    t->addTagWithInt(_Tag_Mode, 3);
    t->addTagWithString(_Tag_Name, sent);
    TDXLAPIPublic::cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        uint64_t code = 0;
        if (e->succeed() && e->tlvResult) code = e->tlvResult->seekLargeInt(_Tag_Code);
        std::string requested =
            e->tlvOriginal ? e->tlvOriginal->seekString(_Tag_Name) : std::string();
        block(code, requested);
    });
}

namespace {
void tourismLogin(const std::optional<std::string>& uuid) {
    TDXLAPILogin::loginTourismLoginWith(
        uuid,
        [](const std::shared_ptr<TDXDataAccount>& account) {
            TDXHUD::dismiss();
            if (auto app = AppDelegate::shared()) {
                app->setLoginAccount(account);
                app->changeRootToVc(0);
            }
        },
        [](const std::string& text) { TDXHUD::showWithText(text); });
}
}  // namespace

void loginForTourism(const std::string& appName) {
    auto uuid = TDXLAPILogin::getDeviceUUID();
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("游客登录中"));
    TDXLAPILogin::loginTourismVerifyUUID(
        uuid,
        [uuid, appName](bool bound, uint64_t) {
            if (bound) {
                TDXHUD::dismiss();
                TDXAlertView::dismissWhileComfirm(true);
                TDXAlertView::alertWithTitle(
                    "此设备已注册并绑定过" + appName + "账号，请使用正式账号登录",
                    std::vector<std::string>{"知道了"}, nullptr);
                return;
            }
            tourismLogin(uuid);
        },
        [uuid](const std::string&) {
            // A device seen for the first time has no guest account to check yet: it gets one.
            // When the check failed for another reason the registration fails too and says why.
            TDXLAPILogin::accountTourismRegisterWith(
                uuid, [uuid](uint64_t) { tourismLogin(uuid); },
                [](const std::string& text) { TDXHUD::showWithText(text); });
        });
}

void presentTermsPage(pf::UIViewController& from) {
    auto web = TDXScreenRegistry::create("TDXVCWeb");
    if (auto* base = dynamic_cast<TDXViewController*>(web.get())) {
        auto issuer = TDXThemeConfig::sharedInstance().issuer();
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*base->mDicParam)["webUrl"] = issuer ? issuer->urlLaw : std::string();
    }
    from.presentViewController(TDXNavigationController::withRoot(web), true);
}

void offerHotlineCall() {
    std::string number = TDXLAPILogin::hotline();
    TDXAlertView::dismissWhileComfirm(true);
    TDXAlertView::alertWithTitle(number, std::string(), std::vector<std::string>{"取消", "呼叫"},
                                 [number](int64_t index, bool) {
                                     if (index == 1) dial(number);
                                 });
}

void showRefusal(const std::string& text) {
    TDXAlertView::dismissWhileComfirm(true);
    TDXAlertView::alertWithTitle(text, std::vector<std::string>{"确定"}, nullptr);
}

void showLockedAlert(const std::shared_ptr<TDXRichTextViewDelegate>& delegate) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto content = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 270, 90));
    auto text = TDXDataText::init();
    text->font = TDXFontSpec{{}, t.fontSize_15(), false};
    text->numberOfline = 0;
    text->hideAllSpecial = false;
    text->addText("账号已被锁, 请24小时后再次登录，或拨打客服电话：", 0xFF333333u);
    text->addText(TDXLAPILogin::hotline(), 0xFF16A8EFu);
    auto rich = TDXRichTextView::initWithTDXDataText(text, delegate, pf::CGRect(12, 24, 246, 50));
    rich->setUserInteractionEnabled(true);
    content->addSubview(rich);
    TDXAlertView::dismissWhileComfirm(true);
    TDXAlertView::alertWithView(content, std::vector<std::string>{"确定"}, [](int64_t, bool) {});
}

bool showLoginRefusal(TDXLoginRefusal kind, const std::string& text,
                      const std::shared_ptr<TDXRichTextViewDelegate>& delegate) {
    switch (kind) {
        case TDXLoginRefusal::Locked:
            showLockedAlert(delegate);
            return true;
        case TDXLoginRefusal::WrongPassword:
        case TDXLoginRefusal::Suspended:
        case TDXLoginRefusal::Refused:
        case TDXLoginRefusal::TryLater:
            showRefusal(text);
            return true;
        case TDXLoginRefusal::Abnormal:
        case TDXLoginRefusal::Other:
            break;
    }
    return false;
}

void dial(const std::string& number) {
    if (number.empty()) return;
    auto& app = pf::UIApplication::sharedApplication();
    std::string url = "tel://" + number;
    if (app.canOpenURL(url)) app.openURL(url);
}

}  // namespace TDXAccountFlow
