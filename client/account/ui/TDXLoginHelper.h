// Small helpers of the older account screens: their text field, the size a text needs, and
// whether the build serves users abroad.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/font.h"
#include "platform/ui/UITextField.h"

class TDXLoginHelper {
public:
    // White text and cursor on the screens' blue, a light-blue placeholder, the left view shown.
    static std::shared_ptr<pf::UITextField> textFieldWithFrame(const pf::CGRect& frame);
    // Wrapped at the maximum width and cut at the maximum height; zero for an empty text.
    static pf::CGSize sizeOfText(const std::string& text, const pf::UIFont& font, const pf::CGSize& maxSize);
    static bool isForeign() { return false; }
};
