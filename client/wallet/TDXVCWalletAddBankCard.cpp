#include "client/wallet/TDXVCWalletAddBankCard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWalletBankCard.h"
#include "client/wallet/TDXVCWalletSelectBank.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXVWalletInfoCells.h"
#include "client/wallet/TDXWalletCardShare.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/base/regex.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace {

constexpr const char* kMobilePattern =
    "^([/+]?)(0|86|17951)?(13[0-9]|15[012356789]|17[678]|18[0-9]|14[57])[0-9]{8}([/*|/＊]?)$";

bool formContains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

void TDXVCWalletAddBankCard::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCWalletAddBankCard>(); });
}

bool TDXVCWalletAddBankCard::isDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool TDXVCWalletAddBankCard::isValidCardNo(const std::string& no) {
    if (no.empty()) return false;
    int sum = 0;
    bool twice = false;
    for (auto it = no.rbegin(); it != no.rend(); ++it, twice = !twice) {
        int d = *it >= '0' && *it <= '9' ? *it - '0' : 0;
        if (twice) {
            d *= 2;
            if (d >= 10) d = 1 + d % 10;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

bool TDXVCWalletAddBankCard::isValidMobile(const std::string& phone) {
    return pf::matchesPattern(kMobilePattern, phone);
}

void TDXVCWalletAddBankCard::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The content starts below the navigation bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setupData();
    setup();
}

void TDXVCWalletAddBankCard::setupCells() {
    auto helper = TDXWalletHelper::shareManager();
    const double w = TDXBundle::mainScreenBounds().width;
    (void)w;
    auto row = [](bool editable, const std::string& title) {
        auto c = TDXVWalletInfoCell::init(editable);
        c->lblTitle()->setText(title);
        c->setOffsetX(25);
        return c;
    };
    cellName = row(false, "持卡人");
    cellName->lblContent()->setText(helper->authInfo ? walletText(helper->authInfo->name)
                                                     : std::string());
    cellCardNo = row(true, "卡号");
    cellCardNo->textFeild()->setPlaceholder("请输入银行卡卡号");
    cellCardNo->textFeild()->setMaxLength(20);
    cellCardNo->textFeild()->setKeyType(pf::UIKeyboardType::NumberPad);
    cellCardType = row(false, "卡类型");
    cellCardType->lblContent()->setText("请选择卡类型");
    cellBank = row(false, "开户支行");
    cellBank->lblContent()->setText("请选择开户支行");
    for (auto& c : {cellCardType, cellBank}) {
        c->widthRightImage = 15;
        c->imgVRight()->setImage(imageWithFileName("ic_cell_arrow_right"));
    }
    cellSecurty = row(true, "安全码");
    cellSecurty->textFeild()->setPlaceholder("信用卡背面签名栏后3位");
    cellSecurty->textFeild()->setMaxLength(3);
    cellSecurty->textFeild()->setKeyType(pf::UIKeyboardType::NumberPad);
    cellPhone = row(true, "预留号码");
    cellPhone->textFeild()->setPlaceholder("请输入银行预留的手机号码");
    cellPhone->textFeild()->setMaxLength(13);
    cellPhone->textFeild()->setKeyType(pf::UIKeyboardType::NumberPad);
    cellVerty = TDXVWalletAddBankCardVerifyCell::init();
    cellVerty->textFeild->setPlaceholder("请输入验证码");
    std::weak_ptr<TDXVCWalletAddBankCard> weak = me();
    cellVerty->clickBlock = [weak] {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->requestSms();
    };
    cells = {cellName, cellCardNo, cellCardType, cellBank, cellPhone, cellVerty};
}

void TDXVCWalletAddBankCard::setupData() {
    setupCells();
    sectionTitles = {"   请绑定Velto帐户本人的银行卡"};
}

void TDXVCWalletAddBankCard::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("添加银行卡"));
    auto table = std::make_shared<pf::UITableView>(view()->bounds());
    table->setBackgroundColor(theme.color_Bg_VC());
    table->dataSource = me();
    table->setDelegate(me());
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->setTableFooterView(createTableFooterView());
    view()->addSubview(table);
    tableView_ = table;
    walletRemoveFromStack(aNavigationController(*this), TDXVCWalletSetPasswd::kClassName);
}

void TDXVCWalletAddBankCard::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    if (!passWd.empty() || hadCleaned()) return;
    // Opened without a checked payment password: the check takes this form's place and opens a
    // new form once the wallet accepts the password.
    auto* nav = aNavigationController(*this);
    if (!nav) return;
    auto check = std::make_shared<TDXVCWalletSetPasswd>();
    check->passwdType = kPasswdTypeAddCard;
    auto stack = nav->viewControllers();
    auto keep = me();
    std::replace(stack.begin(), stack.end(), std::shared_ptr<pf::UIViewController>(keep),
                 std::shared_ptr<pf::UIViewController>(check));
    cleanSelf();
    nav->setViewControllers(std::move(stack), false);
}

std::shared_ptr<pf::UIView> TDXVCWalletAddBankCard::createTableFooterView() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    auto footer = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 100});
    auto hint = std::make_shared<pf::UILabel>(pf::CGRect{15, 2, w - 30, 15});
    hint->setTextColor(theme.color_999999());
    hint->setFont(theme.font_9());
    hint->setText("发送短信到您填写的手机号码，请在1分钟内输入6位数的验证码");
    footer->addSubview(hint);

    auto agree = std::make_shared<pf::UIButton>(pf::CGRect{15, 25, 55, 25});
    agree->setTitle(std::string(" 同意"), pf::UIControlStateNormal);
    agree->setTitleFont(theme.font_Button());
    agree->setTitleColor(theme.color_666666(), pf::UIControlStateNormal);
    agree->setImage(imageWithFileName("ic_check_blue_nor"), pf::UIControlStateNormal);
    agree->setImage(imageWithFileName("ic_check_red_sel"), pf::UIControlStateSelected);
    agree->setSelected(true);
    agree->addAction(pf::UIControlEventTouchUpInside,
                     [](pf::UIControl& c) { c.setSelected(!c.isSelected()); });
    footer->addSubview(agree);
    btnAgree_ = agree;

    auto link = std::make_shared<pf::UILabel>(pf::CGRect{15 + 55 - 4, 25, 125, 25});
    link->setText("《委托扣款协议》");
    link->setFont(theme.font_Button());
    link->setTextColor(theme.color_16a8ef());
    link->setUserInteractionEnabled(true);
    std::weak_ptr<pf::UILabel> weakLink = link;
    auto press =
        std::make_shared<pf::UILongPressGestureRecognizer>([weakLink](pf::UIGestureRecognizer& g) {
            auto l = weakLink.lock();
            if (!l) return;
            if (g.state() == pf::UIGestureRecognizerState::Began) {
                l->setBackgroundColor(colorWithARGBString("#000000", 0.1));
            } else if (g.state() == pf::UIGestureRecognizerState::Ended) {
                l->setBackgroundColor(pf::UIColor::clearColor());
                TDXHUD::showWithText(std::string("跳转用户协议"));
            }
        });
    press->minimumPressDuration = 0.1;
    link->addGestureRecognizer(press);
    footer->addSubview(link);

    auto done = std::make_shared<pf::UIButton>(pf::CGRect{15, 25 + 25 + 15, w - 30, 40});
    done->setTitle(std::string("完成"), pf::UIControlStateNormal);
    customStyleWithColor(*done, theme.color_16a8ef(), 3);
    std::weak_ptr<TDXVCWalletAddBankCard> weak = me();
    done->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->nextClick();
    });
    footer->addSubview(done);
    btnDone_ = done;
    return footer;
}

std::shared_ptr<pf::UITableViewCell> TDXVCWalletAddBankCard::cellForRow(pf::UITableView&,
                                                                        pf::NSIndexPath ip) {
    auto cell = ip.row >= 0 && ip.row < static_cast<int64_t>(cells.size())
                    ? cells[static_cast<size_t>(ip.row)]
                    : nullptr;
    if (auto one = std::dynamic_pointer_cast<TDXTableViewCellOne>(cell)) {
        one->setSeparateBottomX(0);
        one->setHideTopSeparate(ip.row != 0);
    }
    return cell;
}

std::shared_ptr<pf::UIView> TDXVCWalletAddBankCard::viewForHeader(pf::UITableView&,
                                                                  int64_t section) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto label =
        std::make_shared<pf::UILabel>(pf::CGRect{0, 0, TDXBundle::mainScreenBounds().width, 36});
    label->setBackgroundColor(theme.color_Bg_VC());
    label->setFont(theme.font_Section());
    label->setTextColor(theme.color_999999());
    if (section >= 0 && section < static_cast<int64_t>(sectionTitles.size()))
        label->setText(sectionTitles[static_cast<size_t>(section)]);
    return label;
}

void TDXVCWalletAddBankCard::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto* nav = aNavigationController(*this);
    std::weak_ptr<TDXVCWalletAddBankCard> weak = me();
    if (ip.row == 2) {
        auto vc = std::make_shared<TDXVCWalletSelectBankCardType>();
        vc->block = [weak](const TDXWalletCardPtr& bank) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->cardTypeChosen(bank);
        };
        if (nav) nav->pushViewController(vc, true);
    } else if (ip.row == 3) {
        if (!bankInfo) {
            TDXHUD::showWithText(std::string("请选择卡类型"));
            return;
        }
        auto vc = std::make_shared<TDXVCWalletSelectBank>();
        vc->bankInfo = bankInfo;
        vc->block = [weak](const TDXWalletCardPtr& branch) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->branchChosen(branch);
        };
        if (nav) nav->pushViewController(vc, true);
    }
    view()->endEditing(true);
}

void TDXVCWalletAddBankCard::scrollViewWillBeginDragging(pf::UIScrollView&) {
    view()->endEditing(true);
}

bool TDXVCWalletAddBankCard::hasSecurityRow() const {
    return std::find(cells.begin(), cells.end(), cellSecurty) != cells.end();
}

void TDXVCWalletAddBankCard::cardTypeChosen(const TDXWalletCardPtr& bank) {
    if (!bank) return;
    const auto& theme = TDXThemeConfig::sharedInstance();
    bankInfo = bank;
    auto* content = cellCardType->lblContent();
    content->setText(walletText(bank->bankName) + " " + (bank->isCreditCard ? "信用卡" : "储蓄卡"));
    content->setTextColor(theme.color_16a8ef());
    if (bank->isCreditCard && !hasSecurityRow())
        cells.insert(cells.begin() + 4, cellSecurty);
    else if (!bank->isCreditCard && hasSecurityRow())
        std::erase(cells, std::shared_ptr<pf::UITableViewCell>(cellSecurty));
    if (auto t = tableView_.lock()) t->reloadData();
}

void TDXVCWalletAddBankCard::branchChosen(const TDXWalletCardPtr& branch) {
    if (!branch) return;
    bankBranchInfo = branch;
    auto* content = cellBank->lblContent();
    content->setText(walletText(branch->bankName));
    content->setTextColor(TDXThemeConfig::sharedInstance().color_666666());
}

TDXWalletCardPtr TDXVCWalletAddBankCard::getBankInfo(bool skipSmsCheck) {
    view()->endEditing(true);
    auto fail = [](const char* text) {
        TDXHUD::showWithText(std::string(text));
        return TDXWalletCardPtr();
    };
    auto auth = TDXWalletHelper::shareManager()->authInfo;
    const std::string name = auth ? walletText(auth->name) : std::string();
    if (name.empty()) return fail("请输入持卡人姓名");
    auto card = TDXDataWalletBankCardInfo::init<TDXDataWalletBankCardInfo>();
    card->accountName = name;
    const std::string number = cellCardNo->text();
    if (number.empty() || formContains(number, "银行卡")) return fail("请输入银行卡号");
    if (!isValidCardNo(number)) return fail("不是有效的银行卡号");
    card->cardNo = number;
    const std::string type = cellCardType->text();
    if (!bankInfo || formContains(type, "卡类型")) return fail("请选择卡类型");
    card->bankName = bankInfo->bankName;
    card->bankNo = bankInfo->bankNo;
    if (!bankBranchInfo || formContains(cellBank->text(), "开户行")) return fail("请选择支行");
    card->bankBranchNo = bankBranchInfo->bankBranchNo;
    const std::string phone = cellPhone->text();
    if (phone.empty() || formContains(phone, "手机号")) return fail("请输入手机号");
    if (!isValidMobile(phone)) return fail("不是有效手机号");
    card->mobileNo = phone;
    const std::string code = cellVerty->textFeild->text();
    if (!skipSmsCheck && (code.size() != 6 || !isDigits(code))) return fail("验证码格式不对");
    card->vertyCode = code;
    if (formContains(type, "信用卡")) {
        const std::string security = cellSecurty->text();
        if (security.size() != 3 || !isDigits(security)) return fail("不是有效的安全码");
        card->securityCode = security;
    }
    card->accountType = "C";
    card->accoutAttribute = "P";
    card->strVerifyWaterNo = strVerifyWaterNo;
    return card;
}

void TDXVCWalletAddBankCard::requestSms() {
    view()->endEditing(true);
    auto card = getBankInfo(true);
    if (!card) return;
    TDXHUD::showWithType(3, std::string("正在请求服务器发送验证码..."));
    std::weak_ptr<TDXVCWalletAddBankCard> weak = me();
    TDXLAPIWallet::walletSmsCheck(
        "B01", passWd, card,
        [weak](const std::string& serialNo, const std::string&, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (e && e->succeed()) {
                TDXHUD::showWithText(std::string("验证码已发送到您的手机！"));
                if (s->cellVerty) s->cellVerty->startTimer();
                s->strVerifyWaterNo = serialNo;
            } else {
                TDXHUD::showWithType(2, e ? e->errDesc() : std::string());
                if (s->cellVerty) s->cellVerty->resetButton();
            }
        });
}

void TDXVCWalletAddBankCard::nextClick() {
    auto card = getBankInfo(false);
    if (!card) return;
    TDXHUD::showWithType(3, std::string("正在绑定银行卡..."));
    std::weak_ptr<TDXVCWalletAddBankCard> weak = me();
    TDXLAPIWallet::walletBindBankCard(passWd, card, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!e || !e->succeed()) {
            TDXHUD::dismiss();
            s->showPassAlert(e);
            return;
        }
        TDXWalletHelper::shareManager()->refrehBankCardList(false, nullptr);
        UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak](std::shared_ptr<void>) {
            auto t = weak.lock();
            if (!t || t->hadCleaned()) return;
            TDXHUD::dismiss();
            auto list = std::make_shared<TDXVCWalletBankCard>();
            list->isAddCard = true;
            if (auto* nav = aNavigationController(*t)) nav->pushViewController(list, true);
        });
    });
}

void TDXVCWalletAddBankCard::showPassAlert(const TDXDataErrorPtr& e) {
    if (!e) return;
    const int32_t status = e->errStatus;
    if (status == 2101 || status == 2060 || status == 60) {
        TDXAlertView::alertWithTitle(e->errDesc(), std::vector<std::string>{"确定"},
                                     [](int64_t, bool) { TDXAlertView::dismiss(); });
        return;
    }
    TDXHUD::showWithText(e->errDesc());
}

void TDXVCWalletAddBankCard::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    tableView_.reset();
    bankInfo.reset();
    bankBranchInfo.reset();
    passWd.assign(passWd.size(), '\0');
    passWd.clear();
    cellName.reset();
    cellCardNo.reset();
    cellCardType.reset();
    cellBank.reset();
    cellSecurty.reset();
    cellPhone.reset();
    cellVerty.reset();
    cells.clear();
    TDXViewController::cleanSelf();
}
