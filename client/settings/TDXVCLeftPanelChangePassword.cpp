#include "client/settings/TDXVCLeftPanelChangePassword.h"

#include <utility>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/utf16.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr const char* kChangePWCellId = "changePW";

std::shared_ptr<TDXVCLeftPanelChangePassword> passwordScreen(TDXVCLeftPanelChangePassword* vc) {
    return std::static_pointer_cast<TDXVCLeftPanelChangePassword>(vc->sharedController());
}

}  // namespace

TDXVCLeftPanelChangePassword::TDXVCLeftPanelChangePassword() {
    // The table starts below the bar, so its first row is never hidden under it.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
}
TDXVCLeftPanelChangePassword::~TDXVCLeftPanelChangePassword() = default;

void TDXVCLeftPanelChangePassword::viewDidLoad() {
    TDXVCLeftPanelRoot::viewDidLoad();
    setup();
    setupData();
    std::weak_ptr<TDXVCLeftPanelChangePassword> weak = passwordScreen(this);
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnClicked();
        },
        std::nullopt, std::string("ic_navi_finish"));
}

void TDXVCLeftPanelChangePassword::setup() {
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("修改密码"));
    tableViewRoot()->setTableFooterView(customFooterView());
    setIsMask(true);
}

void TDXVCLeftPanelChangePassword::setupData() {
    mDataInfo = {
        {"原密码", "请输入原密码"}, {"新密码", "请输入新密码"}, {"再次输入", "请再次输入密码"}};
}

void TDXVCLeftPanelChangePassword::cleanSelf() {
    if (hadCleaned()) return;
    // The typed passwords go with the screen.
    strOldPW.assign(strOldPW.size(), '\0');
    strNewPW.assign(strNewPW.size(), '\0');
    strOldPW.clear();
    strNewPW.clear();
    TDXVCLeftPanelRoot::cleanSelf();
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelChangePassword::customFooterView() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    const double l = lineHeightUsed(theme.font_Section());
    auto footer = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, l + 12}});
    footer->setBackgroundColor(pf::UIColor::clearColor());
    auto lab = std::make_shared<pf::UILabel>(pf::CGRect{{12, 6}, {w - 24, l}});
    lab->setBackgroundColor(pf::UIColor::clearColor());
    lab->setNumberOfLines(0);
    lab->setFont(theme.font_Section());
    lab->setTextColor(theme.color_Content());
    lab->setText("密码由6-16个字符组成,不能带空格。");
    footer->addSubview(lab);
    return footer;
}

pf::CGFloat TDXVCLeftPanelChangePassword::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelChangePassword::cellForRow(pf::UITableView& tv,
                                                                              pf::NSIndexPath ip) {
    if (auto reused = tv.dequeueReusableCell(kChangePWCellId)) return reused;
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    const double h = heightForRow(tv, ip);
    const auto& row = mDataInfo[static_cast<size_t>(ip.row)];
    auto cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
        pf::UITableViewCellStyle::Default, kChangePWCellId);
    cell->setFrame(pf::CGRect{{0, 0}, {w, h}});
    cell->setHideLeftIcon(true);
    const bool last = ip.row + 1 == static_cast<int64_t>(mDataInfo.size());
    cell->setSeparateBottomX(last ? 0.5 : 0);
    cell->setHideTopSeparate(ip.row != 0);
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(row.title));

    auto field = std::make_shared<pf::UITextField>(pf::CGRect{{100, 0}, {w - 100, h}});
    field->setFont(theme.font_Content());
    field->setTextColor(theme.color_Content());
    field->setTag(kFieldTagBase + ip.row);
    field->delegate = std::static_pointer_cast<pf::UITextFieldDelegate>(passwordScreen(this));
    field->setBorderStyle(pf::UITextBorderStyle::None);
    field->keyboardType = pf::UIKeyboardType::ASCIICapable;
    field->clearButtonMode = pf::UITextFieldViewMode::WhileEditing;
    field->setSecureTextEntry(true);
    field->setPlaceholder(row.desc);
    field->clearsOnBeginEditing = true;
    cell->contentView()->addSubview(field);
    if (mTextField) mTextField->push_back(field);
    return cell;
}

void TDXVCLeftPanelChangePassword::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
}

bool TDXVCLeftPanelChangePassword::textFieldShouldBeginEditing(pf::UITextField&) {
    showMask();
    return true;
}

void TDXVCLeftPanelChangePassword::textFieldDidEndEditing(pf::UITextField&) {
    if (!mTextField || mTextField->size() < 2) return;
    strOldPW = (*mTextField)[0]->text();
    strNewPW = (*mTextField)[1]->text();
}

bool TDXVCLeftPanelChangePassword::shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange,
                                                                 const std::string& replacement) {
    // The replaced range is not subtracted: a full field takes nothing more, a paste included.
    if (pf::utf16Length(tf.text()) + pf::utf16Length(replacement) > kMaxLength) {
        TDXHUD::showWithText(std::string("已超过规定字数"));
        return false;
    }
    return true;
}

std::optional<std::string> TDXVCLeftPanelChangePassword::checkFields(
    const std::vector<std::string>& texts) {
    if (texts.size() < 3) return std::string("原密码不能为空");
    static const char* const kEmpty[] = {"原密码不能为空", "新密码不能为空"};
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (isNilOrEmpty(texts[i])) return std::string(i < 2 ? kEmpty[i] : kEmpty[1]);
    for (size_t i = 1; i + 1 < texts.size(); ++i)
        if (pf::utf16Length(texts[i]) < kMinLength) return std::string("字数小于6位数");
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (hasWhitespace(texts[i])) return std::string("不能包含空格");
    if (texts[1] != texts[2]) return std::string("新密码不一致,请重新输入");
    return std::nullopt;
}

void TDXVCLeftPanelChangePassword::btnClicked() {
    resignFirstResponder();
    if (!mTextField) return;
    std::vector<std::string> texts;
    for (auto& f : *mTextField) texts.push_back(f ? f->text() : std::string());
    if (auto complaint = checkFields(texts)) {
        TDXHUD::showWithText(*complaint);
        return;
    }
    std::weak_ptr<TDXVCLeftPanelChangePassword> weak = passwordScreen(this);
    TDXLAPIPlayer::changePassword(strOldPW, strNewPW, [weak](const TDXDataErrorPtr& err) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!err || !err->succeed()) {
            TDXHUD::showWithText(err ? err->errDesc() : std::string());
            return;
        }
        s->changed();
    });
}

// The service took the new password: the session ends and the user logs in again with it.
void TDXVCLeftPanelChangePassword::changed() {
    TDXAlertView::alertWithTitle(
        std::string("密码修改成功,你需要重新登录"), std::vector<std::string>{"确定"},
        [](int64_t, bool) {
            TDXAlertView::dismiss();
            TDXHUD::show();
            auto& logout = AppDelegate::logoutCommand();
            auto done = [] {
                TDXHUD::dismiss();
                if (auto app = AppDelegate::shared()) app->changeRootToVc(1);
            };
            if (!logout) {
                done();
                return;
            }
            logout(done, [](const std::string& text) { TDXHUD::showWithText(text); });
        });
}
