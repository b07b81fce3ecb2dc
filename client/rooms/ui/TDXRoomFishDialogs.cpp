#include "client/rooms/ui/TDXRoomFishDialogs.h"

#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace TDXRoomFishDialogs {

namespace {

// The leading number of a text as an integer reads it (sign allowed); nothing when it is
// beyond any limit used here, so an endless row of digits cannot overflow.
std::optional<int64_t> integerValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > 10'000'000) return std::nullopt;
    }
    return negative ? -v : v;
}

}  // namespace

bool bubbleFishAccepts(const std::string& current, const std::string& typed) {
    auto v = integerValue(current + typed);
    return v && *v <= static_cast<int64_t>(kBubbleFishMax);
}

Checked checkBubbleFish(const std::string& text) {
    if (text.empty()) return {0, "请输入克数"};
    auto v = integerValue(text);
    if (!v || *v > static_cast<int64_t>(kBubbleFishMax)) return {0, "最大输入255"};
    if (*v <= 0) return {0, "冒泡鱼最少为1g"};
    return {static_cast<uint32_t>(*v), std::nullopt};
}

Checked checkDonation(const std::string& text) {
    auto v = integerValue(text);
    if (v && *v == 0) return {0, "请输入克数"};
    if (!v || *v < 1 || *v > static_cast<int64_t>(kDonationMax))
        return {0, "请输入1~99999之间的数字"};
    return {static_cast<uint32_t>(*v), std::nullopt};
}

std::shared_ptr<pf::UIView> bubbleFishPanel(std::shared_ptr<pf::UITextField>& field) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto view = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 270, 120));
    view->setBackgroundColor(pf::UIColor::whiteColor());
    auto title = std::make_shared<pf::UILabel>(pf::CGRect(0, 20, 270, 20));
    title->setText(" 冒泡鱼设置 ");
    title->setTextAlignment(pf::NSTextAlignment::Center);
    title->setFont(theme.font_Title());
    title->setTextColor(theme.color_Title());
    auto line = std::make_shared<pf::UIView>(pf::CGRect(60, 30, 150, 1));
    line->setBackgroundColor(theme.color_Separate());
    view->addSubview(line);
    // Over the line, on white, so the line reads as two strokes beside the title.
    title->sizeToFit();
    pf::CGRect tf = title->frame();
    title->setFrame(pf::CGRect((270 - tf.size.width) / 2, 20, tf.size.width, 20));
    title->setBackgroundColor(pf::UIColor::whiteColor());
    view->addSubview(title);
    field = std::make_shared<pf::UITextField>(pf::CGRect(10, 60, 250, 31));
    field->keyboardType = pf::UIKeyboardType::NumberPad;
    field->setFont(theme.font_Title());
    field->setTextColor(theme.color_Title());
    field->setPlaceholder("输入冒泡鱼的克数");
    auto unit = std::make_shared<pf::UILabel>(pf::CGRect(0, 0, 70, 31));
    unit->setText("(单位:g)");
    unit->setTextAlignment(pf::NSTextAlignment::Right);
    unit->setFont(theme.font_Content());
    unit->setTextColor(theme.color_Content());
    field->setRightView(unit);
    field->rightViewMode = pf::UITextFieldViewMode::Always;
    view->addSubview(field);
    return view;
}

DonatePanel donatePanel(std::function<void()> donateTapped) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const pf::UIColor blue = pf::UIColor::colorWithRGB255(0x16, 0xa8, 0xef);
    const double line = theme.font_Title().lineHeight();
    DonatePanel p;
    double y = 10;
    auto title = std::make_shared<pf::UILabel>(pf::CGRect(0, y, 270, line));
    title->setText("捐鱼到群");
    title->setTextAlignment(pf::NSTextAlignment::Center);
    title->setFont(theme.font_Title());
    title->setTextColor(blue);
    y += line + 10;
    auto rule = std::make_shared<pf::UIView>(pf::CGRect(10, y, 250, 1));
    rule->setBackgroundColor(theme.color_Separate());
    y += 1 + 10;
    p.balance = std::make_shared<pf::UILabel>(pf::CGRect(10, y, 250, line));
    p.balance->setFont(theme.font_Title());
    y += line + 10;
    p.field = std::make_shared<pf::UITextField>(pf::CGRect(10, y, 250, 31));
    p.field->setBorderStyle(pf::UITextBorderStyle::RoundedRect);
    p.field->keyboardType = pf::UIKeyboardType::NumberPad;
    p.field->textAlignment = pf::NSTextAlignment::Center;
    p.field->setFont(theme.font_Title());
    p.field->setTextColor(theme.color_Title());
    p.field->setTag(kDonateFieldTag);
    y += 31 + 20;
    auto button = std::make_shared<pf::UIButton>(pf::CGRect(107, y, 56, 28));
    button->setTitle("捐鱼", pf::UIControlStateNormal);
    button->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    button->titleLabel()->setFont(theme.font_Title());
    button->setBackgroundColor(blue);
    button->layer().cornerRadius = 3;
    button->addAction(pf::UIControlEventTouchUpInside,
                      [donateTapped = std::move(donateTapped)](pf::UIControl&) {
                          if (donateTapped) donateTapped();
                      });
    y += 28 + 10;
    p.view = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 270, y));
    p.view->setBackgroundColor(pf::UIColor::whiteColor());
    p.view->layer().cornerRadius = 8;
    for (const auto& v : std::initializer_list<std::shared_ptr<pf::UIView>>{title, rule, p.balance,
                                                                            p.field, button})
        p.view->addSubview(v);
    return p;
}

void showBalance(pf::UILabel& label, std::optional<uint64_t> grams) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    if (!grams) {
        label.setText("当前账户剩鱼: 获取失败");
        return;
    }
    const pf::UIFont font = pf::UIFont::systemFontOfSize(15);
    pf::TextAttributes head, amount;
    head.font = amount.font = font;
    head.foregroundColor = theme.color_Title();
    amount.foregroundColor = theme.color_Btn_Red();
    pf::NSMutableAttributedString text(pf::NSAttributedString("当前账户剩鱼:", head));
    text.appendAttributedString(
        pf::NSAttributedString("  " + std::to_string(*grams) + "g", amount));
    label.setAttributedText(std::make_shared<pf::NSAttributedString>(text));
}

}  // namespace TDXRoomFishDialogs
