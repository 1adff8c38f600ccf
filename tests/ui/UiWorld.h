#pragma once
// A headless platform with the main scene's two services: a view manager and a sound manager on their
// own objects, registered in the service container as start-up registers them. The container is
// emptied when the world is made and when it goes.

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "framework/SC.h"
#include "support/Harness.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ui_testing {

struct UiWorld {
    UiWorld() : UiWorld(engine::HarnessOptions{}) {}
    explicit UiWorld(engine::HarnessOptions options) : harness((Reset(), std::move(options))) {
        views = &engine::GameObject::Create("ViewManager").AddComponent<kvx::ViewManager>();
        sound = &engine::GameObject::Create("SoundManager").AddComponent<kvx::SoundManager>();
        tavro::SC::RegisterSingleton(tavro::ShareComponent(*views));
        tavro::SC::RegisterSingleton(tavro::ShareComponent(*sound));
    }
    ~UiWorld() { tavro::SC::ResetForTests(); }
    UiWorld(const UiWorld&) = delete;
    UiWorld& operator=(const UiWorld&) = delete;

    engine::Platform& Platform() { return harness.GetPlatform(); }
    float TimeScale() { return harness.GetClock().TimeScale(); }
    void SetTimeScale(float scale) { harness.GetClock().SetTimeScale(scale); }

    // The audio calls so far, as "play SFX_panel_close 1", "music BG_map 1", ...
    std::vector<std::string> Sounds() { return harness.Audio().Lines(); }
    long Count(std::string_view line) {
        auto lines = Sounds();
        return std::count(lines.begin(), lines.end(), std::string(line));
    }

    engine::Harness harness;
    kvx::ViewManager* views = nullptr;
    kvx::SoundManager* sound = nullptr;

private:
    static void Reset() { tavro::SC::ResetForTests(); }
};

}  // namespace ui_testing
