#include "client/account/ui/TDXServerAddress.h"

#include <cstdlib>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPI.h"
#include "client/foundation/TDXBundle.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/defaults.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

using namespace pf;

namespace TDXServerAddress {

bool isAvailable() {
    return tdxw::theme().runingMode() == 0;
}

bool isDottedIPv4(const std::string& text) {
    int groups = 0;
    size_t i = 0;
    while (true) {
        size_t start = i;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3)
            value = value * 10 + (text[i++] - '0');
        if (i == start || value > 255) return false;
        ++groups;
        if (i == text.size()) return groups == 4;
        if (text[i] != '.' || groups == 4) return false;
        ++i;
    }
}

std::string defaultAddress() {
    return TDXBundle::infoString("TidemarDebugServer");
}

bool addIP(UIView& view) {
    if (!isAvailable()) return false;
    auto press = std::make_shared<UILongPressGestureRecognizer>([](UIGestureRecognizer& g) {
        if (g.state() == UIGestureRecognizerState::Began) setupDebug();
    });
    press->minimumPressDuration = 2.0;
    view.addGestureRecognizer(press);
    return true;
}

namespace {
std::shared_ptr<UITextField> field(const CGRect& frame, int64_t tag, const std::string& text) {
    auto& t = tdxw::theme();
    auto f = std::make_shared<UITextField>(frame);
    f->setTag(tag);
    f->layer().borderWidth = 0.5;
    f->layer().borderColor = t.color_Separate();
    f->layer().cornerRadius = 4;
    f->setLeftView(std::make_shared<UIView>(CGRect(0, 0, 10, frame.size.height)));
    f->leftViewMode = UITextFieldViewMode::Always;
    f->keyboardType = UIKeyboardType::NumbersAndPunctuation;
    f->setFont(t.font_Content());
    f->setTextColor(t.color_Content());
    f->setText(text);
    return f;
}

std::shared_ptr<UILabel> label(const CGRect& frame, const std::string& text) {
    auto& t = tdxw::theme();
    auto l = std::make_shared<UILabel>(frame);
    l->setText(text);
    l->setTextColor(t.color_Title());
    l->setFont(t.font_Title());
    return l;
}
}  // namespace

void setupDebug() {
    if (!isAvailable()) return;
    auto& t = tdxw::theme();
    auto content = std::make_shared<UIView>(CGRect(0, 0, 270, 130));
    content->setBackgroundColor(UIColor::whiteColor());
    auto title = std::make_shared<UILabel>(CGRect(0, 0, 270, 50));
    title->setTag(kTagTitle);
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFont(t.font_Title_Big());
    title->setTextColor(t.color_Title());
    title->setText("自定义服务器地址与端口");
    content->addSubview(title);
    auto addressLabel = label(CGRect(24, 50, 50, 30), "地址：");
    content->addSubview(addressLabel);
    content->addSubview(field(CGRect(addressLabel->frame().maxX(), 50, 140, 30), kTagAddress,
                              TDXClientEnv::localIP()));
    auto portLabel = label(CGRect(24, addressLabel->frame().maxY() + 5, 50, 30), "端口：");
    content->addSubview(portLabel);
    content->addSubview(
        field(CGRect(portLabel->frame().maxX(), portLabel->frame().origin.y, 140, 30), kTagPort,
              std::to_string(TDXClientEnv::localPort())));
    std::weak_ptr<UIView> weak = content;
    TDXAlertView::alertWithView(
        content, std::vector<std::string>{"确定", "重置", "取消"}, [weak](int64_t index, bool) {
            auto c = weak.lock();
            if (!c) return;
            auto* address = dynamic_cast<UITextField*>(c->viewWithTag(kTagAddress));
            auto* port = dynamic_cast<UITextField*>(c->viewWithTag(kTagPort));
            if (!address || !port) return;
            if (index == 0) {
                if (!isDottedIPv4(address->text()) || port->text().empty()) {
                    TDXHUD::showWithText(std::string("输入不合法"));
                    return;
                }
                auto value = static_cast<uint32_t>(std::strtoul(port->text().c_str(), nullptr, 10));
                TDXLAPI::engineSetServer(address->text(), value);
                // Kept for the next launch, which reads them back at the engine start.
                auto& defaults = UserDefaults::standard();
                defaults.setString("localIP", address->text());
                defaults.setInteger("localPort", value);
                defaults.synchronize();
                TDXAlertView::dismiss();
            } else if (index == 1) {
                address->setText(defaultAddress());
                port->setText(kDefaultPort);
            }
        });
}

}  // namespace TDXServerAddress
