#pragma once
// Reads a file of the source tree's assets/ folder by its path below it ("audio/AudioCatalogue.json"),
// for tests that check the shipped content; none when there is no such file.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace testing_support {

inline const std::filesystem::path kAssetDir = std::filesystem::path(__FILE__).parent_path() / "../../assets";

inline std::optional<std::string> ReadAssetFile(const std::string& path) {
    std::ifstream in(kAssetDir / path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The dungeon scene of the frame and panel tests: the sandbox boss (a target and two posts) on the shipped
// table, kept beside the tests now that every shipped dungeon holds a boss of its own.
inline const std::filesystem::path kSandboxSceneFile =
    std::filesystem::path(__FILE__).parent_path() / "../screens/dungeons/fixtures/Dungeon_Sandbox.json";

inline std::string ReadSandboxScene() {
    std::ifstream in(kSandboxSceneFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
