// One headless frame of a scene with a few hundred objects: a board of nodes under a root, each with a
// behaviour that moves it every frame and a few with running tasks.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

namespace {

class Drifter : public engine::Behaviour {
public:
    float speed = 1;
    void Update() override {
        auto& t = GetTransform();
        engine::Vec3 p = t.LocalPosition();
        p.x += speed * GetPlatform().GetClock().DeltaTime();
        t.SetLocalPosition(p);
        t.SetLocalEulerAngles({0, 0, t.LocalEulerAngles().z + 1});
    }
    void FixedUpdate() override { sum += GetTransform().Position().y; }
    float sum = 0;
};

engine::Task Pulse(engine::Ref<engine::GameObject> target) {
    for (;;) {
        co_await engine::WaitSeconds(0.1);
        if (target) target->SetActive(!target->ActiveSelf());
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Platform platform;
    auto& root = engine::GameObject::Create("WorldRoot");
    const int rows = static_cast<int>(state.range(0));
    for (int r = 0; r < rows; ++r) {
        auto& row = engine::GameObject::Create("Row", &root.GetTransform());
        for (int i = 0; i < 10; ++i) {
            auto& node = engine::GameObject::Create("Node", &row.GetTransform());
            node.GetTransform().SetLocalPosition({static_cast<float>(i), static_cast<float>(r), 0});
            auto& d = node.AddComponent<Drifter>();
            d.speed = 0.5f + i;
            if (i == 0) {
                auto& blink = engine::GameObject::Create("Blink", &node.GetTransform());
                d.StartTask(Pulse(&blink));
            }
        }
    }
    platform.RunFrame();
    for (auto _ : state) platform.RunFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrame)->Arg(30);  // 30 rows of 10 nodes: 330 objects with behaviours

}  // namespace
