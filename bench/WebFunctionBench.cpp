// One social save fetch over the real HTTP client against the loopback maker server: the envelope
// written, the request on a worker thread, the answer decoded on the main thread. The main-thread queue
// is drained in a loop, without frame pacing, until the callback has run.
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "online/FacebookService.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/maker/LoopbackMakerServer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WebFunctionRoundTrip(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    testing_support::LoopbackMakerServer server;
    server.Start();
    sdk::SocialNetworkSdk::ResetForTests();
    {
        engine::Platform platform;
        auto& service = engine::GameObject::Create("FacebookService").AddComponent<tavro::FacebookService>();
        service.FBApiLink = server.FunctionLink();
        service.Init("kvx", {});
        platform.RunFrame();
        service.Login([](bool) {});
        for (int i = 0; i < 3; ++i) platform.RunFrame();
        server.PutSave(service.FbId(), R"({"coins":1250,"gems":55,"maps":[1,2,3]})", 1'700'000'000);

        engine::MainThreadQueue& queue = platform.GetMainThread();
        for (auto _ : state) {
            bool done = false, ok = false;
            service.FBGetSave([&](bool success, std::int64_t, const std::optional<tavro::FBSaveTable>& table) {
                done = true;
                ok = success && table && table->size() == 3;
            });
            while (!done) queue.Drain(platform.GetClock().FrameCount());
            if (!ok) {
                state.SkipWithError("the save did not come back");
                break;
            }
        }
    }
    sdk::SocialNetworkSdk::ResetForTests();
    server.Stop();
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_WebFunctionRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
