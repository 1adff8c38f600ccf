/*
 * Holds settings as members of one JSON object in memory and answers typed reads from it. The
 * getters look a key up and check the stored JSON kind before converting, so a missing key or
 * another kind gives the caller's default; the setters replace the member whatever kind it had.
 * The file-backed store fills that object once, in its constructor, and changes reach the disk
 * only when Save writes the whole object.
 */
#include "engine/core/Settings.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>


#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace engine {

namespace {
// The pointer refers into the JSON object, so use it before the store changes.
const nlohmann::json* Lookup(const nlohmann::json& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}
}  // namespace

// An object from the start, since erasing by key on a JSON null throws.
SettingsStore::SettingsStore() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

SettingsStore::~SettingsStore() = default;

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Lookup(*values_, key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto* v = Lookup(*values_, key);
    if (!v || !v->is_number_integer()) return defaultValue;
    constexpr std::int64_t kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    std::int64_t stored = 0;
    // Read as signed, 18446744073709551615 would turn into -1 and pass as in range. Storing kHigh
    // + 1 instead makes the clamp give kHigh and the comparison below warn.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(kHigh))
        stored = kHigh + 1;  // beyond any int, whatever its size
    else
        stored = v->get<std::int64_t>();
    const auto value = static_cast<int>(std::clamp(stored, kLow, kHigh));
    if (value != stored) Log::Warning("stored setting {} holds {}, out of range; {} is used", key, v->dump(), value);
    return value;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Lookup(*values_, key);
    if (!v || !v->is_number_float()) return defaultValue;
    constexpr double kLargest = std::numeric_limits<float>::max();
    const double stored = v->get<double>();
    const auto value = static_cast<float>(std::clamp(stored, -kLargest, kLargest));
    // Compared with the limits, not with the narrowed value: a double 0.3 differs from its float
    // by rounding alone and would warn on each read.
    if (stored < -kLargest || stored > kLargest)
        Log::Warning("stored setting {} holds {}, out of range; {} is used", key, v->dump(), value);
    return value;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) { (*values_)[std::string(key)] = value; }

void SettingsStore::SetInt(std::string_view key, int value) { (*values_)[std::string(key)] = value; }

void SettingsStore::SetFloat(std::string_view key, float value) {
    // Stored as the shortest text that reads back as the same float ("0.3", not "0.30000001192092896").
    (*values_)[std::string(key)] = std::stod(fmt::format("{}", value));
}

bool SettingsStore::HasKey(std::string_view key) const { return Lookup(*values_, key) != nullptr; }

std::optional<std::string> SettingsStore::GetText(std::string_view key) const {
    const auto* v = Lookup(*values_, key);
    if (!v) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    // Floats as they were stored: 1 reads "1", not "1.0".
    if (v->is_number_float()) return fmt::format("{}", v->get<float>());
    // Integers give their digits; a list or other kind found in the file gives its JSON text.
    return v->dump();
}

void SettingsStore::DeleteKey(std::string_view key) { values_->erase(std::string(key)); }

void SettingsStore::DeleteAll() { *values_ = nlohmann::json::object(); }

FileSettings::FileSettings(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    if (!std::filesystem::exists(status)) return;
    // Set ahead of the attempt, so that only a successful parse clears it.
    unreadable_ = true;
    if (!std::filesystem::is_regular_file(status)) {
        // Not moved: whatever stands there is not ours. Saving fails until it is gone.
        Log::Error("stored settings {} are not a file; they start empty", file_.string());
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, bad text gives a discarded value, which is no object; an empty file
    // ends up there too.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (in && doc.is_object()) {
        *values_ = std::move(doc);
        unreadable_ = false;
        return;
    }
    auto aside = file_;
    aside += ".bad";
    std::filesystem::rename(file_, aside, ec);
    Log::Error("stored settings {} are not readable; moved to {}", file_.string(), aside.string());
}

bool FileSettings::Save() {
    std::string error;
    if (!WriteFileAtomically(file_, values_->dump(2) + '\n', error)) {
        Log::Error("cannot write stored settings {}", error);
        return false;
    }
    // The file now holds what the store answers; after a failed write the flag stays as it was.
    unreadable_ = false;
    return true;
}

}  // namespace engine
