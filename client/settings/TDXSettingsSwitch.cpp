#include "client/settings/TDXSettingsSwitch.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "client/contacts/players/TDXLAPIPlayer.h"

namespace TDXSettingsSwitch {

namespace {

struct Pending {
    uint8_t value = 0;
    uint64_t serial = 0;
};

// Writes under way by account and field; main queue only.
// Member pointers have no order, so each account keeps a short list.
using PendingList = std::vector<std::pair<Field, Pending>>;

std::map<const TDXDataAccount*, PendingList>& pendingWrites() {
    static std::map<const TDXDataAccount*, PendingList> p;
    return p;
}

uint64_t nextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

PendingList::iterator findField(PendingList& list, Field field) {
    return std::find_if(list.begin(), list.end(),
                        [field](const auto& p) { return p.first == field; });
}

}  // namespace

std::shared_ptr<TDXDataAccount> pendingCopy(const std::shared_ptr<TDXDataAccount>& account) {
    if (!account) return nullptr;
    auto copy = std::make_shared<TDXDataAccount>(*account);
    auto it = pendingWrites().find(account.get());
    if (it != pendingWrites().end())
        for (const auto& [field, p] : it->second) (*copy).*field = p.value;
    return copy;
}

uint8_t pendingValue(const std::shared_ptr<TDXDataAccount>& account, Field field) {
    if (!account) return 0;
    auto it = pendingWrites().find(account.get());
    if (it != pendingWrites().end()) {
        auto f = findField(it->second, field);
        if (f != it->second.end()) return f->second.value;
    }
    return (*account).*field;
}

void write(const std::shared_ptr<TDXDataAccount>& account, const Values& values, uint32_t group,
           Done done) {
    if (!account) return;
    auto copy = pendingCopy(account);
    const uint64_t serial = nextSerial();
    auto& pending = pendingWrites()[account.get()];
    for (const auto& [field, value] : values) {
        (*copy).*field = value;
        auto f = findField(pending, field);
        if (f == pending.end())
            pending.emplace_back(field, Pending{value, serial});
        else
            f->second = Pending{value, serial};
    }
    std::weak_ptr<TDXDataAccount> weak = account;
    const TDXDataAccount* key = account.get();
    TDXLAPIPlayer::setPlayerSettingInfo(
        copy, group, [weak, key, values, serial, done](const TDXDataErrorPtr& e) {
            // Fields a later write took over are left to that write.
            Values mine;
            auto it = pendingWrites().find(key);
            for (const auto& [field, value] : values) {
                if (it == pendingWrites().end()) break;
                auto f = findField(it->second, field);
                if (f == it->second.end() || f->second.serial != serial) continue;
                it->second.erase(f);
                mine.emplace_back(field, value);
            }
            if (it != pendingWrites().end() && it->second.empty()) pendingWrites().erase(it);
            auto acc = weak.lock();
            if (acc && e->succeed())
                for (const auto& [field, value] : mine) (*acc).*field = value;
            if (done) done(e, mine.size() == values.size());
        });
}

}  // namespace TDXSettingsSwitch
