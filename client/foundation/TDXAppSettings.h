// The logged-in account's small settings, kept in "AppSetting_config.txt" of the account's
// "Setting" folder as one JSON object keyed by field name. Exists only while an account is
// logged in; screens change a value by name (which saves the file), plain writes stay in memory.
// Also the permission checks, which need no account.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXLModeBase.h"
#include "platform/base/json.h"

class TDXAppSettings : public TDXLModeBase {
public:
    TDXAppSettings();
    const char* className() const override { return "TDXAppSettings"; }

    // The current account's settings, read or created on the first call after a login;
    // nullptr while logged out.
    static std::shared_ptr<TDXAppSettings> sharedInstance();
    // The held settings without loading any.
    static std::shared_ptr<TDXAppSettings> sharedInstanceIfLoaded();
    // Drops the held settings without writing.
    static void dispose();
    // Deletes the account's settings file and drops the held settings.
    static void cleanAppSetting();
    // A sticker plist of the main bundle ("<name>_cn.plist"); empty for an empty name.
    static pf::Json getExpPlistInfo(const std::string& name);
    // The server clock in seconds since 1970 (the device clock without settings).
    static double timeServer();
    // Server clock minus device clock in microseconds; one offset, kept by the command layer
    // (TDXClientEnv), which also stamps commands with it.
    int64_t timeServerSpan() const { return TDXClientEnv::timeServerSpan(); }
    void setTimeServerSpan(int64_t span) { TDXClientEnv::setTimeServerSpan(span); }

    void setDefaultValue();
    void updateRealtime();
    void setValueForKey(const std::string& key, const std::string& stringValue);
    void setValueForKey(const std::string& key, bool boolValue);
    bool hasNew_LeftPanel() const { return hasNew_Friend || hasNew_Setting; }
    // Writes the settings file; false when it could not be written.
    bool save() const;

    std::string configPath_Full() const override;
    std::string fileNameConfig_Full() const override;
    void toJson(pf::Json& obj) const override;
    void fromJson(const pf::Json& obj) override;

#define B bool
#define U8 uint8_t
#define U32 uint32_t
#define U64 uint64_t
#define I64 int64_t
#define D double
#define T std::optional<std::string>
#define L std::vector<pf::Json>
#define X(name, type, def, key, conv, mem) type name{};
#include "client/foundation/TDXAppSettingsFields.inc"
#undef X
#undef B
#undef U8
#undef U32
#undef U64
#undef I64
#undef D
#undef T
#undef L

    // Permission checks. The completion runs at once on the caller's thread when the answer is
    // known, or later on the main queue when the user is asked; it is always called, with false
    // when access is denied, restricted or unavailable.
    using Completion = std::function<void(bool)>;
    static void isAddrassBookAvailable(Completion completion);
    static void isPhotosAvailable(Completion completion);
    static void isCameraAvailable(Completion completion);
    static void isGPSAvailable(Completion completion);
    static void isMicrophoneAvailable(Completion completion);
    static void isBluetoothAvailable(Completion completion);
    static void isActivityAvailable(Completion completion);
    static void isStepCountingAvailable(Completion completion);
    // The standard warning on a refused resource ("通讯录", "相册", "相机", "麦克风").
    static void alertWarning(const std::string& resource);
    static std::string alertWarningTitle(const std::string& resource);
    // Shows an alert with a title and one button; the widgets layer installs the real one.
    static std::function<void(const std::string& title, const std::string& button)>&
    alertPresenter();
};
