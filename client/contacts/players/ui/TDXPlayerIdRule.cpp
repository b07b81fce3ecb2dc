#include "client/contacts/players/ui/TDXPlayerIdRule.h"

#include "platform/base/utf16.h"

namespace TDXPlayerIdRule {

std::optional<std::string> refusal(const std::string& id, const std::string& idName) {
    const std::u16string units = pf::toUtf16(id);
    if (units.size() < 4 || units.size() > 20) return idName + "长度为4~20位";
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        const bool first = i == 0;
        if (c >= 0x80) {
            // Chinese and other wide characters; anything else outside ASCII is refused as well,
            // since no ID the server hands out can hold it.
            if (first) return idName + "必须以英文开头";
            if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) return idName + "不可包含中文字符";
            return idName + "不能有非法字符";
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
        if (first) return idName + "必须以英文开头";
        if (c >= '0' && c <= '9') continue;
        if (c == '_' || c == '-' || c == '+') continue;
        return idName + "不能有非法字符";
    }
    return std::nullopt;
}

}  // namespace TDXPlayerIdRule
