#include "support/Harness.h"

#include "engine/SceneManager.h"
#include "engine/Settings.h"

#include <cmath>

namespace engine {

Harness::Harness(std::filesystem::path content) : Harness(HarnessOptions{std::move(content)}) {}

Harness::Harness(HarnessOptions options) {
    PlatformOptions p;
    p.contentRoot = std::move(options.content);
    p.dataDir = std::move(options.dataDir);
    p.frameTicks = options.frameTicks;
    p.settings = std::make_unique<MemorySettings>();
    p.randomSeed = options.randomSeed;
    if (!options.realHttp) {
        p.makeHttp = [this](Platform& platform) {
            auto fake = std::make_unique<FakeHttpClient>(platform.GetMainThread(), platform.GetClock());
            net_ = fake.get();
            return fake;
        };
    }
    platform_ = std::make_unique<Platform>(std::move(p));
}

Harness::~Harness() { platform_.reset(); }

void Harness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) platform_->RunFrame();
}

void Harness::RunSeconds(double seconds) {
    Ticks frame = platform_->Options().frameTicks;
    Ticks total = SecondsToTicks(seconds);
    RunFrames(static_cast<int>((total + frame - 1) / frame));
}

void Harness::LoadSceneAdditive(std::string_view name) {
    platform_->GetScenes().LoadSceneAdditive(name);
    RunFrames(1);
}

GameObject* Harness::Find(std::string_view path) const { return platform_->GetScenes().FindPath(path, true); }

}  // namespace engine
