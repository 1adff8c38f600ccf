#pragma once
// The information line "<call>(<arguments>)" written by the views whose screens are not built yet: they
// say what they were asked, so a run shows how far the wiring reached ("DungeonPanelView.Init(3)").
// Numbers and texts are written as they are, enumerations as their numbers, callbacks as "callback"
// (or "none"), records as "info" (or "none") and lists given by pointer as "N items" (or "none").

#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kvx {

namespace detail {

inline std::string CallArgument(std::string_view text) { return "\"" + std::string(text) + "\""; }
inline std::string CallArgument(const char* text) { return CallArgument(std::string_view(text)); }
inline std::string CallArgument(const std::string& text) { return CallArgument(std::string_view(text)); }
inline std::string CallArgument(bool value) { return value ? "true" : "false"; }
template <class T>
    requires std::is_arithmetic_v<T>
std::string CallArgument(T value) {
    return std::to_string(value);
}
template <class T>
    requires std::is_enum_v<T>
std::string CallArgument(T value) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
}
template <class R, class... P>
std::string CallArgument(const std::function<R(P...)>& callback) {
    return callback ? "callback" : "none";
}
template <class T>
std::string CallArgument(const std::shared_ptr<T>& record) {
    return record ? "info" : "none";
}
template <class T>
std::string CallArgument(const std::vector<T>* list) {
    return list ? std::to_string(list->size()) + " items" : "none";
}

}  // namespace detail

template <class... A>
void LogCall(std::string_view call, const A&... args) {
    std::string line(call);
    line += '(';
    bool first = true;
    ((line += (first ? "" : ", ") + detail::CallArgument(args), first = false), ...);
    line += ')';
    engine::Log::Info(line);
}

}  // namespace kvx
