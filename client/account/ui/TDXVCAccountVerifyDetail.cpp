#include "client/account/ui/TDXVCAccountVerifyDetail.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <numbers>

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXLoginHelper.h"
#include "client/account/ui/TDXVCAccountVerify.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {
const char* const kPlaceholderName = "好友";
const char* const kPlaceholderNameFilled = "渔友";
}  // namespace

// ---- candidate ----

std::shared_ptr<TDXVAccountVerifyItem> TDXVAccountVerifyItem::initWithFrame(const CGRect& frame) {
    auto v = std::make_shared<TDXVAccountVerifyItem>();
    v->setFrame(frame);
    v->setupUI();
    return v;
}

void TDXVAccountVerifyItem::setupUI() {
    setBackgroundColor(UIColor::clearColor());
    btnIcon_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnIcon_->setBackgroundColor(UIColor::clearColor());
    btnIcon_->setBackgroundImage(imageWithFileName("ic_default_player"), UIControlStateNormal);
    btnIcon_->setBackgroundImage(imageWithFileName("ic_default_player"), UIControlStateHighlighted);
    btnIcon_->addAction(UIControlEventTouchUpInside,
                        [this](UIControl&) { setSelected(!selected_); });
    addSubview(btnIcon_);
    auto& t = tdxw::theme();
    auto text = TDXDataText::initWithText(kPlaceholderName, 0xFFFFFFFFu);
    richTextView_ = TDXRichTextView::initWithTDXDataText(
        text,
        std::static_pointer_cast<TDXRichTextViewDelegate>(
            std::static_pointer_cast<TDXVAccountVerifyItem>(shared_from_this())),
        CGRect(0, 70, 70, lineHeightUsed(t.font_10())));
    richTextView_->setHidden(true);
    addSubview(richTextView_);
}

void TDXVAccountVerifyItem::layoutSubviews() {
    UIView::layoutSubviews();
    double w = bounds().size.width;
    btnIcon_->setFrame(CGRect((w - 54) / 2, (w - 54) / 2, 54, 54));
    if (showName_) {
        CGSize used = richTextView_->frame().size;
        richTextView_->setFrame(
            CGRect((w - used.width) / 2, btnIcon_->frame().maxY() + 5, used.width, used.height));
    }
}

void TDXVAccountVerifyItem::setupData() {
    auto& t = tdxw::theme();
    auto text = TDXDataText::initWithText(kPlaceholderNameFilled, 0xFFFFFFFFu);
    text->font = TDXFontSpec{{}, t.fontSize_10(), false};
    TDXRichTextView::sizeOfTDXDataText(*text, bounds().size.width);
    richTextView_->redrawViewWithTDXDataText(text);
    richTextView_->setFrame(CGRect(0, 0, text->widthUsed, text->heightUsed));
    setNeedsLayout();
}

void TDXVAccountVerifyItem::setSelected(bool on) {
    selected_ = on;
    if (!on) {
        if (sharpLayer_) sharpLayer_->removeFromSuperlayer();
        sharpLayer_.reset();
        return;
    }
    addLayerToView(*this);
}

void TDXVAccountVerifyItem::addLayerToView(UIView& view) {
    if (sharpLayer_) sharpLayer_->removeFromSuperlayer();
    CGRect f = btnIcon_->frame();
    auto ring = CAShapeLayer::layer();
    ring->path = UIBezierPath::bezierPathWithArcCenter(f.center(), f.size.width / 2 + 3, 0,
                                                       2 * std::numbers::pi, false);
    ring->fillColor = UIColor::clearColor();
    ring->strokeColor = colorWithARGBString("#afd6ef");
    ring->lineWidth = 2;
    ring->frame = view.bounds();
    view.layer().addSublayer(ring);
    sharpLayer_ = ring;
}

void TDXVAccountVerifyItem::setShowName(bool on) {
    showName_ = on;
    richTextView_->setHidden(!on);
    setNeedsLayout();
}

// ---- pages ----

std::string TDXVCAccountVerifyDetail::appName() const {
    auto is = issuer();
    return is ? is->nameApp : std::string();
}

void TDXVCAccountVerifyDetail::setupConfig() {
    TDXViewController::setupConfig();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(colorWithARGBString("#2d9ad2"));
}

void TDXVCAccountVerifyDetail::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupUI();
    setupData();
}

void TDXVCAccountVerifyDetail::setupUI() {
    double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    auto root = view();
    navBar_ = TDXVLoginNavigationBar::initWithFrame(CGRect(0, 20, w, 50));
    navBar_->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<TDXVCAccountVerifyDetail> weak =
        std::static_pointer_cast<TDXVCAccountVerifyDetail>(sharedController());
    navBar_->setLeftButton(
        [weak] {
            if (auto me = weak.lock()) me->pullBack();
        },
        "ic_login_back_nor", "ic_login_back_pre");
    root->addSubview(navBar_);
    root->layer().addSublayer(lineWithFrame(CGRect(0, 70, w, 0.5)));
    double top = navBar_->frame().maxY();
    scrollview_ = std::make_shared<UIScrollView>(CGRect(0, top, w, h - top));
    scrollview_->setContentSize(scrollview_->frame().size);
    root->addSubview(scrollview_);

    double s = scrollview_->frame().size.width;
    std::string app = appName();
    switch (verifyType) {
        case kAvatar: {
            navBar_->setTitle("头像验证");
            labTips_ = setTipsText("请选择你曾经使用的 ", "1 个头像");
            labTips_->setFrame(CGRect(12, 12, s - 24, 20));
            setupVerifyAreaWithName(false);
            double content =
                std::max(items_.back()->frame().maxY() + 120, scrollview_->contentSize().height);
            scrollview_->setContentSize(CGSize{s, content});
            setButton(CGRect(12, content - 80, s - 24, 40), "下一步",
                      &TDXVCAccountVerifyDetail::btnConfirmClicedToFriendVerify);
            break;
        }
        case kFriend: {
            navBar_->setTitle("好友验证");
            labTips_ = setTipsText("请选择你在" + app + "中的 ", "3 个好友");
            labTips_->setFrame(CGRect(12, 12, s - 24, 20));
            setupVerifyAreaWithName(true);
            double content =
                std::max(items_.back()->frame().maxY() + 140, scrollview_->contentSize().height);
            scrollview_->setContentSize(CGSize{s, content});
            auto next = setButton(CGRect(12, content - 100, s - 24, 40), "下一步",
                                  &TDXVCAccountVerifyDetail::btnConfirmClicedToFinalVerify);
            auto& t = tdxw::theme();
            auto note = std::make_shared<UILabel>(
                CGRect(0, next->frame().maxY() + 12, s, lineHeightUsed(t.font_11())));
            note->setFont(t.font_13());
            note->setTextColor(colorWithARGBString("#afd6ef"));
            note->setTextAlignment(NSTextAlignment::Center);
            note->setText("注：若没有" + app + "好友，请直接点击【下一步】");
            scrollview_->addSubview(note);
            break;
        }
        case kWrong:
            navBar_->setTitle("登录验证结果");
            setupForResult(2, "你的登录验证信息有误，请重新验证", "退出" + app,
                           &TDXVCAccountVerifyDetail::btnLogoutClicek, "重新验证",
                           &TDXVCAccountVerifyDetail::btnVerifyAgainClicked);
            break;
        case kWrongThree:
            navBar_->setTitle("登录验证结果");
            setupForResult(3,
                           "您在本机的登录验证结果错误3次，账号处于保护状态，24小时内【手机不在身边"
                           "?】验证方式将被锁定，"
                           "不可使用任意新设备操作此验证，您可以选择【通过短信验证身份】或者使用常"
                           "用手机设备登录此" +
                               app + "账号。",
                           "退出" + app, &TDXVCAccountVerifyDetail::btnLogoutClicek,
                           "通过短信验证身份", &TDXVCAccountVerifyDetail::btnVerifySmsClicked);
            break;
        default:
            break;
    }
}

std::shared_ptr<UILabel> TDXVCAccountVerifyDetail::setTipsText(const std::string& first,
                                                               const std::string& main) {
    auto& t = tdxw::theme();
    auto l = std::make_shared<UILabel>();
    l->setFont(t.font_13());
    TextAttributes a, b;
    a.font = b.font = t.font_13();
    a.foregroundColor = colorWithARGBString("#a2d0ee");
    b.foregroundColor = UIColor::whiteColor();
    auto text = std::make_shared<NSMutableAttributedString>(NSAttributedString(first, a));
    text->appendAttributedString(NSAttributedString(main, b));
    l->setAttributedText(text);
    scrollview_->addSubview(l);
    return l;
}

void TDXVCAccountVerifyDetail::setupVerifyAreaWithName(bool withNames) {
    items_.clear();
    double s = scrollview_->frame().size.width;
    double w = (s - 36 - 24) / 4, h = withNames ? w + 5 : w;
    for (int i = 0; i < kCandidates; ++i) {
        int c = i % 4, r = i / 4;
        auto item = TDXVAccountVerifyItem::initWithFrame(
            CGRect(12 + c * (w + 12), labTips_->frame().maxY() + 12 + r * (h + 12), w, h));
        item->setTag(1000 + i);
        item->setShowName(withNames);
        scrollview_->addSubview(item);
        items_.push_back(item);
    }
}

std::shared_ptr<UIButton> TDXVCAccountVerifyDetail::setButton(
    const CGRect& frame, const std::string& title, void (TDXVCAccountVerifyDetail::*action)()) {
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setFrame(frame);
    b->setTitleFont(tdxw::theme().font_15());
    customStyle(*b, "#ffffff", 3);
    b->setTitle(title, UIControlStateNormal);
    b->setTitleColor(colorWithARGBString("#2d9ad2"), UIControlStateNormal);
    std::weak_ptr<TDXVCAccountVerifyDetail> weak =
        std::static_pointer_cast<TDXVCAccountVerifyDetail>(sharedController());
    b->addAction(UIControlEventTouchUpInside, [weak, action](UIControl&) {
        if (auto me = weak.lock()) ((*me).*action)();
    });
    scrollview_->addSubview(b);
    return b;
}

void TDXVCAccountVerifyDetail::setupForResult(int kind, const std::string& desc,
                                              const std::string& firstTitle,
                                              void (TDXVCAccountVerifyDetail::*firstAction)(),
                                              const std::string& secondTitle,
                                              void (TDXVCAccountVerifyDetail::*secondAction)()) {
    auto& t = tdxw::theme();
    double s = scrollview_->frame().size.width, f = scrollview_->frame().size.height;
    auto img = std::make_shared<UIImageView>(CGRect((s - 50) / 2, 50, 50, 84));
    img->setImage(imageWithFileName("ic_login_phone"));
    scrollview_->addSubview(img);
    CGSize size = TDXLoginHelper::sizeOfText(desc, t.font_15(), CGSize{s - 24, FLT_MAX});
    labDesc_ = std::make_shared<UILabel>(CGRect(12, img->frame().maxY() + 27, s - 24, size.height));
    labDesc_->setFont(t.font_15());
    labDesc_->setTextColor(t.color_ffffff());
    labDesc_->setNumberOfLines(0);
    labDesc_->setBackgroundColor(UIColor::clearColor());
    labDesc_->setTextAlignment(kind == 2 ? NSTextAlignment::Center : NSTextAlignment::Left);
    labDesc_->setText(desc);
    scrollview_->addSubview(labDesc_);
    setButton(CGRect(12, f - 80, s - 24, 40), firstTitle, firstAction);
    setButton(CGRect(12, f - 132, s - 24, 40), secondTitle, secondAction);
}

void TDXVCAccountVerifyDetail::setupData() {
    for (int i = 0; i < kCandidates && i < static_cast<int>(items_.size()); ++i)
        items_[static_cast<size_t>(i)]->setupData();
}

void TDXVCAccountVerifyDetail::push(int32_t type) {
    auto next = std::make_shared<TDXVCAccountVerifyDetail>();
    next->verifyType = type;
    if (auto* nav = navigationController()) nav->pushViewController(next, true);
}

void TDXVCAccountVerifyDetail::btnConfirmClicedToFriendVerify() {
    push(kFriend);
}

void TDXVCAccountVerifyDetail::btnConfirmClicedToFinalVerify() {
    selected_.clear();
    for (auto& item : items_)
        if (item->isSelected()) selected_.push_back(item);
    push(selected_.empty() ? kWrong : kWrongThree);
}

void TDXVCAccountVerifyDetail::btnVerifyAgainClicked() {
    auto* nav = navigationController();
    if (!nav) return;
    auto stack = nav->viewControllers();
    for (auto& vc : stack) {
        auto* page = dynamic_cast<TDXVCAccountVerifyDetail*>(vc.get());
        if (page && page->verifyType == kAvatar) {
            nav->popToViewController(vc.get(), true);
            break;
        }
    }
    std::printf("mArrControllers : %zu\n", stack.size());
}

void TDXVCAccountVerifyDetail::btnVerifySmsClicked() {
    auto* nav = navigationController();
    if (!nav) return;
    auto stack = nav->viewControllers();
    for (auto& vc : stack) {
        if (dynamic_cast<TDXVCAccountVerify*>(vc.get())) {
            nav->popToViewController(vc.get(), true);
            return;
        }
    }
}

// Leaving goes through the app's own logout and back to the login screen; the process stays.
void TDXVCAccountVerifyDetail::btnLogoutClicek() {
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在退出"));
    auto done = [] {
        TDXHUD::dismiss();
        if (auto app = AppDelegate::shared()) app->changeRootToVc(1);
    };
    TDXLAPILogin::logout(done, [done](const std::string&) { done(); });
}
