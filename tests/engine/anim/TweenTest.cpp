/*
 * Checks single tweens: how values move with ease, delay, loops and clock, and how a tween ends by
 * finishing, by being killed or by losing its target. Each test creates its own manager, so no
 * state passes between tests. The manager reads a start value through a getter and writes each new
 * value through a setter, and Tick advances it in frames of 1/64 s. Expected numbers are mostly
 * taken at simple fractions of a duration, so they can be worked out by hand. The later tests
 * cover rotation, timers, and the jump and shake paths of vectors.
 */
#include "engine/core/Log.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::TweenManager;
using engine::UpdateType;
using engine::Vec3;
using engine::testing::kStep;
using engine::testing::Tick;
using engine::testing::Value;

TEST(Tween, MovesFromStartToEndWithItsEaseAndCompletesOnce) {
    TweenManager tweens;
    Value linear{10}, eased{0};
    int completions = 0;
    tweens.To<float>(linear.Get(), linear.Set(), 20, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
    tweens.To<float>(eased.Get(), eased.Set(), 1, 1);  // the default ease
    Tick(tweens, 0.25f);
    EXPECT_FLOAT_EQ(linear.v, 12.5f);
    Tick(tweens, 0.25f);
    EXPECT_FLOAT_EQ(linear.v, 15);
    // Halfway through, OutQuad gives 1 - 0.5 × 0.5 = 0.75.
    EXPECT_FLOAT_EQ(eased.v, engine::Evaluate(TweenManager::kDefaultEase, 0.5f));
    EXPECT_EQ(TweenManager::kDefaultEase, Ease::OutQuad);
    // Runs 0.25 s past the end: the value must stop exactly at 20, and the completion must not run
    // again in the surplus frames.
    Tick(tweens, 0.75f);
    EXPECT_EQ(linear.v, 20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
}

TEST(Tween, DelayWaitsThenReadsTheStartValue) {
    TweenManager tweens;
    Value x{0};
    auto t = tweens.To<float>(x.Get(), x.Set(), 10, 1)->SetEase(Ease::Linear)->SetDelay(0.5f);
    Tick(tweens, 0.25f);
    EXPECT_EQ(x.sets, 0);
    x.v = 6;  // moved by someone else before the tween starts
    // One second has now passed: 0.5 s of delay and half of the move. Had the start value been
    // read at creation, x would be 5 instead of 8.
    Tick(tweens, 0.75f);
    EXPECT_FLOAT_EQ(x.v, 8);  // half way from 6 to 10
    EXPECT_TRUE(t->IsPlaying());
}

TEST(Tween, ScaledTweenStandsStillAtTimeScaleZeroWhileUnscaledRuns) {
    TweenManager tweens;
    Value game, real;
    tweens.To<float>(game.Get(), game.Set(), 1, 1)->SetEase(Ease::Linear);
    tweens.To<float>(real.Get(), real.Set(), 1, 1)->SetEase(Ease::Linear)->SetUpdate(UpdateType::Unscaled);
    // With scale 0 the manager gets a scaled step of 0 and a full real step in each frame, so only
    // the unscaled tween moves.
    Tick(tweens, 0.5f, 0);
    EXPECT_EQ(game.v, 0);
    EXPECT_FLOAT_EQ(real.v, 0.5f);
    Tick(tweens, 0.5f, 1);
    EXPECT_FLOAT_EQ(game.v, 0.5f);
    EXPECT_EQ(real.v, 1);
}

TEST(Tween, KillAllAndKillRunNoCompletionButKillCompleteDoes) {
    TweenManager tweens;
    Value a, b, c;
    std::vector<std::string> completed;
    auto ta = tweens.To<float>(a.Get(), a.Set(), 1, 1)->OnComplete([&] { completed.push_back("a"); });
    auto tb = tweens.To<float>(b.Get(), b.Set(), 1, 1)->OnComplete([&] { completed.push_back("b"); });
    auto seq = tweens.CreateSequence();
    seq->AppendInterval(1)->OnComplete([&] { completed.push_back("seq"); });
    Tick(tweens, 0.25f);
    // The count covers the two tweens and the sequence.
    EXPECT_EQ(tweens.KillAll(), 3);
    Tick(tweens, 2);
    EXPECT_TRUE(completed.empty());
    EXPECT_FALSE(ta->IsActive());
    EXPECT_FALSE(ta->IsComplete());
    // Killing leaves the value partway and does not jump it to the end.
    EXPECT_LT(a.v, 1);

    auto tc = tweens.To<float>(c.Get(), c.Set(), 5, 1)->OnComplete([&] { completed.push_back("c"); });
    // No frame has run since this tween was made, yet a completing kill still writes the end value
    // and runs the completion.
    tc->Kill(true);
    EXPECT_EQ(c.v, 5);
    EXPECT_EQ(completed, std::vector<std::string>{"c"});
    tc->Kill(true);  // already over: nothing
    tb->Play();
    EXPECT_EQ(completed.size(), 1u);
}

// Follows one closure through each way a tween can end. Only the closure owns the captured
// integer, so the weak pointer expires exactly when the closure is destroyed, even though the test
// still holds the tween's handle.
TEST(Tween, EndedTweensLetGoOfTheirClosuresAfterTheNextUpdateAndHandlesOutliveTheManager) {
    // A closure's capture shows whether the manager still holds the closure.
    struct Case {
        const char* name;
        std::function<void(engine::Tweener&)> end;  // between frames
        float then;                                 // seconds run afterwards
    };
    // The finished case ends nothing by hand: its tween runs 0.5 s and is given one more second.
    // The sequence case is killed through its sequence in the loop below, so its own action is
    // empty too.
    const Case cases[] = {
        {"killed", [](engine::Tweener& t) { t.Kill(); }, kStep},
        {"killed complete", [](engine::Tweener& t) { t.Kill(true); }, kStep},
        {"finished", [](engine::Tweener&) {}, 1},
        {"in a sequence, then killed", [](engine::Tweener&) {}, kStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<engine::Tweener> handle;
        std::weak_ptr<int> held;
        {
            TweenManager tweens;
            Value v;
            auto capture = std::make_shared<int>(0);
            held = capture;
            handle = tweens.To<float>(v.Get(), v.Set(), 1, 0.5f)->OnUpdate([capture] {});
            // Drops the test's own reference; otherwise the weak pointer could not expire while
            // this scope lasts.
            capture.reset();
            std::shared_ptr<engine::Sequence> sequence;
            // The case is picked by the start of its name, so renaming it would silently turn it
            // into a plain tween.
            if (std::string(c.name).starts_with("in a sequence")) {
                sequence = tweens.CreateSequence();
                sequence->Append(handle);
            }
            Tick(tweens, kStep);
            c.end(*handle);
            if (sequence) sequence->Kill();
            // A kill between frames does not free the closure by itself; the following update
            // does.
            EXPECT_FALSE(held.expired()) << "kept until the manager's next update";
            Tick(tweens, c.then);
            EXPECT_TRUE(held.expired());
        }
        handle->Kill();  // the manager is gone: its handles still do nothing safely
        handle->Restart();
        EXPECT_FALSE(handle->IsActive());
    }
}

TEST(Tween, CallbacksMayStartKillOrKillAllDuringTheUpdate) {
    TweenManager tweens;
    Value a, b, c, d;
    std::shared_ptr<engine::Tweener> tb, tc;
    int cCompleted = 0;
    // The closure refers to tb before it is assigned, which works because it captures by reference
    // and first runs in the Tick below.
    tweens.To<float>(a.Get(), a.Set(), 1, 0.25f)->OnComplete([&] {
        tb->Kill();  // later in this frame's snapshot: skipped at once
        tc = tweens.To<float>(c.Get(), c.Set(), 1, 0.25f)->OnComplete([&] { ++cCompleted; });
    });
    tb = tweens.To<float>(b.Get(), b.Set(), 1, 1);
    Tick(tweens, 0.25f);
    int bSets = b.sets;
    EXPECT_EQ(c.sets, 0);  // a tween made during the update first moves in the next one
    // c was made in the last frame of the previous Tick, so these 16 frames are its full 0.25 s
    // and it completes in the last of them.
    Tick(tweens, 0.25f);
    EXPECT_EQ(b.sets, bSets);
    EXPECT_EQ(cCompleted, 1);

    // Here the kill of everything comes from inside a completion, while the manager is still
    // updating. The other tween lasts 1 s and only 0.5 s is run, so it can be inactive only
    // through KillAll.
    tweens.To<float>(d.Get(), d.Set(), 1, 0.1f)->OnComplete([&] { tweens.KillAll(); });
    auto other = tweens.To<float>(a.Get(), a.Set(), 0, 1)->OnComplete([&] { ADD_FAILURE(); });
    Tick(tweens, 0.5f);
    EXPECT_FALSE(other->IsActive());
}

TEST(Tween, DiesQuietlyWhenItsTargetIsGone) {
    TweenManager tweens;
    Value x;
    bool alive = true;
    int updates = 0;
    auto t = tweens.To<float>(x.Get(), x.Set(), 1, 1)
                 ->SetLiveness([&] { return alive; })
                 ->OnUpdate([&] { ++updates; })
                 ->OnComplete([] { ADD_FAILURE() << "completion after the target died"; });
    Tick(tweens, 0.25f);
    int sets = x.sets;
    alive = false;
    Tick(tweens, 1);
    EXPECT_EQ(x.sets, sets);
    // OnUpdate ran once for each write and not once more after the target was gone.
    EXPECT_EQ(updates, sets);
    EXPECT_FALSE(t->IsActive());
    t->Kill(true);  // a dead tween stays dead
    EXPECT_EQ(x.sets, sets);
}

TEST(Tween, Int64CountUpEndsExactlyOnItsEndValue) {
    TweenManager tweens;
    // 2^53 + 1 has no exact float or double form.
    const std::int64_t end = 9'007'199'254'740'993;
    std::int64_t shown = 0;
    std::vector<std::int64_t> seen;
    tweens
        .To<std::int64_t>([&] { return shown; },
                          [&](std::int64_t v) {
                              shown = v;
                              seen.push_back(v);
                          },
                          end, 0.1f)
        ->SetEase(Ease::Linear);
    // The tween lasts 0.1 s, so it ends in the seventh frame, at 7/64 s. The frames after that
    // must not write again, or the end value would turn up among the earlier entries checked
    // below.
    Tick(tweens, 0.2f);
    EXPECT_EQ(shown, end);
    // Makes sure there were values on the way; a jump straight to the end would leave the loop
    // below nothing to check.
    ASSERT_GE(seen.size(), 3u);
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_LT(seen[i], end);

    // OutBack runs beyond its target before coming back, so the count drops below -7 on the way
    // and must still settle on exactly -7.
    std::int64_t coins = 1'000;
    tweens.To<std::int64_t>([&] { return coins; }, [&](std::int64_t v) { coins = v; }, std::int64_t{-7}, 0.3f)
        ->SetEase(Ease::OutBack, 1.5f);
    Tick(tweens, 0.5f);
    EXPECT_EQ(coins, -7);
}

TEST(Tween, LoopsRestartFromTheStartAndEndlessOnesNeverComplete) {
    TweenManager tweens;
    Value x{2}, y;
    int completions = 0;
    tweens.To<float>(x.Get(), x.Set(), 4, 0.5f)->SetEase(Ease::Linear)->SetLoops(3)->OnComplete([&] { ++completions; });
    auto endless = tweens.To<float>(y.Get(), y.Set(), 1, 0.5f)
                       ->SetEase(Ease::Linear)
                       ->SetLoops(engine::kInfiniteLoops)
                       ->OnComplete([&] { ++completions; });
    Tick(tweens, 0.75f);  // a quarter into the second pass
    // 0.25 s is half of a pass: 2 + 2 × 0.5 = 3. The second pass begins again at 2, not at the 4
    // where the first one ended.
    EXPECT_FLOAT_EQ(x.v, 3);
    Tick(tweens, 0.75f);
    EXPECT_EQ(x.v, 4);
    EXPECT_EQ(completions, 1);
    // 11.75 s in all is 23.5 passes, so y stands in the middle of one.
    Tick(tweens, 10.25f);
    EXPECT_FLOAT_EQ(y.v, 0.5f);
    EXPECT_TRUE(endless->IsPlaying());
    // An endless tween has no end of its own, but a completing kill still counts as completion,
    // hence the second count.
    endless->Kill(true);  // to the end of the running pass
    EXPECT_EQ(y.v, 1);
    EXPECT_EQ(completions, 2);
}

TEST(Tween, PauseHoldsAndPlayResumes) {
    TweenManager tweens;
    Value x;
    auto t = tweens.To<float>(x.Get(), x.Set(), 1, 1)->SetEase(Ease::Linear);
    Tick(tweens, 0.25f);
    t->Pause();
    // Paused means not playing but still active, so the tween can be resumed.
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_TRUE(t->IsActive());
    Tick(tweens, 1);
    EXPECT_FLOAT_EQ(x.v, 0.25f);
    t->Play();
    Tick(tweens, 0.25f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    // x stands at 0.5 here. Reading the start value afresh would give 0.5 + 0.5 × 0.25 = 0.625
    // after the next quarter second instead of 0.25.
    t->Restart();
    Tick(tweens, 0.25f);
    EXPECT_FLOAT_EQ(x.v, 0.25f);  // from the start value it read first
}

TEST(Tween, CapacityGrowsWithAWarning) {
    engine::LogCapture log;
    TweenManager tweens;
    tweens.SetCapacity(2, 1);
    // Sized once, before the closures are made: they keep the address of each Value, and a vector
    // that grew later would move them.
    std::vector<Value> values(5);
    // Capacity doubles when it is exceeded: the third tween takes it from 2 to 4 and the fifth
    // from 4 to 8.
    for (auto& v : values) tweens.To<float>(v.Get(), v.Set(), 1, 0.5f);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "tween capacity 2 exceeded: growing to 4"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "tween capacity 4 exceeded: growing to 8"));
    EXPECT_EQ(tweens.TweenCapacity(), 8);
    tweens.CreateSequence();
    tweens.CreateSequence();
    EXPECT_EQ(tweens.SequenceCapacity(), 2);
    Tick(tweens, 0.5f);
    for (auto& v : values) EXPECT_EQ(v.v, 1);
}

TEST(Tween, RotationTakesTheShorterWayWhenAsked) {
    TweenManager tweens;
    Value shortest{350}, absolute{350};
    // The shorter way from 350 to 10 is 20 degrees forward, through 360 to 370. The target does
    // not wrap, so halfway reads 360.
    tweens.ToAngle(shortest.Get(), shortest.Set(), 10, 1, engine::RotateMode::Shortest)->SetEase(Ease::Linear);
    // Without a mode the value goes straight from 350 down to 10, so halfway is 350 - 170 = 180.
    tweens.ToAngle(absolute.Get(), absolute.Set(), 10, 1)->SetEase(Ease::Linear);
    Tick(tweens, 0.5f);
    EXPECT_FLOAT_EQ(shortest.v, 360);
    EXPECT_FLOAT_EQ(absolute.v, 180);
}

TEST(Tween, TimerWaitsItsDurationInItsClock) {
    TweenManager tweens;
    int done = 0;
    // Both Ticks below stop game time, so only the real clock can bring this timer to its end.
    tweens.Timer(0.5f)->SetUpdate(UpdateType::Unscaled)->OnComplete([&] { ++done; });
    Tick(tweens, 0.25f, 0);
    EXPECT_EQ(done, 0);
    Tick(tweens, 0.25f, 0);
    EXPECT_EQ(done, 1);
}

TEST(TweenJump, HopsParabolicallyWithItsPowerAndCount) {
    TweenManager tweens;
    Vec3 p{0, 0, 0}, down{0, 1, 0}, snapped{0, 0, 0};
    auto getter = [](Vec3& v) { return [&v] { return v; }; };
    auto setter = [](Vec3& v) { return [&v](Vec3 x) { v = x; }; };
    // The arguments after the target are the height, the number of hops and the duration. Two hops
    // in 1 s take 0.5 s each, so 0.25 s is the top of the first: 2 × 0.25 on the straight line
    // plus a height of 0.5 gives y = 1.
    tweens.Jump(getter(p), setter(p), {4, 2, 0}, 0.5f, 2, 1)->SetEase(Ease::Linear);
    // A negative height bends the path down. At a quarter of one hop the parabola gives 4 × 0.25 ×
    // 0.75 = 0.75 of the height, so y is 0.75 - 0.75 = 0.
    tweens.Jump(getter(down), setter(down), {0, 0, 0}, -1, 1, 1)->SetEase(Ease::Linear);
    tweens.Jump(getter(snapped), setter(snapped), {3, 0, 0}, 0.4f, 1, 1, true)->SetEase(Ease::Linear);
    Tick(tweens, 0.25f);  // top of the first hop
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(down.y, 0.75f - 0.75f);
    EXPECT_EQ(snapped.x, 1);  // 0.75 rounded
    EXPECT_EQ(snapped.y, 0);  // 0.3 rounded
    Tick(tweens, 0.25f);      // between the hops: on the straight line
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(down.y, 0.5f - 1);  // bent downwards
    Tick(tweens, 0.5f);
    EXPECT_EQ(p, (Vec3{4, 2, 0}));
    EXPECT_EQ(down, (Vec3{0, 0, 0}));
}

struct ShakeTrace {
    std::vector<Vec3> offsets;  // every position minus the start
};

// Runs one shake of 0.5 s on a manager of its own and records each written position as an offset
// from the start. Seeding a fresh manager makes the trace depend on the arguments alone, which
// lets callers compare whole traces.
ShakeTrace TraceShake(Vec3 strength, int vibrato, float randomness, bool fadeOut, std::uint32_t seed) {
    TweenManager tweens;
    tweens.SetRandomSeed(seed);
    const Vec3 start{1, 2, 3};
    Vec3 pos = start;
    ShakeTrace trace;
    tweens
        .Shake([&] { return pos; },
               [&](Vec3 v) {
                   pos = v;
                   trace.offsets.push_back(v - start);
               },
               0.5f, strength, vibrato, randomness, false, fadeOut)
        ->SetEase(Ease::Linear);
    // Goes on for 0.25 s after the shake. The position must be back at the start exactly, not just
    // nearly.
    Tick(tweens, 0.75f);
    EXPECT_EQ(pos, start);
    return trace;
}

TEST(TweenShake, StaysWithinItsStrengthFadesAndEndsWhereItStarted) {
    auto trace = TraceShake({0.5f, 0.5f, 0}, 10, 90, true, 7);
    // 0.5 s is 32 frames with one write each; the surplus frames add none.
    ASSERT_EQ(trace.offsets.size(), 32u);
    // Fading is judged by the largest offset in the first 12 frames against the largest in the
    // other 20, since single frames may pass near the start at any time.
    float early = 0, late = 0;
    for (std::size_t i = 0; i < trace.offsets.size(); ++i) {
        const Vec3& o = trace.offsets[i];
        EXPECT_LE(std::abs(o.x), 0.5f + 1e-6f);
        EXPECT_LE(std::abs(o.y), 0.5f + 1e-6f);
        // An axis with zero strength never moves.
        EXPECT_EQ(o.z, 0);
        (i < 12 ? early : late) = std::max(i < 12 ? early : late, o.Length());
    }
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(late, early);
    // The same seed must repeat the trace exactly, and another seed must change it.
    EXPECT_EQ(trace.offsets, TraceShake({0.5f, 0.5f, 0}, 10, 90, true, 7).offsets);
    EXPECT_NE(trace.offsets, TraceShake({0.5f, 0.5f, 0}, 10, 90, true, 8).offsets);
}

TEST(TweenShake, VibratoSetsTheMovesAndZeroRandomnessFlipsBackAndForth) {
    // 16 vibrations a second for 0.5 s: eight moves of 1/16 s (four frames), so seven random points.
    auto trace = TraceShake({1, 1, 0}, 16, 0, false, 3);
    std::vector<Vec3> points;
    // Frame n is stored at index n - 1, so the points are at indices 3, 7 and so on up to 27.
    // Frame 32 is left out because the last move leads back to the start.
    for (std::size_t frame = 4; frame < 32; frame += 4) points.push_back(trace.offsets[frame - 1]);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Without fading, each point lies at the full strength from the start, and with no
        // randomness the next one is directly opposite.
        EXPECT_NEAR(std::hypot(points[i].x, points[i].y), 1, 1e-5f);
        if (i > 0) {
            EXPECT_NEAR(points[i].x, -points[i - 1].x, 1e-5f);
            EXPECT_NEAR(points[i].y, -points[i - 1].y, 1e-5f);
        }
    }
}

}  // namespace
