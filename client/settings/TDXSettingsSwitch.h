// Writes account switches for the settings screens. The request carries a copy made from the
// account's current fields, with the writes still on their way laid over it and the new values
// on top, so a second flip never sends a value the user already changed. The account itself
// takes a value only once the service accepted it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "client/core/TDXDataError.h"
#include "client/foundation/TDXDataAccount.h"

namespace TDXSettingsSwitch {

using Field = uint8_t TDXDataAccount::*;
using Values = std::vector<std::pair<Field, uint8_t>>;
// `latest`: no later write of the same fields was started; a screen redraws from the account
// (reverting on failure) only then, so an old answer never undoes a newer choice.
using Done = std::function<void(const TDXDataErrorPtr& error, bool latest)>;

// The account as the service will hold it once the writes under way succeed.
std::shared_ptr<TDXDataAccount> pendingCopy(const std::shared_ptr<TDXDataAccount>& account);
// The value a field will have once the writes under way succeed.
uint8_t pendingValue(const std::shared_ptr<TDXDataAccount>& account, Field field);

// Sends `values` as settings group `group`; on success they are set on `account`.
void write(const std::shared_ptr<TDXDataAccount>& account, const Values& values, uint32_t group,
           Done done);

}  // namespace TDXSettingsSwitch
