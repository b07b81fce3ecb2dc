// What the friend screens take from the friend records and the friend row: a record's identity
// code and shown name, and the row every person list here shows a friend in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/UITableView.h"

namespace TDXFriendsData {

inline TDXThemeConfig& theme() {
    return TDXThemeConfig::sharedInstance();
}
// Sizes come in pairs: the second on screens of scale above 2.
inline bool bigScreen() {
    return TDXBundle::mainScreenScale() > 2;
}
inline double screenWidth() {
    return TDXBundle::mainScreenBounds().width;
}
inline double screenHeight() {
    return TDXBundle::mainScreenBounds().height;
}

inline uint64_t codeOf(const TDXDataFriend& f) {
    return f.playerCode;
}
inline uint64_t groupCodeOf(const TDXDataFriendGroup& g) {
    return g.code;
}
// The shown name: the note name, else the nickname.
std::string nameOf(TDXDataFriend& f);
// The shown names of a list, in its order.
std::vector<std::string> namesOf(const std::vector<TDXFriendPtr>& list);

// The friend row of the person lists, filled with `f`; the last row's line runs full width.
double cellHeight();
std::shared_ptr<pf::UITableViewCell> friendCell(pf::UITableView& tv, const std::string& reuse,
                                                const TDXFriendPtr& f, bool last);

}  // namespace TDXFriendsData
