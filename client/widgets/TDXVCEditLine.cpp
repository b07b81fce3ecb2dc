#include "client/widgets/TDXVCEditLine.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/notification.h"
#include "platform/base/utf16.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

struct TDXVCEditLine::FieldDelegate : UITextFieldDelegate {
    TDXVCEditLine* owner = nullptr;
    bool shouldChangeCharactersInRange(UITextField&, NSRange range, const std::string& s) override {
        return owner->shouldChange(range, s);
    }
};

TDXVCEditLine::TDXVCEditLine() = default;
TDXVCEditLine::~TDXVCEditLine() {
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void TDXVCEditLine::setEditType(uint8_t type) {
    struct Preset {
        const char *title, *placeholder, *hud;
        uint32_t max;
    };
    static const Preset presets[] = {
        {"个人昵称", "请输个人昵称", "个人昵称字数不能超过8个字符", 8},
        {"设置群昵称", "请输入群昵称", "群昵称字数不能超过8个字符", 8},
        {"设置群名称", "请输入群名称", "群名称字数不能超过10个字符", 10},
        {"创建桌号", "请输入桌号", "桌号字数不能超过8个字符", 8},
    };
    if (type < 4) {
        navTitle = presets[type].title;
        maxCharacter = presets[type].max;
        placeholder = presets[type].placeholder;
        hudText = presets[type].hud;
    }
    editType_ = type;
}

void TDXVCEditLine::viewDidLoad() {
    auto& t = tdxw::theme();
    std::weak_ptr<TDXVCEditLine> weak = std::static_pointer_cast<TDXVCEditLine>(shared_from_this());
    tdxw::setupEditScreen(*this, navTitle, [weak] {
        if (auto self = weak.lock()) self->clickRightNavItem();
    });

    auto root = view();
    double sw = tdxw::screenWidth();
    double lh = lineHeightUsed(t.font_Content());
    CGRect b = root->bounds();
    auto container = std::make_shared<UIView>(CGRect(b.origin.x, 74, b.size.width, 44));
    container->setBackgroundColor(UIColor::whiteColor());
    root->addSubview(container);
    auto field = std::make_shared<UITextField>(CGRect(5, (44 - lh) / 2, sw - 5, lh));
    field->setFont(t.font_Content());
    field->setTextColor(t.color_Content());
    field->clearButtonMode = UITextFieldViewMode::WhileEditing;
    field->returnKeyType = UIReturnKeyType::Done;
    fieldDelegate_ = std::make_shared<FieldDelegate>();
    fieldDelegate_->owner = this;
    field->delegate = fieldDelegate_;
    container->addSubview(field);
    field->becomeFirstResponder();
    textField_ = field;
    auto lab = std::make_shared<UILabel>(CGRect(sw - 110, 74 + 44 + 8, 100, lh));
    lab->setFont(t.font_Content());
    lab->setTextColor(t.color_Content());
    lab->setTextAlignment(NSTextAlignment::Right);
    root->addSubview(lab);
    labLimit_ = lab;

    NotificationCenter::defaultCenter().addObserver(
        UITextFieldTextDidChangeNotification, field.get(),
        [weak](const Notification&) {
            if (auto self = weak.lock()) self->textFiledEditChanged();
        },
        this);

    field->setText(text);
    setLablimitlength(int32_t(utf16Length(text)));
    lab->setHidden(maxCharacter == 0);
}

void TDXVCEditLine::setLablimitlength(int32_t length) {
    if (auto lab = labLimit_.lock())
        lab->setText(std::to_string(length) + "/" + std::to_string(maxCharacter));
}

bool TDXVCEditLine::shouldChange(NSRange, const std::string& replacement) {
    auto field = textField_.lock();
    if (maxCharacter == 0 || replacement.empty() || !field) return true;
    if (!field->markedTextRange() &&
        utf16Length(field->text()) + utf16Length(replacement) > maxCharacter) {
        TDXHUD::showWithText(hudText);
        return false;
    }
    if (replacement == "\n") {
        field->resignFirstResponder();
        return false;
    }
    return true;
}

void TDXVCEditLine::textFiledEditChanged() {
    auto field = textField_.lock();
    if (maxCharacter == 0 || !field) return;
    bool chinese = UIApplication::sharedApplication().inputLanguage() == "zh-Hans";
    if (chinese && field->markedTextRange()) return;
    if (utf16Length(field->text()) > maxCharacter) {
        field->setText(TDXCutText(field->text(), maxCharacter));
        if (chinese) TDXHUD::showWithText(hudText);
    }
    setLablimitlength(int32_t(utf16Length(field->text())));
}

void TDXVCEditLine::clickRightNavItem() {
    auto field = textField_.lock();
    std::string now = field ? field->text() : text;
    if (isNilOrEmpty(now)) {
        TDXHUD::showWithText(placeholder);
        return;
    }
    view()->endEditing(true);
    if (lblock_) lblock_(false, now);
}

void TDXVCEditLine::pullBack() {
    auto popAndClean = [this] {
        auto keep = shared_from_this();
        cleanSelf();
        if (auto* nav = navigationController()) nav->popViewController(true);
    };
    if (!backBlock_) {
        popAndClean();
        return;
    }
    if (auto field = textField_.lock()) field->resignFirstResponder();
    std::weak_ptr<TDXVCEditLine> weak = std::static_pointer_cast<TDXVCEditLine>(shared_from_this());
    TDXAlertView::alertWithTitle(std::string("是否确定放弃本次编辑"),
                                 std::vector<std::string>{"取消", "确定"},
                                 [weak](int64_t index, bool) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     auto block = self->backBlock_;
                                     if (index != 0) {
                                         auto field = self->textField_.lock();
                                         if (block)
                                             block(true, field ? field->text() : std::string());
                                         auto keep = self;
                                         self->cleanSelf();
                                         if (auto* nav = self->navigationController())
                                             nav->popViewController(true);
                                     } else if (block) {
                                         block(false, std::nullopt);
                                     }
                                     TDXAlertView::dismiss();
                                 });
}

void TDXVCEditLine::cleanSelf() {
    if (hadCleaned_) return;
    NotificationCenter::defaultCenter().removeObserversOf(this);
    textField_.reset();
    labLimit_.reset();
    lblock_ = nullptr;
    backBlock_ = nullptr;
    hadCleaned_ = true;
}
