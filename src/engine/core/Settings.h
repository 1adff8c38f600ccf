#pragma once
// Stored settings: a typed key-value store of strings, integers and floats. A key holds one type; a
// get of another type answers the default, and a stored number beyond the type's range answers the
// nearest value in range (logged as a warning). FileSettings keeps one JSON file in the data folder
// (written by Save through a temporary file that is synced to the disk before it is renamed over the
// old one, so neither a crash nor a power loss leaves half a file); MemorySettings is the same store
// without a file, for tests.

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    SettingsStore();
    virtual ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    // The stored value as text whatever its type (a number in its shortest form); none when absent.
    std::optional<std::string> GetText(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the values out; true on success (always for the in-memory store).
    virtual bool Save() = 0;
    // True when stored settings existed but could not be read, so the store started empty: what it
    // answers until the next successful Save may not be what was stored.
    virtual bool WasUnreadable() const { return false; }

protected:
    // One JSON object, held by pointer so that includers need not compile the JSON library.
    std::unique_ptr<nlohmann::json> values_;
};

class MemorySettings final : public SettingsStore {
public:
    bool Save() override { return true; }
};

class FileSettings final : public SettingsStore {
public:
    // Reads `file` when it exists. A file that does not parse is logged and moved aside (".bad"), so
    // the next Save does not destroy what was in it; something else at that path (a folder) is logged
    // and left alone. Either way the store starts empty and WasUnreadable answers true.
    explicit FileSettings(std::filesystem::path file);
    bool Save() override;
    bool WasUnreadable() const override { return unreadable_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    bool unreadable_ = false;
};

}  // namespace engine
