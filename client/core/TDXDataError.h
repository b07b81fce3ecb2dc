// The result of every command: status word, answer and request buffers, the command class the
// request went through, a success flag and the display text of the status.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "client/core/TDXTLV.h"

class TDXDataError;

// A command class as a value: its name and the failure texts it adds.
struct TDXAPIClass {
    std::string name;
    std::function<std::optional<std::string>(TDXDataError&)> parseMoreError;
    // The engine's -1 is a success for most classes and a failure for those that set this.
    bool minusOneFails = false;
};

class TDXDataError {
public:
    // Statuses the client itself produces.
    static constexpr int32_t kStatusOffline = -101;
    static constexpr int32_t kStatusClient = -100;

    // An engine answer: the answer bytes are copied (an empty buffer when missing).
    static std::shared_ptr<TDXDataError> errWithStatus(int32_t status, const uint8_t* bytes,
                                                       size_t length,
                                                       std::shared_ptr<TDXTLV> request);
    // The same, taking the answer bytes over.
    static std::shared_ptr<TDXDataError> errWithStatus(int32_t status, TDXBytes&& bytes,
                                                       std::shared_ptr<TDXTLV> request);
    // A status with its request only (no answer buffer).
    static std::shared_ptr<TDXDataError> errWithStatus(int32_t status,
                                                       std::shared_ptr<TDXTLV> request);
    // -100 with the text; status 0 without text when the text is empty.
    static std::shared_ptr<TDXDataError> errWithDesc(const std::string& text);

    int32_t errCMD() const { return tlvOriginal ? static_cast<int32_t>(tlvOriginal->cmd()) : 0; }
    int64_t errParamL() const {
        return tlvOriginal ? static_cast<int64_t>(tlvOriginal->lParam()) : 0;
    }
    int32_t errParamN() const {
        return tlvOriginal ? static_cast<int32_t>(tlvOriginal->nParam()) : 0;
    }

    // Success test; a failure writes one client-log line per call.
    bool succeed();
    // Success without the log line, for code that only routes results.
    static bool isSuccessStatus(int32_t status);
    // Display text, looked up on first read while empty.
    const std::string& errDesc();
    void setErrDesc(const std::string& text) { errDesc_ = text; }
    // True when the answer says the server produced it (tag 35105 non-zero).
    bool isCallbackFromServer() const;
    // True for statuses that mean the session was lost while an account is logged in.
    bool isSessionLost() const;

    // The three steps of the text lookup.
    void parseMore();
    static std::optional<std::string> parseMoreStatus(int32_t status);
    static std::string parseMoreCommon(int32_t status);

    std::shared_ptr<TDXDataError> copy() const;

    int32_t errStatus = 0;
    std::shared_ptr<TDXTLV> tlvResult;
    std::shared_ptr<TDXTLV> tlvOriginal;
    const TDXAPIClass* apiClass = nullptr;

private:
    std::string errDesc_;
};

using TDXDataErrorPtr = std::shared_ptr<TDXDataError>;
