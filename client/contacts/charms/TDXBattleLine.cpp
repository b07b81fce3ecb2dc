#include "client/contacts/charms/TDXBattleLine.h"

#include "platform/base/utf16.h"

std::string battleRowString(const TDXBattleRow& row, const std::string& key) {
    auto it = row.find(key);
    if (it == row.end()) return {};
    if (const auto* s = std::any_cast<std::string>(&it->second)) return *s;
    return {};
}

std::shared_ptr<TDXVFriendsBattleCell> makeBattleCell(const std::string& reuseIdentifier) {
    return TDXTableViewCellBase::initWithStyle<TDXVFriendsBattleCell>(
        pf::UITableViewCellStyle::Default, reuseIdentifier);
}

std::shared_ptr<pf::NSMutableAttributedString> battleResultLine(const std::string& name,
                                                                const std::string& amount,
                                                                const pf::UIColor& plain,
                                                                const pf::UIColor& accent,
                                                                const pf::UIFont& font) {
    const std::string lead = "落后";
    auto text = std::make_shared<pf::NSMutableAttributedString>(lead + name + amount + "g");
    pf::TextAttributes base;
    base.font = font;
    base.foregroundColor = plain;
    text->setAttributes(base, pf::NSRange{0, text->length()});
    const size_t from = pf::utf16Length(lead) + pf::utf16Length(name);
    text->setForegroundColor(accent, pf::NSRange{from, pf::utf16Length(amount) + 1});
    return text;
}
