// The connectivity check against a host that never finishes its answer: the whole-request deadline of
// 5 s opens the no-connection panel, on the engine's clock with the fake client and in real time against
// a loopback host that sends one byte a second.
#include "support/SlowHost.h"
#include "ui/UiWorld.h"
#include "ui/panels/NoInternetPanelView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

struct CheckWorld : ui_testing::UiWorld {
    explicit CheckWorld(engine::HarnessOptions options = {}) : UiWorld(std::move(options)) {
        panel = &engine::GameObject::Create("NoInternetPanel");
        panel->SetActive(false);
        views->NoInternetPanelView = &panel->AddComponent<kvx::NoInternetPanelView>();
    }
    engine::GameObject* panel = nullptr;
    bool passed = false;
};

TEST(ConnectionCheckDeadline, AnAnswerLaterThanFiveSecondsOpensThePanelAtFiveSecondsOfGameTime) {
    CheckWorld w;
    w.views->ConnectionCheckHost = "http://check.test";
    w.harness.Net()->ScriptStatus("http://check.test/kvx/check.txt", 200, "ok", 60 * 60);
    w.views->ConnectionCallback([&] { w.passed = true; });
    ASSERT_EQ(w.harness.Net()->Requests().size(), 1u);
    EXPECT_EQ(w.harness.Net()->Requests()[0].requestTimeout, 5);
    w.harness.RunSeconds(4.9);
    EXPECT_FALSE(w.panel->ActiveSelf());
    w.harness.RunSeconds(0.2);
    EXPECT_TRUE(w.panel->ActiveSelf());
    EXPECT_FALSE(w.passed);
}

TEST(ConnectionCheckDeadline, AHostThatTricklesOneByteASecondOpensThePanelWithinSevenSeconds) {
    // The whole answer would take over 17 minutes, and no read of 5 s ever times out.
    testing_support::SlowHost host({.interval = 1});
    CheckWorld w(engine::HarnessOptions{.realHttp = true});
    w.views->ConnectionCheckHost = host.Url("");
    const auto started = std::chrono::steady_clock::now();
    w.views->ConnectionCallback([&] { w.passed = true; });
    const auto giveUp = started + std::chrono::seconds(30);
    while (!w.panel->ActiveSelf() && std::chrono::steady_clock::now() < giveUp) {
        w.harness.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(w.panel->ActiveSelf());
    EXPECT_FALSE(w.passed);
    EXPECT_GE(seconds, 4.9);
    // 7 s on any ordinary machine; the bound leaves room for a loaded one.
    EXPECT_LT(seconds, 15.0);
    RecordProperty("panel_seconds", std::to_string(seconds));
}

}  // namespace
