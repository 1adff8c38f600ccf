/*
 * Reads the identifier back from the settings, or draws and stores a new one.
 */
#include "sdk/DeviceInfo.h"

#include "engine/core/Settings.h"

#include <fmt/format.h>

#include <random>

namespace sdk {

namespace {
constexpr const char* kKey = "device_unique_identifier";
}

std::string DeviceUniqueIdentifier(engine::SettingsStore& settings) {
    std::string id = settings.GetString(kKey);
    if (id.size() == 32) return id;
    std::random_device source;
    std::uniform_int_distribution<unsigned> half(0, 0xFFFF);
    id.clear();
    // Zero padding keeps each group at four digits, so eight groups make the 32 characters that
    // the length check accepts.
    for (int i = 0; i < 8; ++i) id += fmt::format("{:04x}", half(source));
    settings.SetString(kKey, id);
    return id;
}

}  // namespace sdk
