#include "client/account/ui/TDXAccountViews.h"

#include <algorithm>
#include <cctype>

#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXViewExt.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace TDXAccountViews {

UIColor tint() {
    return colorWithARGBString("#159fe3");
}

std::shared_ptr<UITextField> field(const CGRect& frame, const std::string& placeholder) {
    auto& t = tdxw::theme();
    auto f = std::make_shared<UITextField>(frame);
    f->setPlaceholder(placeholder);
    f->placeholderColor = t.color_d7d7d7();
    f->setFont(UIFont::systemFontOfSize(16));
    f->setTextColor(t.color_333333());
    f->autocorrection = false;
    f->autocapitalizationType = UITextAutocapitalizationType::None;
    f->clearButtonMode = UITextFieldViewMode::WhileEditing;
    f->contentVerticalAlignment = UIControlContentVerticalAlignment::Center;
    return f;
}

std::shared_ptr<UIView> row(const CGRect& frame) {
    auto v = std::make_shared<UIView>(frame);
    v->setBackgroundColor(UIColor::whiteColor());
    double w = frame.size.width, h = frame.size.height;
    v->layer().addSublayer(lineWithFrame(CGRect(0, 0, w, 0.5)));
    v->layer().addSublayer(lineWithFrame(CGRect(0, h - 0.5, w, 0.5)));
    return v;
}

std::shared_ptr<UIButton> codeButton(const CGRect& frame) {
    auto& t = tdxw::theme();
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setFrame(frame);
    b->setTitleFont(t.font_16());
    b->setTitle("获取", UIControlStateNormal);
    b->setTitleColor(tint(), UIControlStateNormal);
    b->setTitleColor(t.color_Content(), UIControlStateHighlighted);
    b->setTitleColor(t.color_Content(), UIControlStateDisabled);
    return b;
}

std::shared_ptr<UIButton> actionButton(const CGRect& frame, const std::string& title) {
    auto& t = tdxw::theme();
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setFrame(frame);
    b->layer().cornerRadius = 5;
    b->layer().masksToBounds = true;
    b->setTitleFont(t.font_17());
    b->setTitle(title, UIControlStateNormal);
    b->setTitleColor(t.color_ffffff(), UIControlStateNormal);
    b->setBackgroundColorForState(tint(), UIControlStateNormal);
    b->setBackgroundColorForState(colorWithARGBString("#cccccc"), UIControlStateHighlighted);
    b->setBackgroundColorForState(colorWithARGBString("#cccccc"), UIControlStateDisabled);
    return b;
}

std::shared_ptr<UITextField> labeledRow(UIView& parent, double y, const std::string& label,
                                        const std::string& placeholder, bool topLine) {
    auto& t = tdxw::theme();
    double w = tdxw::screenWidth();
    auto r = std::make_shared<UIView>(CGRect(0, y, w, 44));
    r->setBackgroundColor(t.color_ffffff());
    if (topLine) r->layer().addSublayer(lineWithFrame(CGRect(0, 0, w, 0.5)));
    r->layer().addSublayer(lineWithFrame(CGRect(0, 43.5, w, 0.5)));
    parent.addSubview(r);
    auto lab = std::make_shared<UILabel>(CGRect(18, 1, 60, 42));
    lab->setText(label);
    lab->setFont(t.font_16());
    lab->setTextColor(t.color_333333());
    r->addSubview(lab);
    double x = lab->frame().maxX();
    auto f = field(CGRect(x, 1, w - x, 42), placeholder);
    f->returnKeyType = UIReturnKeyType::Go;
    r->addSubview(f);
    return f;
}

std::shared_ptr<UIView> ruleLabel(UIView& parent, double y, const std::string& text) {
    auto& t = tdxw::theme();
    double w = tdxw::screenWidth() - 36;
    CGSize size = TDXRichTextView::sizeOfText(text, TDXFontSpec{{}, t.fontSize_13(), false}, w);
    auto lab = std::make_shared<UILabel>(CGRect(18, y, w, std::max(size.height + 5, 20.0)));
    lab->setText(text);
    lab->setFont(t.font_13());
    lab->setTextColor(t.color_Content());
    lab->setNumberOfLines(0);
    parent.addSubview(lab);
    return lab;
}

std::optional<std::string> passwordProblem(const std::string& password) {
    if (password.empty()) return "密码不能为空";
    if (password.find(' ') != std::string::npos) return "密码不能包含空格";
    size_t n = utf16Length(password);
    if (n < 6 || n > 16) return "密码长度为6-16个字符";
    return std::nullopt;
}

std::string stripCountryPrefix(const std::string& text) {
    static const char* const kPrefixes[] = {"+86", "86", "(+86)", "(86)", "（+86）", "（86）"};
    for (const char* p : kPrefixes) {
        std::string prefix = p;
        if (text.rfind(prefix, 0) == 0) return text.substr(prefix.size());
    }
    return text;
}

bool readsAsInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

}  // namespace TDXAccountViews
