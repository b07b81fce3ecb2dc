#include "client/settings/TDXVCLeftPanelOpinion.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/base/notification.h"
#include "platform/base/utf16.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

std::shared_ptr<TDXVCLeftPanelOpinion> opinionScreen(TDXVCLeftPanelOpinion* vc) {
    return std::static_pointer_cast<TDXVCLeftPanelOpinion>(vc->sharedController());
}

bool composingChinese(const pf::UITextView& tv) {
    return pf::UIApplication::sharedApplication().inputLanguage() == "zh-Hans" &&
           tv.markedTextRange().has_value();
}

}  // namespace

TDXVCLeftPanelOpinion::TDXVCLeftPanelOpinion() = default;
TDXVCLeftPanelOpinion::~TDXVCLeftPanelOpinion() = default;

void TDXVCLeftPanelOpinion::viewDidLoad() {
    TDXViewController::viewDidLoad();
    std::weak_ptr<TDXVCLeftPanelOpinion> weak = opinionScreen(this);
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnClicked();
        },
        std::nullopt, std::string("ic_navi_finish"));
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("意见反馈"));
    setup();
    setupData();
}

// The base's back button leaves at once; this screen asks first when text would be lost.
void TDXVCLeftPanelOpinion::setupConfig() {
    TDXViewController::setupConfig();
    auto* nav = navigationController();
    if (!nav || nav->viewControllers().empty() || nav->viewControllers().front().get() == this)
        return;
    std::weak_ptr<TDXVCLeftPanelOpinion> weak = opinionScreen(this);
    TDXNavigationItem::setBackItemWithTarget(
        navigationItem(),
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->leave();
        },
        TDXBundle::localizedString("actBack"));
}

std::string TDXVCLeftPanelOpinion::hintText() const {
    auto is = issuer();
    const std::string name = is ? is->nameApp : std::string();
    return "请输入您对" + name + "的意见与建议";
}

void TDXVCLeftPanelOpinion::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    textView = std::make_shared<pf::UITextView>(pf::CGRect{{0, 80}, {w, 250}});
    textView->setBackgroundColor(pf::UIColor::whiteColor());
    textView->setText("");
    textView->setTextViewDelegate(
        std::static_pointer_cast<pf::UITextViewDelegate>(opinionScreen(this)));
    textView->setFont(theme.font_Chat_Title());
    textView->setTextColor(theme.color_Text());
    textView->scrollEnabled = true;
    textView->returnKeyType = pf::UIReturnKeyType::Done;
    textView->editable = true;
    textView->bounces = true;
    textView->showsVerticalScrollIndicator = false;
    view()->addSubview(textView);

    labPlaceholder = std::make_shared<pf::UILabel>(pf::CGRect{{12, 10}, {w, 15}});
    labPlaceholder->setFont(theme.font_Content());
    labPlaceholder->setTextColor(theme.color_Content());
    labPlaceholder->setText(hintText());
    textView->addSubview(labPlaceholder);

    // A tap anywhere outside the text ends the editing.
    auto control = std::make_shared<pf::UIControl>(view()->bounds());
    std::weak_ptr<TDXVCLeftPanelOpinion> weak = opinionScreen(this);
    control->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->controlClick();
    });
    view()->addSubview(control);
    view()->sendSubviewToBack(control.get());

    pf::NotificationCenter::defaultCenter().addObserver(
        pf::UITextViewTextDidChangeNotification, textView.get(),
        [weak](const pf::Notification&) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->calculator();
        },
        static_cast<TDXViewController*>(this));
    view()->addSubview(setFootView());
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelOpinion::setFootView() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    const double h = TDXBundle::mainScreenScale() > 2 ? 46 : 43;
    const auto& tf = textView->frame();
    auto foot = std::make_shared<pf::UIView>(pf::CGRect{{0, tf.origin.y + tf.size.height}, {w, h}});
    foot->setBackgroundColor(view()->backgroundColor());
    const double line = lineHeightUsed(theme.font_Content());
    labWordLimit =
        std::make_shared<pf::UILabel>(pf::CGRect{{w - 110, (h - line) / 2}, {100, line}});
    labWordLimit->setFont(theme.font_Content());
    labWordLimit->setTextColor(theme.color_Content());
    labWordLimit->setTextAlignment(pf::NSTextAlignment::Right);
    labWordLimit->setText("0/100");
    foot->addSubview(labWordLimit);
    return foot;
}

void TDXVCLeftPanelOpinion::cleanSelf() {
    if (hadCleaned()) return;
    if (textView) textView->setTextViewDelegate(nullptr);
    TDXViewController::cleanSelf();
}

void TDXVCLeftPanelOpinion::btnClicked() {
    controlClick();
}

void TDXVCLeftPanelOpinion::controlClick() {
    for (auto& sub : view()->subviews())
        if (auto* tv = dynamic_cast<pf::UITextView*>(sub.get())) {
            tv->resignFirstResponder();
            if (tv->text().empty()) {
                labPlaceholder->setText(hintText());
                labWordLimit->setText("0/100");
            }
        }
}

void TDXVCLeftPanelOpinion::textViewDidBeginEditing(pf::UITextView&) {
    labPlaceholder->setText("");
}

bool TDXVCLeftPanelOpinion::shouldChangeTextInRange(pf::UITextView&, pf::NSRange range,
                                                    const std::string& text) {
    changeStr = text;
    changeLocation = range.location;
    if (text == "\n") {
        btnClicked();
        return false;
    }
    return true;
}

std::string TDXVCLeftPanelOpinion::cutAtEdit(const std::string& text, size_t location,
                                             const std::string& inserted, size_t limit) {
    const size_t length = pf::utf16Length(text);
    if (length <= limit) return text;
    const size_t excess = length - limit;
    const size_t n = pf::utf16Length(inserted);
    const bool holds = location + n <= length && n >= excess &&
                       pf::substringUtf16(text, {location, n}) == inserted;
    if (!holds) return TDXCutText(text, limit);
    return pf::substringUtf16(text, {0, location}) + TDXCutText(inserted, n - excess) +
           pf::substringUtf16(text, {location + n, length - location - n});
}

void TDXVCLeftPanelOpinion::calculator() {
    if (composingChinese(*textView)) return;
    const std::string text = textView->text();
    if (pf::utf16Length(text) > kLimit) {
        std::string cut = cutAtEdit(text, changeLocation, changeStr, kLimit);
        // The caret stays where the kept part of the edit ends.
        const size_t caret =
            std::min(pf::utf16Length(cut), changeLocation + pf::utf16Length(cut) +
                                               pf::utf16Length(changeStr) - pf::utf16Length(text));
        textView->setText(cut);
        textView->setSelectedRange({caret, 0});
        if (pf::UIApplication::sharedApplication().inputLanguage() == "zh-Hans")
            TDXHUD::showWithText(std::string(TDXVTextLimitInput::kOverLimitText));
    }
    showCount();
}

void TDXVCLeftPanelOpinion::showCount() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%zu/%zu", pf::utf16Length(textView->text()), kLimit);
    labWordLimit->setText(buf);
}

void TDXVCLeftPanelOpinion::leave() {
    textView->resignFirstResponder();
    if (textView->text().empty()) {
        pullBack();
        return;
    }
    std::weak_ptr<TDXVCLeftPanelOpinion> weak = opinionScreen(this);
    TDXAlertView::alertWithTitle(
        std::string("你编辑的反馈意见还未提交,确定要放弃提交并退出页面吗?"),
        std::vector<std::string>{"确认退出", "留在本页"}, [weak](int64_t index, bool) {
            if (index == 0)
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->pullBack();
            TDXAlertView::dismiss();
        });
}
