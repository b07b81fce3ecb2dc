// The composer, send box and personal page tests run on a 375x667 phone at scale 2, signed in
// as one account and online.
#pragma once

#include <cstdint>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"

inline void signInOnPhone(uint64_t accountCode) {
    TDXBundle::setMainScreenScale(2);
    TDXBundle::setMainScreenBounds({375, 667, false});
    TDXLoginAccount a;
    a.accountCode = accountCode;
    TDXClientEnv::setLoginAccount(a);
    TDXClientEnv::setOffline(false);
}
