// A forced mail fetch answered with N new mails (two rewards each; N = 100, 10,000 and 40,000) over the
// real HTTP client and the loopback maker server: the envelope written, the request on a worker thread,
// the answer decoded on the main thread and its mails stored into a temporary SQLite file in one
// transaction, through the data layer wired as the game wires it (unit of work and shared connection).
// Between fetches, untimed, the table is emptied and a fresh client loads it, so every fetch asks from
// mail id 0 and stores all N. 40,000 such mails are about 10 MB, beyond the answer cap of 4 MB: that run
// raises the cap, to time the storing.
#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/UnitOfWork.h"
#include "data/orm/SQLiteConnection.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "online/MailService.h"
#include "support/maker/LoopbackMakerServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

void BM_MailFetch(benchmark::State& state) {
    const int mailCount = static_cast<int>(state.range(0));
    engine::Log::SetConsoleEnabled(false);
    std::string folder = (std::filesystem::temp_directory_path() / "quorvell-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    testing_support::LoopbackMakerServer server;
    server.Start();
    for (int id = 1; id <= mailCount; ++id)
        server.PutMail({{"mail_id", id},
                        {"title", "Mail " + std::to_string(id)},
                        {"message", "A gift from the team"},
                        {"mail_type", "gift"},
                        {"display_icon", "icon_gift"},
                        {"sender_info", "Quorvell team"},
                        {"reward_detail",
                         {{{"type", "coin"}, {"value", 100 * id}, {"icon", "icon_coin"}},
                          {{"type", "gem"}, {"value", id}, {"icon", "icon_gem"}}}}});
    {
        engine::Platform platform;
        auto connection = std::make_shared<tavro::SQLiteConnection>(folder + "/user.gamedata");
        auto unitOfWork = std::make_shared<tavro::UnitOfWork>();
        tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork, connection);
        engine::MainThreadQueue& queue = platform.GetMainThread();
        tavro::MailService* service = nullptr;

        for (auto _ : state) {
            state.PauseTiming();
            if (service) {
                engine::GameObject::Destroy(&service->GetGameObject());
                platform.RunFrame();
                connection->Execute("DELETE FROM user_server_mail");
            }
            service = &engine::GameObject::Create("MailService").AddComponent<tavro::MailService>();
            service->GetMailApiLink = server.GetMailLink();
            service->RemoveMailApiLink = server.RemoveMailLink();
            service->MaxAnswerBytes = std::max<std::int64_t>(service->MaxAnswerBytes, std::int64_t{mailCount} * 400);
            bool loaded = false;
            service->Init(connection, "1234567890", "kvx", [&](bool ok) { loaded = ok; });
            for (int i = 0; i < 2; ++i) platform.RunFrame();
            if (!loaded) {
                state.SkipWithError("the client did not load");
                break;
            }
            state.ResumeTiming();

            std::size_t fetched = 0;
            bool done = false;
            service->GetMailList(
                [&](const tavro::MailList& mails) {
                    fetched = mails.size();
                    done = true;
                },
                true);
            while (!done) queue.Drain(platform.GetClock().FrameCount());
            if (fetched != static_cast<std::size_t>(mailCount)) {
                state.SkipWithError("the fetch did not store every mail");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * mailCount);
        tavro::IDataAccessObjectExtensionMethods::ResetForTests();
    }
    server.Stop();
    std::filesystem::remove_all(folder);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_MailFetch)->Arg(100)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
