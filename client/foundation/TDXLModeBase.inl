// Template part of TDXLModeBase.h.
#pragma once

#include "platform/base/json.h"

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> readModeList(const std::string& path) {
    auto arr = readJsonArrayFile(path);
    if (!arr) return std::nullopt;
    std::vector<std::shared_ptr<T>> out;
    for (const auto& e : *arr) {
        auto r = std::make_shared<T>();
        if (e.is_object()) r->fromJson(e);
        out.push_back(std::move(r));
    }
    return out;
}
