// The shell's notification names, and how a notification carries its object: under
// kNotificationObject in the user info.
#pragma once

#include <any>
#include <string>

#include "platform/base/notification.h"

constexpr const char* kNotificationObject = "object";

inline void postNotification(const std::string& name, std::any object = {}) {
    pf::UserInfo info;
    if (object.has_value()) info[kNotificationObject] = std::move(object);
    pf::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

// The object of a notification as T, or nullptr.
template <class T>
const T* notificationObject(const pf::Notification& n) {
    return n.info<T>(kNotificationObject);
}
