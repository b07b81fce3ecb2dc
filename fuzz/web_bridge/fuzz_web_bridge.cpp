// Messages pages send through the web view's script bridge: the message text as the web
// engine hands it over, the view's check of the page's origin, and the native functions'
// reading of every argument the way the screens read them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/web/FakeWebEngine.h"
#include "platform/web/UIWebView.h"

namespace {

const std::string kSecret = "s3cr3t";

void Read_All(const pf::Json& args) {
    for (size_t i = 0; i < 4; ++i) {
        pf::scriptArgText(args, i);
        pf::scriptArgInt64(args, i);
        pf::scriptArgNumber(args, i);
        if (auto j = pf::scriptArgJson(args, i)) pf::jsonInt(*j, "elementCode");
    }
}

pf::UIWebView& View() {
    static std::shared_ptr<pf::UIWebView> view = [] {
        auto v = std::make_shared<pf::UIWebView>(pf::CGRect(0, 0, 320, 480));
        std::map<std::string, pf::UIWebView::ScriptFunction> functions;
        for (const char* name :
             {"closeWebView", "copyString", "codeString", "openMap", "setCaseId"})
            functions[name] = Read_All;
        v->setScriptFunctions(std::move(functions), "https://pages.example");
        v->loadRequest(pf::URLRequest::withURL("https://pages.example/a.html"));
        pf::FakeWebEngine::last()->finishLoad("page");
        return v;
    }();
    return *view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    pf::UIWebView& view = View();
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto call = pf::decodeScriptCall(text, kSecret)) {
        if (!call->args.is_array()) __builtin_trap();
        static_cast<pf::FakeWebEngine&>(view.engine()).callFunction(call->name, call->args);
    }
    return 0;
}
