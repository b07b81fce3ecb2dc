#include "client/widgets/TDXVCEditMultiLine.h"

#include <cctype>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

bool carrierNumber(std::string_view s) {
    if (s.size() != 11) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    char a = s[1], b = s[2];
    if (s[0] != '1') return false;
    switch (a) {
        case '3':
        case '8':
            return true;
        case '5':
            return b != '4';
        case '7':
            return b == '6' || b == '7' || b == '8';
        case '4':
            return b == '5' || b == '7';
        default:
            return false;
    }
}

}  // namespace

bool TDXIsMobileNumber(const std::string& text) {
    std::string_view s = text;
    if (!s.empty() && (s.front() == '+' || s.front() == '/')) s.remove_prefix(1);
    for (std::string_view tail : {"＊", "/", "*", "|"}) {
        if (s.size() > tail.size() && s.substr(s.size() - tail.size()) == tail) {
            std::string_view body = s.substr(0, s.size() - tail.size());
            for (std::string_view prefix : {"", "0", "86", "17951"})
                if (body.substr(0, prefix.size()) == prefix &&
                    carrierNumber(body.substr(prefix.size())))
                    return true;
        }
    }
    for (std::string_view prefix : {"", "0", "86", "17951"})
        if (s.substr(0, prefix.size()) == prefix && carrierNumber(s.substr(prefix.size())))
            return true;
    return false;
}

struct TDXVCEditMultiLine::ViewDelegate : UITextViewDelegate {
    TDXVCEditMultiLine* owner = nullptr;
    bool shouldChangeTextInRange(UITextView&, NSRange range, const std::string& s) override {
        return owner->shouldChange(range, s);
    }
    void textViewDidChange(UITextView&) override { owner->textViewDidChange(); }
};

TDXVCEditMultiLine::TDXVCEditMultiLine() = default;
TDXVCEditMultiLine::~TDXVCEditMultiLine() = default;

const std::string& TDXVCEditMultiLine::hudText() {
    if (isNilOrEmpty(hudText_)) hudText_ = kDefaultHud;
    return hudText_;
}

void TDXVCEditMultiLine::setType(int8_t type) {
    type_ = type;
    switch (type) {
        case 0:
        case 2:
            break;
        case 1:
            navTitle = "群签名";
            maxCharacter = 35;
            hudText_ = "群的字数不超过35个";
            placeholder = "请输入签名";
            break;
        case 3:
            navTitle = "申诉";
            placeholder = "请输入您的申述理由";
            topTitle = "申述理由";
            break;
        case 4:
            navTitle = "申请加入";
            placeholder = "请输入验证申请";
            topTitle = "您需要发送验证申请，等到对方通过";
            break;
        case 5:
            navTitle = "编辑公告";
            maxCharacter = 1000;
            hudText_ = "公告不能超过1000个字";
            placeholder = "请填写公告内容";
            break;
        default:
            hudText_ = kDefaultHud;
            break;
    }
}

void TDXVCEditMultiLine::setAData(const std::shared_ptr<TDXData>& data, bool isRoom) {
    if (data && isRoom) setType(1);
}

void TDXVCEditMultiLine::viewDidLoad() {
    auto& t = tdxw::theme();
    std::weak_ptr<TDXVCEditMultiLine> weak =
        std::static_pointer_cast<TDXVCEditMultiLine>(shared_from_this());
    tdxw::setupEditScreen(*this, navTitle, [weak] {
        if (auto self = weak.lock()) self->clickRightNavItem();
    });

    auto root = view();
    double sw = tdxw::screenWidth();
    double lh = lineHeightUsed(t.font_Content());
    CGRect b = root->bounds();
    auto contain = std::make_shared<UIView>(CGRect(b.origin.x, 74, b.size.width, 120));
    contain->setBackgroundColor(UIColor::whiteColor());
    root->addSubview(contain);
    auto tv = std::make_shared<UITextView>(CGRect(5, 0, sw - 15, 120));
    tv->returnKeyType = UIReturnKeyType::Done;
    tv->setFont(t.font_Content());
    tv->setTextColor(t.color_Content());
    viewDelegate_ = std::make_shared<ViewDelegate>();
    viewDelegate_->owner = this;
    tv->setTextViewDelegate(viewDelegate_);
    contain->addSubview(tv);
    tv->becomeFirstResponder();
    if (!isNilOrEmpty(topTitle)) {
        auto top = std::make_shared<UILabel>(CGRect(10, 74, sw - 24, lh));
        top->setBackgroundColor(UIColor::clearColor());
        top->setTextColor(t.color_Content());
        top->setFont(t.font_Content());
        top->setText(topTitle);
        root->addSubview(top);
        labTop_ = top;
        contain->setFrame(CGRect(0, 74 + lh + 5, sw, 80));
    }
    CGRect cf = contain->frame();
    auto lab =
        std::make_shared<UILabel>(CGRect(sw - 110, cf.origin.y + cf.size.height + 8, 100, lh));
    lab->setFont(t.font_Content());
    lab->setTextColor(t.color_Content());
    lab->setTextAlignment(NSTextAlignment::Right);
    root->addSubview(lab);
    if (type_ == 4) {
        // Plain rows in the look of the standard one-line cells.
        double rowH = tdxw::isLargeScreen() ? 53 : 50;
        double y = lab->frame().origin.y + lab->frame().size.height;
        auto row = [&](const std::string& title, std::shared_ptr<UITextField>& field) {
            auto r = std::make_shared<UIView>(CGRect(0, y, sw, rowH));
            r->setBackgroundColor(t.color_ffffff());
            auto l = std::make_shared<UILabel>(CGRect(12, 0, 60, rowH));
            l->setText(title);
            l->setFont(t.font_Title());
            l->setTextColor(t.color_Title());
            r->addSubview(l);
            field = std::make_shared<UITextField>(CGRect(80, 0, sw - 92, rowH));
            field->setBackgroundColor(UIColor::clearColor());
            field->setFont(t.font_Title());
            field->setTextColor(t.color_Content());
            field->setPlaceholder("必填");
            r->addSubview(field);
            auto line = std::make_shared<UIView>(
                CGRect(0.1, rowH - t.height_Separate(), sw, t.height_Separate()));
            line->setBackgroundColor(t.color_Separate());
            r->addSubview(line);
            root->addSubview(r);
            y += rowH;
        };
        row("姓名", txtFName_);
        row("手机号", txtFPhone_);
    }
    viewContain_ = contain;
    textView_ = tv;
    labLimit_ = lab;
    tv->setText(text);
    setLablimitlength(int32_t(utf16Length(text)));
    lab->setHidden(maxCharacter == 0);
}

void TDXVCEditMultiLine::setLablimitlength(int32_t length) {
    if (auto lab = labLimit_.lock())
        lab->setText(std::to_string(length) + "/" + std::to_string(maxCharacter));
}

bool TDXVCEditMultiLine::shouldChange(NSRange, const std::string& replacement) {
    auto tv = textView_.lock();
    if (maxCharacter == 0 || replacement.empty() || !tv) return true;
    if (!tv->markedTextRange() &&
        utf16Length(tv->text()) + utf16Length(replacement) > maxCharacter) {
        TDXHUD::showWithText(hudText());
        return false;
    }
    if (replacement == "\n") {
        tv->resignFirstResponder();
        return false;
    }
    return true;
}

void TDXVCEditMultiLine::textViewDidChange() {
    auto tv = textView_.lock();
    if (maxCharacter == 0 || !tv) return;
    bool chinese = UIApplication::sharedApplication().inputLanguage() == "zh-Hans";
    if (chinese && tv->markedTextRange()) return;
    if (utf16Length(tv->text()) > maxCharacter) {
        tv->setText(TDXCutText(tv->text(), maxCharacter));
        if (chinese) TDXHUD::showWithText(hudText());
    }
    setLablimitlength(int32_t(utf16Length(tv->text())));
}

void TDXVCEditMultiLine::clickRightNavItem() {
    auto tv = textView_.lock();
    if (tv) tv->resignFirstResponder();
    std::vector<std::string> texts{tv ? tv->text() : text};
    if (type_ == 4) {
        std::string name = txtFName_ ? txtFName_->text() : std::string();
        std::string phone = txtFPhone_ ? txtFPhone_->text() : std::string();
        if (isNilOrEmpty(name)) return TDXHUD::showWithText(std::string("请填写姓名"));
        if (isNilOrEmpty(phone)) return TDXHUD::showWithText(std::string("请填写手机号"));
        if (!TDXIsMobileNumber(phone)) return TDXHUD::showWithText(std::string("请填写有效手机号"));
        texts.push_back(name);
        texts.push_back(phone);
    }
    if (lblock_) lblock_(false, texts);
}

void TDXVCEditMultiLine::pullBack() {
    auto leave = [](TDXVCEditMultiLine& screen) {
        auto keep = screen.shared_from_this();
        screen.cleanSelf();
        if (auto* nav = screen.navigationController()) nav->popViewController(true);
    };
    if (!backBlock_) return leave(*this);
    if (auto tv = textView_.lock()) tv->resignFirstResponder();
    std::weak_ptr<TDXVCEditMultiLine> weak =
        std::static_pointer_cast<TDXVCEditMultiLine>(shared_from_this());
    TDXAlertView::alertWithTitle(std::string("是否确定放弃本次编辑"),
                                 std::vector<std::string>{"取消", "确定"},
                                 [weak, leave](int64_t index, bool) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     auto block = self->backBlock_;
                                     if (index != 0) {
                                         auto tv = self->textView_.lock();
                                         if (block) block(true, tv ? tv->text() : std::string());
                                         leave(*self);
                                     } else if (block) {
                                         block(false, std::nullopt);
                                     }
                                     TDXAlertView::dismiss();
                                 });
}

void TDXVCEditMultiLine::cleanSelf() {
    if (hadCleaned_) return;
    textView_.reset();
    viewContain_.reset();
    labLimit_.reset();
    labTop_.reset();
    lblock_ = nullptr;
    backBlock_ = nullptr;
    hadCleaned_ = true;
}
