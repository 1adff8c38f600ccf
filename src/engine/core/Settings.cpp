#include "engine/core/Settings.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <string>

namespace engine {

namespace {
const nlohmann::json* Lookup(const nlohmann::json& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}
}  // namespace

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Lookup(values_, key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto* v = Lookup(values_, key);
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Lookup(values_, key);
    return v && v->is_number_float() ? v->get<float>() : defaultValue;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) { values_[std::string(key)] = value; }

void SettingsStore::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }

void SettingsStore::SetFloat(std::string_view key, float value) {
    // Stored as the shortest text that reads back as the same float ("0.3", not "0.30000001192092896").
    values_[std::string(key)] = std::stod(fmt::format("{}", value));
}

bool SettingsStore::HasKey(std::string_view key) const { return Lookup(values_, key) != nullptr; }

std::optional<std::string> SettingsStore::GetText(std::string_view key) const {
    const auto* v = Lookup(values_, key);
    if (!v) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    // Floats as they were stored: 1 reads "1", not "1.0".
    if (v->is_number_float()) return fmt::format("{}", v->get<float>());
    return v->dump();
}

void SettingsStore::DeleteKey(std::string_view key) { values_.erase(std::string(key)); }

void SettingsStore::DeleteAll() { values_ = nlohmann::json::object(); }

FileSettings::FileSettings(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_object()) {
        values_ = std::move(doc);
        return;
    }
    auto aside = file_;
    aside += ".bad";
    std::filesystem::rename(file_, aside, ec);
    Log::Error("stored settings {} are not readable; moved to {}", file_.string(), aside.string());
}

bool FileSettings::Save() {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    auto temp = file_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << values_.dump(2) << '\n';
        out.flush();
        if (!out) {
            Log::Error("cannot write stored settings {}", temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        Log::Error("cannot write stored settings {}: {}", file_.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
