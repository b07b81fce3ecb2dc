#include "client/account/ui/TDXVLoginViews.h"

#include <cfloat>

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountFlow.h"
#include "client/account/ui/TDXLoginHelper.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIGestureRecognizer.h"

using namespace pf;

namespace {
UIColor pale() {
    return colorWithARGBString("#f0fafe");
}
UIColor rule() {
    return colorWithARGBString("#afd8ef");
}

std::shared_ptr<CALayer> ruleLayer() {
    auto l = CALayer::layer();
    l->backgroundColor = rule();
    return l;
}

std::string appName() {
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    return issuer ? issuer->nameApp : std::string();
}
}  // namespace

// ---- row ----

std::shared_ptr<TDXVLoginDetailCell> TDXVLoginDetailCell::initWithFrame(const CGRect& frame,
                                                                        int32_t cellType) {
    auto c = std::make_shared<TDXVLoginDetailCell>();
    c->setFrame(frame);
    c->cellType_ = cellType;
    c->setupUI();
    return c;
}

std::shared_ptr<UITextField> TDXVLoginDetailCell::getTextField() {
    auto f = std::make_shared<UITextField>();
    f->setPlaceholder(" ");
    f->setFont(UIFont::systemFontOfSize(14));
    f->setTextColor(pale());
    f->setTintColor(UIColor::whiteColor());
    f->leftViewMode = UITextFieldViewMode::Always;
    f->autocorrection = false;
    f->clearButtonMode = UITextFieldViewMode::WhileEditing;
    f->autocapitalizationType = UITextAutocapitalizationType::None;
    f->contentVerticalAlignment = UIControlContentVerticalAlignment::Center;
    f->placeholderColor = pale().colorWithAlphaComponent(0.5);
    return f;
}

void TDXVLoginDetailCell::setupUI() {
    setBackgroundColor(UIColor::clearColor());
    labTitle_ = std::make_shared<UILabel>();
    labTitle_->setFont(UIFont::systemFontOfSize(14));
    labTitle_->setTextColor(pale());
    labTitle_->setTextAlignment(NSTextAlignment::Left);
    addSubview(labTitle_);
    layerLine_ = ruleLayer();
    layer().addSublayer(layerLine_);
    switch (cellType_) {
        case kChooser:
            imgVArrow_ = std::make_shared<UIImageView>(imageWithFileName("ic_cell_arrow_right"));
            addSubview(imgVArrow_);
            labDetail_ = std::make_shared<UILabel>();
            labDetail_->setFont(UIFont::systemFontOfSize(14));
            labDetail_->setTextColor(pale());
            labDetail_->setTextAlignment(NSTextAlignment::Right);
            addSubview(labDetail_);
            button_ = UIButton::buttonWithType(UIButtonType::Custom);
            addSubview(button_);
            break;
        case kCode:
            textField_ = getTextField();
            addSubview(textField_);
            layerLineV_ = ruleLayer();
            layer().addSublayer(layerLineV_);
            button_ = UIButton::buttonWithType(UIButtonType::Custom);
            button_->setTitle("获取", UIControlStateNormal);
            button_->setTitleFont(tdxw::theme().font_14());
            button_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            button_->setTitleColor(pale(), UIControlStateHighlighted);
            addSubview(button_);
            break;
        case kField:
        case kPassword:
            textField_ = getTextField();
            textField_->setSecureTextEntry(cellType_ == kPassword);
            addSubview(textField_);
            break;
        default:
            break;
    }
    setNeedsLayout();
}

void TDXVLoginDetailCell::layoutSubviews() {
    UIView::layoutSubviews();
    double w = bounds().size.width, h = bounds().size.height;
    labTitle_->setFrame(CGRect(0, 0, 70, h));
    layerLine_->frame = CGRect(0, h - 0.5, w, 0.5);
    switch (cellType_) {
        case kField:
        case kPassword:
            textField_->setFrame(CGRect(70, 0, w - 70, h));
            break;
        case kCode:
            button_->setFrame(CGRect(w - 60, 0, 60, h));
            layerLineV_->frame = CGRect(w - 60, 5, 0.5, h - 10);
            textField_->setFrame(CGRect(70, 0, w - 130, h));
            break;
        case kChooser:
            imgVArrow_->setFrame(CGRect(w - 15, (h - 15) / 2, 15, 15));
            labDetail_->setFrame(CGRect(w - 170, 0, 150, h));
            button_->setFrame(bounds());
            break;
        default:
            break;
    }
}

void TDXVLoginDetailCell::setTitle(const std::string& text) {
    title_ = text;
    labTitle_->setText(text);
}

void TDXVLoginDetailCell::setPlaceHolder(const std::string& text) {
    placeHolder_ = text;
    if (textField_) textField_->setPlaceholder(text);
}

void TDXVLoginDetailCell::setAreaDesc(const std::string& text) {
    areaDesc_ = text;
    if (labDetail_) labDetail_->setText(text);
}

// ---- footer ----

std::shared_ptr<TDXVLoginDetailFooter> TDXVLoginDetailFooter::initWithFrame(const CGRect& frame,
                                                                            int32_t type) {
    auto f = std::make_shared<TDXVLoginDetailFooter>();
    f->setFrame(frame);
    f->type_ = type;
    f->setupUI();
    return f;
}

void TDXVLoginDetailFooter::setupUI() {
    double w = frame().size.width;
    switch (type_) {
        case 0: {
            btnService_ = UIButton::buttonWithType(UIButtonType::Custom);
            btnService_->setFrame(CGRect(0, 12, 12, 12));
            btnService_->setImage(imageWithFileName("ic_login_rulechoose_nor"),
                                  UIControlStateNormal);
            btnService_->setImage(imageWithFileName("ic_login_rulechoose_pre"),
                                  UIControlStateSelected);
            btnService_->setUserInteractionEnabled(false);
            btnService_->setSelected(true);
            addSubview(btnService_);
            auto lab = std::make_shared<UILabel>(CGRect(17, 12, 120, 12));
            lab->setText("同意应用服务条款");
            lab->setTextColor(pale());
            lab->setFont(tdxw::theme().font_11());
            addSubview(lab);
            btnArea_ = UIButton::buttonWithType(UIButtonType::Custom);
            btnArea_->setFrame(CGRect(0, 0, 120, 40));
            btnArea_->addAction(UIControlEventTouchUpInside,
                                [this](UIControl&) { agreeServiceTerms(); });
            addSubview(btnArea_);
            btnDetail_ = UIButton::buttonWithType(UIButtonType::Custom);
            btnDetail_->setFrame(CGRect(w - 45, 0, 45, 35));
            btnDetail_->imageEdgeInsets = UIEdgeInsets{14, 25, 17, 1};
            btnDetail_->setImage(imageWithFileName("ic_login_ruledetail_nor"),
                                 UIControlStateNormal);
            btnDetail_->setImage(imageWithFileName("ic_login_ruledetail_pre"),
                                 UIControlStateHighlighted);
            btnDetail_->addAction(UIControlEventTouchUpInside,
                                  [this](UIControl&) { turnServiceDetail(); });
            addSubview(btnDetail_);
            break;
        }
        case 1:
            setFooterWithText(
                "密码由6-16个字符组成,"
                "不能带空格，为了您的账户资产安全，请设置区别其他软件的密码登入" +
                appName());
            break;
        case 2:
            setFooterWithText("若您游客身份进入过" + appName() + "，可以从相册选择" + appName() +
                              "游客ID进行关联，将数据合并到新账户");
            break;
        case 4:
            setFooterWithText("密码由6-16个字符组成，不能带空格");
            break;
        default:
            break;
    }
}

void TDXVLoginDetailFooter::setFooterWithText(const std::string& text) {
    auto icon = std::make_shared<UIImageView>(CGRect(0, 12, 12, 12));
    icon->setImage(imageWithFileName("ic_login_exclamation"));
    icon->setBackgroundColor(UIColor::clearColor());
    addSubview(icon);
    UIFont font = UIFont::systemFontOfSize(11);
    CGSize size = TDXLoginHelper::sizeOfText(text, font, CGSize{frame().size.width - 12, FLT_MAX});
    auto lab = std::make_shared<UILabel>(CGRect(17, 10, size.width, size.height));
    lab->setText(text);
    lab->setTextColor(pale().colorWithAlphaComponent(0.5));
    lab->setFont(font);
    lab->setBackgroundColor(UIColor::clearColor());
    lab->setNumberOfLines(0);
    addSubview(lab);
}

void TDXVLoginDetailFooter::agreeServiceTerms() {
    btnService_->setSelected(!btnService_->isSelected());
    if (auto d = delegate.lock()) d->agreeTermsDidChanged(btnService_->isSelected());
}

void TDXVLoginDetailFooter::turnServiceDetail() {
    if (auto d = delegate.lock()) d->turnServiceDetailButtonDidClicked();
}

// ---- bar ----

std::shared_ptr<TDXVLoginNavigationBar> TDXVLoginNavigationBar::initWithFrame(const CGRect& frame) {
    auto b = std::make_shared<TDXVLoginNavigationBar>();
    b->setFrame(frame);
    double s = tdxw::screenWidth();
    b->labTitle_ = std::make_shared<UILabel>(CGRect((s - 200) / 2, 0, 200, frame.size.height));
    b->labTitle_->setTextColor(tdxw::theme().color_ffffff());
    b->labTitle_->setFont(UIFont::systemFontOfSize(18));
    b->labTitle_->setTextAlignment(NSTextAlignment::Center);
    b->addSubview(b->labTitle_);
    return b;
}

void TDXVLoginNavigationBar::setTitle(const std::string& text) {
    labTitle_->setText(text);
}

void TDXVLoginNavigationBar::setDividerLine(bool show) {
    showDividerLine_ = show;
    if (show && !viewDividerLine_) {
        CGSize size = frame().size;
        viewDividerLine_ = std::make_shared<UIView>(CGRect(0, size.height - 0.5, size.width, 0.5));
        viewDividerLine_->setBackgroundColor(rule());
        addSubview(viewDividerLine_);
    }
    if (viewDividerLine_) viewDividerLine_->setHidden(!show);
}

void TDXVLoginNavigationBar::setLeftButton(std::function<void()> action, const std::string& nor,
                                           const std::string& high) {
    setButton(true, std::move(action), nor, high);
}

void TDXVLoginNavigationBar::setRightButton(std::function<void()> action, const std::string& nor,
                                            const std::string& high) {
    setButton(false, std::move(action), nor, high);
}

void TDXVLoginNavigationBar::setButton(bool left, std::function<void()> action,
                                       const std::string& nor, const std::string& high) {
    double s = tdxw::screenWidth(), h = frame().size.height;
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setFrame(CGRect(left ? 0 : s - 43, 0, 43, h));
    b->setImage(imageWithFileName(nor), UIControlStateNormal);
    b->setImage(imageWithFileName(high), UIControlStateHighlighted);
    b->addAction(UIControlEventTouchUpInside, [action = std::move(action)](UIControl&) {
        if (action) action();
    });
    addSubview(b);
}

// ---- hotline ----

std::shared_ptr<TDXVLoginTidemarService> TDXVLoginTidemarService::initWithFrame(
    const CGRect& frame) {
    auto v = std::make_shared<TDXVLoginTidemarService>();
    v->setFrame(frame);
    auto lab = std::make_shared<UILabel>(v->bounds());
    lab->setFont(UIFont::systemFontOfSize(12));
    lab->setTextColor(tdxw::theme().color_ffffff());
    lab->setTextAlignment(NSTextAlignment::Center);
    lab->setUserInteractionEnabled(true);
    const std::string head = "客服热线：";
    const std::string number = TDXLAPILogin::hotline();
    TextAttributes plain;
    plain.font = UIFont::systemFontOfSize(12);
    plain.foregroundColor = UIColor::whiteColor();
    auto text =
        std::make_shared<NSMutableAttributedString>(NSAttributedString(head + number, plain));
    text->setUnderlineStyle(NSUnderlineStyleSingle,
                            NSRange{utf16Length(head), utf16Length(number)});
    lab->setAttributedText(text);
    std::weak_ptr<TDXVLoginTidemarService> weak = v;
    lab->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto s = weak.lock()) s->labServerPhoneClicked();
        }));
    v->addSubview(lab);
    v->labServerPhone_ = lab;
    return v;
}

void TDXVLoginTidemarService::layoutSubviews() {
    UIView::layoutSubviews();
    if (labServerPhone_) labServerPhone_->setFrame(bounds());
}

void TDXVLoginTidemarService::labServerPhoneClicked() {
    TDXAccountFlow::offerHotlineCall();
}
