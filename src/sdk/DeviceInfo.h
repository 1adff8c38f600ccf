#pragma once
// What the vendor SDKs are told about the device.

#include <string>

namespace engine {
class SettingsStore;
}

namespace sdk {

// A stable identifier of this installation: 32 random hexadecimal digits made at the first call and kept
// in the stored settings ("device_unique_identifier"). It identifies nothing outside the game's data.
std::string DeviceUniqueIdentifier(engine::SettingsStore& settings);

}  // namespace sdk
