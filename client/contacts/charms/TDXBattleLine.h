// The rows of the comparison and charm heat pages (dictionaries with "title", "image" and "lv",
// shown by the friends' comparison row cell) and the result line both pages draw:
// "落后<name><amount>g" with the amount and the closing g in blue.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "client/contacts/friends/TDXVFriendCell.h"
#include "platform/graphics/attributed_string.h"

using TDXBattleRow = std::map<std::string, std::any>;

// The row's string under a key, empty when it holds none.
std::string battleRowString(const TDXBattleRow& row, const std::string& key);
// A comparison row cell, set up once.
std::shared_ptr<TDXVFriendsBattleCell> makeBattleCell(const std::string& reuseIdentifier);

// "落后" + name + amount + "g". The name is inserted as a value, never read as a format; the
// amount and "g" take `accent`, the rest `plain`.
std::shared_ptr<pf::NSMutableAttributedString> battleResultLine(const std::string& name,
                                                                const std::string& amount,
                                                                const pf::UIColor& plain,
                                                                const pf::UIColor& accent,
                                                                const pf::UIFont& font);
