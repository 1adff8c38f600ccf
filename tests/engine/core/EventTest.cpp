/*
 * Exercises event handlers, the subscriptions that remove them, and the capture of log lines.
 * Handlers append to or count in local variables captured by reference, so each test reads the
 * outcome there after invoking the event.
 */
#include "engine/core/Event.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Event, CallsHandlersInOrderAndStopsAfterDispose) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    auto a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(1);
    a.Dispose();
    // Disposing a second time must do nothing: "b2" still arrives below, so the repeat does not
    // take b's handler with it.
    a.Dispose();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, HandlerMayRemoveAnotherDuringNotice) {
    engine::Event<> event;
    int second = 0;
    engine::Event<>::HandlerId secondId = 0;
    // The id is captured by reference because the second handler does not exist yet. It is read at
    // the first Invoke, before that handler's turn comes, so second stays 0.
    event.Add([&] { event.Remove(secondId); });
    secondId = event.Add([&] { ++second; });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, SubscriptionOutlivingEventDoesNothing) {
    engine::Subscription sub;
    {
        engine::Event<> event;
        sub = event.Subscribe([] {});
    }
    // The event is already destroyed here, so Dispose must not reach into it.
    sub.Dispose();
    EXPECT_FALSE(sub.Active());
}

TEST(Log, CaptureSeesExactLines) {
    engine::LogCapture log;
    engine::Log::Warning("earn coin negative amount: -1");
    engine::Log::Info("track stats: {} {}", "shoot", 3);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "earn coin negative amount: -1"));
    EXPECT_TRUE(log.Has("track stats: shoot 3"));
    EXPECT_FALSE(log.Has(engine::LogLevel::Error, "track stats: shoot 3"));
}

}  // namespace
