// The diary book's command class: asks the engine for today's diary figures of the logged-in
// user (join days, harvest, tank, a fish born today) and the related issuer and entity lists.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/core/TDXLAPI.h"

class TDXLAPIDiary : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIDiary"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue queue, TDXResultBlock block) {
        cmdPostAs(apiClassOf<TDXLAPIDiary>(), tlv, std::move(queue), std::move(block));
    }

    using Entries = std::vector<std::shared_ptr<TDXDataFishRankEx>>;
    // On failure: 0, 0, 0, false, two empty lists and the error.
    using DiaryBlock = std::function<void(int32_t days, int32_t room, int32_t tank, bool added,
                                          const Entries& issuers, const Entries& entities,
                                          const TDXDataErrorPtr& error)>;
    // Answers on the main queue. Each list holds at most four entries, without empty slots.
    static void diaryInfo(DiaryBlock block);
};
