#pragma once
// What the tests of the attack and history screens share: the shipped prefabs copied into a test
// package, instances of its resources, and the view manager and the sound manager registered as
// start-up registers them, with a UI and an icon atlas (headless content: placeholders of every name).

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/scene/Resources.h"
#include "framework/SC.h"
#include "support/AssetFile.h"
#include "support/GamePackage.h"
#include "support/Harness.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace maptest {

// Writes `text` as the package's content file `path`.
inline void WriteContent(const testing_support::GamePackage& package, const std::string& path, std::string_view text) {
    const auto file = package.Content() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Copies the source tree's prefabs (resource paths) into the package.
inline void CopyShippedPrefabs(const testing_support::GamePackage& package, std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        const std::string file = std::string(path) + ".json";
        WriteContent(package, file, testing_support::ReadAssetFile(file).value_or(""));
    }
}

// An instance of the package's resource `path` under `parent`.
inline engine::GameObject& InstantiateResource(engine::Platform& platform, const std::string& path,
                                               engine::Transform* parent) {
    engine::GameObject* original = platform.GetResources().Load(path);
    if (!original) throw std::runtime_error("no prefab " + path);
    return engine::GameObject::Instantiate(*original, parent);
}

// Audio calls of the harness so far that are `line` ("play SFX_attack_success 1").
inline long SoundCount(engine::Harness& harness, std::string_view line) {
    auto lines = harness.Audio().Lines();
    return std::count(lines.begin(), lines.end(), std::string(line));
}
// Lines logged so far that contain `part`.
inline long LogCount(engine::Harness& harness, std::string_view part) {
    long n = 0;
    for (const auto& text : harness.Log().Texts()) n += text.find(part) != std::string::npos;
    return n;
}

struct ViewServices {
    kvx::ViewManager* views = nullptr;
    kvx::SoundManager* sound = nullptr;
};

inline ViewServices MakeViewServices() {
    ViewServices s;
    s.views = &engine::GameObject::Create("ViewManager").AddComponent<kvx::ViewManager>();
    s.sound = &engine::GameObject::Create("SoundManager").AddComponent<kvx::SoundManager>();
    tavro::SC::RegisterSingleton(tavro::ShareComponent(*s.views));
    tavro::SC::RegisterSingleton(tavro::ShareComponent(*s.sound));
    s.views->UIAtlas = &engine::GameObject::Create("UIAtlas").AddComponent<engine::Atlas>();
    s.views->IconAtlas = &engine::GameObject::Create("IconAtlas").AddComponent<engine::Atlas>();
    return s;
}

}  // namespace maptest
