// A forced mail fetch answered with 100 new mails (two rewards each) over the real HTTP client and the
// loopback maker server: the envelope written, the request on a worker thread, the answer decoded on the
// main thread and its mails stored into a temporary SQLite file in one transaction, through the data
// layer wired as the game wires it (unit of work and shared connection). Between fetches, untimed, the
// table is emptied and a fresh client loads it, so every fetch asks from mail id 0 and stores all 100.
#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/UnitOfWork.h"
#include "data/orm/SQLiteConnection.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "online/MailService.h"
#include "support/maker/LoopbackMakerServer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kMails = 100;

void BM_MailFetch100(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    std::string folder = (std::filesystem::temp_directory_path() / "quorvell-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    testing_support::LoopbackMakerServer server;
    server.Start();
    for (int id = 1; id <= kMails; ++id)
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
            if (fetched != kMails) {
                state.SkipWithError("the fetch did not store 100 mails");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * kMails);
        tavro::IDataAccessObjectExtensionMethods::ResetForTests();
    }
    server.Stop();
    std::filesystem::remove_all(folder);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_MailFetch100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
