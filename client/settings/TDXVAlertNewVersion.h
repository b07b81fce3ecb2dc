// The alert body announcing a new client version: its number, size and notes, with "upgrade"
// and, unless the update is forced, "ignore". It only reports the choice through its result
// block; the caller closes it, opens the download and remembers an ignored version.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "client/widgets/TDXVAlertFishCar.h"

class TDXDataVersion;

class TDXVAlertNewVersion : public TDXVAlert {
public:
    static constexpr int64_t kUpgradeTag = 10001;
    static constexpr int64_t kIgnoreTag = 10002;
    // What the result block receives: (choice, NO), 1 for upgrade and 2 for ignore.
    using Result = std::pair<uint8_t, bool>;

    static std::shared_ptr<TDXVAlertNewVersion> initWithDesc(const TDXDataVersion& version,
                                                             bool force);
    void setup(const TDXDataVersion& version, bool force);
    void newVersionClick(const pf::UIView& button);
};
