#include "client/contacts/players/ui/TDXVCPlayerInfoEditors.h"

#include <algorithm>

#include "client/contacts/TDXPlayerChanged.h"
#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/contacts/players/ui/TDXPlayerIdRule.h"
#include "client/contacts/players/ui/TDXPlayerScreens.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPartion.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace Nav = TDXNavigationItem;

namespace {

std::string counter(size_t n, int64_t limit) {
    return std::to_string(n) + "/" + std::to_string(limit);
}

std::shared_ptr<pf::UILabel> counterLabel(const pf::CGRect& under) {
    auto l = std::make_shared<pf::UILabel>(
        pf::CGRect{tdxw::screenWidth() - 70, under.origin.y + under.size.height + 5, 60, 20});
    l->setTextAlignment(pf::NSTextAlignment::Right);
    l->setFont(tdxw::theme().font_Content());
    l->setTextColor(tdxw::theme().color_Content());
    l->setBackgroundColor(pf::UIColor::clearColor());
    return l;
}

void postRefresh(const std::shared_ptr<TDXDataPlayer>& player) {
    pf::NotificationCenter::defaultCenter().post(kNotifyRefreshData, nullptr,
                                                 {{"object", std::any(player)}});
}

// Returns to the previous screen after `delay`; the wait keeps the screen alive.
void pullBackAfter(const std::shared_ptr<TDXViewController>& vc, double delay) {
    pf::mainQueue()->after(pf::fromSeconds(delay), [vc] { vc->pullBack(); });
}

template <class T>
void finishButton(T& vc, const std::shared_ptr<T>& self) {
    std::weak_ptr<T> weak = self;
    Nav::setItemWithTarget(
        vc.navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->navRightItemClicked();
        },
        std::nullopt, std::string("ic_navi_finish"));
}

}  // namespace

// ---- signature ----

void TDXVCPlayerInfoSign::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (!player) player = TDXPlayerScreens::paramPlayer(*this);
    navTitle = "个人签名";
    Nav::setNewTitle(navigationItem(), navTitle);
    finishButton(*this, std::static_pointer_cast<TDXVCPlayerInfoSign>(sharedController()));
    setup();
}

void TDXVCPlayerInfoSign::setup() {
    input_ = TDXVTextLimitInput::initWithFrame(pf::CGRect{0, 84, tdxw::screenWidth(), 160}, 1);
    input_->setMaxLength(kMaxLength);
    input_->setDelegate(std::static_pointer_cast<TDXVCPlayerInfoSign>(sharedController()));
    contentText_ = player ? player->signature : std::string();
    input_->setText(contentText_);
    view()->addSubview(input_);
    labInputNum_ = counterLabel(input_->frame());
    labInputNum_->setText(counter(pf::utf16Length(contentText_), kMaxLength));
    view()->addSubview(labInputNum_);
}

void TDXVCPlayerInfoSign::limitTextLimitInputText(TDXVTextLimitInput&, const std::string& text) {
    contentText_ = text;
    const size_t n = std::min<size_t>(pf::utf16Length(text), kMaxLength);
    labInputNum_->setText(counter(n, kMaxLength));
}

void TDXVCPlayerInfoSign::navRightItemClicked() {
    view()->endEditing(true);
    if (hasSet_) return;
    hasSet_ = true;
    auto self = std::static_pointer_cast<TDXVCPlayerInfoSign>(sharedController());
    std::weak_ptr<TDXVCPlayerInfoSign> weak = self;
    const std::string text = contentText_;
    TDXLAPIPublic::setElementImage(TDXClientEnv::loginAccountCode(), 256, std::string(), text, {},
                                   [weak, text](uint64_t, const TDXDataErrorPtr& e) {
                                       auto s = weak.lock();
                                       if (!s) return;
                                       if (!(e && e->succeed())) {
                                           TDXHUD::showWithText(e ? e->errDesc() : std::string());
                                           return;
                                       }
                                       if (s->player) s->player->signature = text;
                                       postRefresh(s->player);
                                       TDXHUD::showWithType(0, std::string("设置签名成功"));
                                       pullBackAfter(s, 1.0);
                                   });
}

void TDXVCPlayerInfoSign::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
}

// ---- nickname and surname ----

void TDXVCPlayerInfoName::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (!player) player = TDXPlayerScreens::paramPlayer(*this);
    isInfoName_ = navTitle.empty() || navTitle == "昵称";
    Nav::setNewTitle(navigationItem(), navTitle.empty() ? std::string("昵称") : navTitle);
    finishButton(*this, std::static_pointer_cast<TDXVCPlayerInfoName>(sharedController()));
    setup();
}

void TDXVCPlayerInfoName::setup() {
    input_ = TDXVTextLimitInput::initWithFrame(pf::CGRect{0, 82, tdxw::screenWidth(), 44}, 0);
    input_->setBackgroundColor(pf::UIColor::whiteColor());
    input_->setMaxLength(limit());
    input_->setDelegate(std::static_pointer_cast<TDXVCPlayerInfoName>(sharedController()));
    std::string current;
    if (player) {
        if (isInfoName_) {
            auto nick = player->nickNameText();
            current = nick ? nick->showText() : player->nickName();
            // A name text that has not been resolved shows the code, which is not a name.
            if (current == std::to_string(player->playerCode)) current = player->nickName();
        } else {
            current = player->surname()->surName;
        }
    }
    if (current.empty()) {
        input_->setPlaceholder(isInfoName_ ? "请输入昵称" : "请输入姓氏");
    } else {
        input_->setText(current);
        inputText_ = current;
    }
    view()->addSubview(input_);
    labInput_ = counterLabel(input_->frame());
    labInput_->setText(counter(pf::utf16Length(inputText_), limit()));
    view()->addSubview(labInput_);
}

void TDXVCPlayerInfoName::limitTextLimitInputText(TDXVTextLimitInput&, const std::string& text) {
    inputText_ = text;
    const size_t n = std::min<size_t>(pf::utf16Length(text), static_cast<size_t>(limit()));
    labInput_->setText(counter(n, limit()));
}

void TDXVCPlayerInfoName::saved(const std::string& hudText) {
    if (!hudText.empty()) TDXHUD::showWithType(0, hudText);
    postRefresh(player);
    pullBackAfter(std::static_pointer_cast<TDXViewController>(sharedController()), 1.5);
}

void TDXVCPlayerInfoName::navRightItemClicked() {
    if (inputText_.empty()) {
        TDXHUD::showWithText(std::string(isInfoName_ ? "昵称不能为空" : "姓氏不能为空"));
        return;
    }
    if (hasSet_) return;
    hasSet_ = true;
    input_->setIsBecomFirstResponder(false);
    std::weak_ptr<TDXVCPlayerInfoName> weak =
        std::static_pointer_cast<TDXVCPlayerInfoName>(sharedController());
    const std::string text = inputText_;
    if (isInfoName_) {
        TDXHUD::show();
        const uint64_t code = TDXClientEnv::loginAccountCode();
        TDXLAPIPublic::setElementImage(
            code, 256, text, std::string(), {},
            [weak, text, code](uint64_t, const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                if (!(e && e->succeed())) {
                    TDXHUD::showWithType(2, e ? e->errDesc() : std::string());
                    return;
                }
                TDXHUD::showWithType(0, std::string("设置成功"));
                if (s->player) s->player->setNickName(text);
                auto part = std::make_shared<TDXDataPartion>();
                part->code = code;
                part->type = TDXDataText::getTypeFromCode(code);
                part->setTextShow(text);
                part->textDecode = text;
                TDXDataText::setCacheData(part, true);
                postRefresh(s->player);
                pf::NotificationCenter::defaultCenter().post(TDXPlayerChanged::kName, nullptr,
                                                             {{"object", std::any(code)}});
                pullBackAfter(s, 1.5);
            });
        return;
    }
    TDXLAPIPlayer::getSurNameIndex(
        {text}, [weak](const std::shared_ptr<TDXDataSurname>& found, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || !found || !(e && e->succeed())) return;
            if (found->surName.empty()) {
                TDXAlertView::alertWithTitle(
                    std::string("Velto百家性中暂无此姓氏,将为您保存至 “其它”"),
                    std::vector<std::string>{"知道了"}, [weak](int64_t index, bool) {
                        if (index != 0) return;
                        TDXAlertView::dismissWhileComfirm(true);
                        auto s2 = weak.lock();
                        if (!s2 || !s2->player) return;
                        auto other = TDXData::init<TDXDataSurname>();
                        other->surIndex = 0;
                        other->surName = "其它";
                        s2->player->setSurname(other);
                        s2->saved(std::string());
                    });
                return;
            }
            auto record = TDXData::init<TDXDataPlayer>();
            auto entry = TDXData::init<TDXDataSurname>();
            entry->surIndex = found->surIndex;
            entry->surName = found->surName;
            record->setSurname(entry);
            TDXLAPIPlayer::setPlayerInfo(record, kPlayerSetPersonal, kPlayerSetSurname,
                                         [weak, entry](const TDXDataErrorPtr& e2) {
                                             auto s2 = weak.lock();
                                             if (!s2) return;
                                             if (!(e2 && e2->succeed())) {
                                                 TDXHUD::showWithText(e2 ? e2->errDesc() : "");
                                                 return;
                                             }
                                             if (s2->player) s2->player->setSurname(entry);
                                             s2->saved("设置姓氏成功");
                                         });
        });
}

void TDXVCPlayerInfoName::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
    labInput_.reset();
    player.reset();
    inputText_.clear();
}

// ---- user-visible ID ----

std::string TDXVCPlayerInfoNumber::idName() const {
    auto ed = issuer();
    return ed ? ed->issuerNameTDID : std::string();
}

void TDXVCPlayerInfoNumber::viewDidLoad() {
    TDXViewController::viewDidLoad();
    navTitle = idName();
    Nav::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCPlayerInfoNumber::setupData() {
    if (!dataPlayer) dataPlayer = TDXPlayerScreens::paramPlayer(*this);
}

void TDXVCPlayerInfoNumber::setup() {
    const double w = tdxw::screenWidth();
    const std::string name = idName();
    auto top = std::make_shared<pf::UILabel>(pf::CGRect{10, 74, w - 20, 20});
    top->setNumberOfLines(0);
    top->setFont(tdxw::theme().font_Content());
    top->setTextColor(tdxw::theme().color_Content());
    top->setText("朋友们可以通过" + name + "找到你");
    top->sizeToFit();
    view()->addSubview(top);
    const double y = top->frame().origin.y + top->frame().size.height + 12;
    input_ = TDXVTextLimitInput::initWithFrame(pf::CGRect{0, y, w, 44}, 0);
    input_->setBackgroundColor(pf::UIColor::whiteColor());
    input_->setKeyType(pf::UIKeyboardType::ASCIICapable);
    input_->setMaxLength(20);
    input_->setDelegate(std::static_pointer_cast<TDXVCPlayerInfoNumber>(sharedController()));
    view()->addSubview(input_);
    checkButton_ = std::make_shared<pf::UIButton>(pf::CGRect{w - 50, y, 50, 44});
    checkButton_->setBackgroundColor(tdxw::theme().color_16a8ef());
    checkButton_->setTitle("检测", pf::UIControlStateNormal);
    checkButton_->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    checkButton_->titleLabel()->setFont(tdxw::theme().font_Title());
    std::weak_ptr<TDXVCPlayerInfoNumber> weak =
        std::static_pointer_cast<TDXVCPlayerInfoNumber>(sharedController());
    checkButton_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->checkBtn();
    });
    view()->addSubview(checkButton_);
    auto hint = std::make_shared<pf::UILabel>(pf::CGRect{10, y + 44 + 5, w - 20, 40});
    hint->setNumberOfLines(0);
    hint->setFont(tdxw::theme().font_Content());
    hint->setTextColor(tdxw::theme().color_Content());
    hint->setText(name + "只能设置一次，4~20位，可包含字母、数值、下划线和减号，必须以字母开头");
    view()->addSubview(hint);
}

void TDXVCPlayerInfoNumber::limitTextLimitInputText(TDXVTextLimitInput&, const std::string& text) {
    if (!isVaild_) checkStr_ = text;
}

bool TDXVCPlayerInfoNumber::limitTextLimitInputShouldChangeTextInRange(TDXVTextLimitInput& input,
                                                                       pf::NSRange,
                                                                       const std::string& text) {
    if (text == "\n") {
        input.setIsBecomFirstResponder(false);
        return false;
    }
    return !isVaild_;
}

bool TDXVCPlayerInfoNumber::checkStr(const std::string& text) {
    if (auto refusal = TDXPlayerIdRule::refusal(text, idName())) {
        TDXHUD::showWithText(*refusal);
        return false;
    }
    return true;
}

void TDXVCPlayerInfoNumber::checkBtn() {
    if (input_) input_->setIsBecomFirstResponder(false);
    if (!checkStr(checkStr_)) return;
    auto candidate = TDXData::init<TDXDataPlayer>();
    candidate->tidemarID = checkStr_;
    std::weak_ptr<TDXVCPlayerInfoNumber> weak =
        std::static_pointer_cast<TDXVCPlayerInfoNumber>(sharedController());
    TDXLAPIPlayer::setPlayerInfo(candidate, kPlayerSetHome, 1, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s) return;
        // The service answers "no such player" (522) for an ID nobody holds.
        if (!(e && e->errStatus == 522)) {
            TDXHUD::showWithText("当前" + s->idName() + "不可用");
            return;
        }
        TDXHUD::showWithText("当前" + s->idName() + "可用");
        finishButton(*s, s);
        s->isVaild_ = true;
        if (s->input_) {
            if (auto* f = s->input_->textField()) f->setEnabled(false);
            s->input_->setUserInteractionEnabled(false);
        }
        if (s->checkButton_) s->checkButton_->setEnabled(false);
    });
}

void TDXVCPlayerInfoNumber::navRightItemClicked() {
    if (!isVaild_) {
        TDXHUD::showWithText("请先检测" + idName());
        return;
    }
    if (input_) input_->setIsBecomFirstResponder(false);
    std::weak_ptr<TDXVCPlayerInfoNumber> weak =
        std::static_pointer_cast<TDXVCPlayerInfoNumber>(sharedController());
    TDXAlertView::alertWithTitle(
        idName() + "确认后将无法修改,确认设置吗?", std::vector<std::string>{"取消", "确定"},
        [weak](int64_t index, bool) {
            if (index != 1) return;
            TDXAlertView::dismissWhileComfirm(true);
            auto s = weak.lock();
            if (!s) return;
            auto candidate = TDXData::init<TDXDataPlayer>();
            candidate->tidemarID = s->checkStr_;
            const std::string id = s->checkStr_;
            TDXLAPIPlayer::setPlayerInfo(
                candidate, kPlayerSetAccount, 0, [weak, id](const TDXDataErrorPtr& e) {
                    auto s2 = weak.lock();
                    if (!s2) return;
                    if (!(e && e->succeed())) {
                        TDXHUD::showWithText(e ? e->errDesc() : std::string());
                        return;
                    }
                    if (s2->dataPlayer) s2->dataPlayer->tidemarID = id;
                    TDXHUD::showWithText("设置" + s2->idName() + "成功");
                    s2->pullBack();
                    postRefresh(s2->dataPlayer);
                });
        });
}

void TDXVCPlayerInfoNumber::cleanSelf() {
    if (hadCleaned()) return;
    TDXViewController::cleanSelf();
}
