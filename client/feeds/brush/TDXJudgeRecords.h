// The judge records: a user's reports and the reports made against him, a fish-police officer's
// work history, the reported content of one task, and one's own police figures. Each keeps the
// packed block it was read from and unpacks its fields from it.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/TDXData.h"

// One report made by the user (a list element of 32 bytes).
class TDXDataReportLists : public TDXDataKind<TDXDataReportLists> {
public:
    static constexpr size_t kSize = 32;
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t code = 0;
    uint32_t ext = 0, fish = 0, reportClass = 0, type = 0, re = 0;
    uint32_t reportTime = 0;
    uint64_t messageCode = 0;
    uint64_t createrCode = 0;

private:
    std::array<uint8_t, kSize> reporter{};
};

// One report made against the user.
class TDXDataReportedLists : public TDXDataKind<TDXDataReportedLists> {
public:
    static constexpr size_t kSize = 32;
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t code = 0;
    uint32_t ext = 0, count = 0, appeal = 0, dispose = 0, reportClass = 0, re = 0;
    uint32_t reportTime = 0;
    uint64_t messageCode = 0;
    uint64_t re2 = 0;

private:
    std::array<uint8_t, kSize> beporter{};
};

// One review task of a police officer's work history; code and token address its details.
class TDXDataGetjobHistory : public TDXDataKind<TDXDataGetjobHistory> {
public:
    static constexpr size_t kSize = 32;
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t code = 0;
    uint32_t ext = 0, judge = 0, result = 0, final = 0, type = 0, re = 0;
    uint32_t createTime = 0;
    uint32_t token = 0;

private:
    std::array<uint8_t, kSize> checked{};
};

// The reported content of one task, from the answer's first list element.
class TDXDataBeportedDetail : public TDXDataKind<TDXDataBeportedDetail> {
public:
    static constexpr size_t kSize = 64;
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t messageCode = 0;
    uint64_t createrCode = 0;
    uint64_t where = 0;
    uint64_t reserved = 0;

private:
    std::array<uint8_t, kSize> beported{};
};

// One's own police figures, from the answer's first list element.
class TDXDataMyPoliceInfo : public TDXDataKind<TDXDataMyPoliceInfo> {
public:
    static constexpr size_t kSize = 72;
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t policeCode = 0;
    uint16_t judgeClass = 0;  // bit i: work class i
    uint16_t level = 0;       // 0 ordinary user, 1-3 the police rank
    uint16_t re = 0;
    uint32_t policeMonth = 0, policeTotal = 0, policeCount = 0, policeError = 0, policeLock = 0;
    uint32_t policeDayPoint = 0, policeMonthPoint = 0, policeTotalPoint = 0;
    uint32_t reportCount = 0, reportError = 0, breportCount = 0, breportError = 0;
    uint32_t reportDaily = 0, reportLock = 0, reportPoint = 0;

private:
    std::array<uint8_t, kSize> policeInfo{};
};
