#include "client/account/ui/TDXLoginHelper.h"

#include <algorithm>

#include "client/foundation/TDXColorExt.h"
#include "platform/graphics/attributed_string.h"

using namespace pf;

std::shared_ptr<UITextField> TDXLoginHelper::textFieldWithFrame(const CGRect& frame) {
    auto f = std::make_shared<UITextField>(frame);
    f->setPlaceholder(" ");
    f->setFont(UIFont::systemFontOfSize(14));
    f->setTextColor(UIColor::whiteColor());
    f->setTintColor(UIColor::whiteColor());
    f->leftViewMode = UITextFieldViewMode::Always;
    f->autocorrection = false;
    f->clearButtonMode = UITextFieldViewMode::WhileEditing;
    f->autocapitalizationType = UITextAutocapitalizationType::None;
    f->contentVerticalAlignment = UIControlContentVerticalAlignment::Center;
    f->placeholderColor = colorWithARGBString("#afd6ef");
    return f;
}

CGSize TDXLoginHelper::sizeOfText(const std::string& text, const UIFont& font,
                                  const CGSize& maxSize) {
    if (text.empty()) return CGSize{0, 0};
    TextAttributes a;
    a.font = font;
    CGRect r = NSAttributedString(text, a).boundingRectWithSize(maxSize);
    return CGSize{r.size.width, std::min(r.size.height, maxSize.height)};
}
