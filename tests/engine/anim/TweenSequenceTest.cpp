/*
 * Drives sequences of tweens through a TweenManager and checks when nested items run, in what
 * order, and what is left after a pause, a kill or a lost target. Nothing moves by itself: a test
 * builds its timeline, advances the manager with Tick or Update, then reads the targets and the
 * logged callbacks. Closures hold the targets by address or reference, so those objects must stay
 * in place while the manager is being advanced.
 */
#include "engine/core/Log.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::RotateMode;
using engine::TweenManager;
using engine::UpdateType;
using engine::testing::kStep;
using engine::testing::Tick;
using engine::testing::Value;

// The launcher's arrow sweep: four legs of ArrowRotatePeriod x 0.5 s, the shorter way round, on a
// rotation that reads back in [0, 360) like a transform's.
struct Arrow {
    float z = 180;
    std::shared_ptr<engine::Sequence> sweep;

    // The closures capture this, so an Arrow must not be copied or moved while its sweep still
    // runs.
    Arrow(TweenManager& tweens, float arrowRotatePeriod) {
        auto get = [this] { return z; };
        // The inner fmod brings the angle within one turn, the added 360 makes it positive, and
        // the outer fmod wraps it again: -90 becomes 270 and 360 becomes 0.
        auto set = [this](float v) { z = std::fmod(std::fmod(v, 360.0f) + 360.0f, 360.0f); };
        float leg = arrowRotatePeriod * 0.5f;
        sweep = tweens.CreateSequence();
        // The legs run 180, 270, 360, 270, 180. After the second leg z reads back as 0, so only
        // the shortest way makes the third leg a quarter turn back instead of 270 degrees forward.
        sweep->Append(tweens.ToAngle(get, set, 270, leg, RotateMode::Shortest)->SetEase(Ease::InQuad))
            ->Append(tweens.ToAngle(get, set, 360, leg, RotateMode::Shortest)->SetEase(Ease::OutQuad))
            ->Append(tweens.ToAngle(get, set, 270, leg, RotateMode::Shortest)->SetEase(Ease::InQuad))
            ->Append(tweens.ToAngle(get, set, 180, leg, RotateMode::Shortest)->SetEase(Ease::OutQuad))
            ->SetLoops(engine::kInfiniteLoops);
    }
};

TEST(TweenSequence, ArrowSweepHasAPeriodOfOneSecondAndStandsStillAtTimeScaleZero) {
    TweenManager tweens;
    Arrow arrow(tweens, 0.5f);
    EXPECT_DOUBLE_EQ(arrow.sweep->Duration(), 1.0);
    std::vector<float> firstSwing;
    // Entry i holds the angle after (i + 1) / 64 s, so the 0.25 s legs end at entries 15, 31, 47
    // and 63.
    for (int i = 0; i < 64; ++i) {
        Tick(tweens, kStep);
        firstSwing.push_back(arrow.z);
    }
    // Quarter points: straight down, right, straight down, left.
    EXPECT_NEAR(firstSwing[15], 270, 1e-3f);
    EXPECT_NEAR(std::fmod(firstSwing[31], 360.0f), 0, 1e-3f);
    EXPECT_NEAR(firstSwing[47], 270, 1e-3f);
    EXPECT_NEAR(firstSwing[63], 180, 1e-3f);
    // Each leg eases in towards 270 and out towards the sides.
    EXPECT_NEAR(firstSwing[7], 180 + 90 * 0.25f, 1e-3f);
    // Entry 23 is 0.375 s, the middle of the second leg, where OutQuad gives 0.75: 270 + 67.5 =
    // 337.5.
    EXPECT_NEAR(firstSwing[23], 270 + 90 * 0.75f, 1e-3f);

    Tick(tweens, 3, 0);  // game time stopped
    EXPECT_NEAR(arrow.z, 180, 1e-3f);
    // The next loop must retrace the first frame by frame, which also shows that the stopped
    // frames used up none of the sweep's time.
    for (int i = 0; i < 64; ++i) {
        Tick(tweens, kStep);
        EXPECT_NEAR(arrow.z, firstSwing[static_cast<std::size_t>(i)], 1e-3f) << "frame " << i;
    }
    EXPECT_TRUE(arrow.sweep->IsPlaying());
}

TEST(TweenSequence, PauseResumeAndKillOfAnEndlessSweep) {
    TweenManager tweens;
    Arrow arrow(tweens, 0.5f);
    Tick(tweens, 0.25f);
    arrow.sweep->Pause();
    EXPECT_FALSE(arrow.sweep->IsPlaying());
    // A whole period passes here, yet the arrow stays at the end of the first leg, where it was
    // paused.
    Tick(tweens, 1);
    EXPECT_NEAR(arrow.z, 270, 1e-3f);
    arrow.sweep->Play();
    Tick(tweens, 0.25f);
    EXPECT_NEAR(std::fmod(arrow.z, 360.0f), 0, 1e-3f);
    // A plain kill leaves the arrow where it is, and the later Play cannot revive the sweep.
    arrow.sweep->Kill();
    Tick(tweens, 0.25f);
    EXPECT_NEAR(std::fmod(arrow.z, 360.0f), 0, 1e-3f);
    EXPECT_FALSE(arrow.sweep->IsActive());
    arrow.sweep->Play();
    EXPECT_FALSE(arrow.sweep->IsPlaying());
}

TEST(TweenSequence, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    TweenManager tweens;
    Value a, b, c;
    std::vector<std::string> log;
    // The label is copied into the returned closure because the parameter ends with the call; the
    // log is shared by reference.
    auto mark = [&](std::string what) { return [&log, what] { log.push_back(what); }; };
    auto seq = tweens.CreateSequence();
    // Timeline: a runs 0 to 0.25 and b, joined to it, 0 to 0.5. The interval starts at the later
    // end, b's, and reaches 0.75. The inserted c runs 0.125 to 0.25 without lengthening anything.
    seq->Append(tweens.To<float>(a.Get(), a.Set(), 1, 0.25f)->SetEase(Ease::Linear)->OnComplete(mark("a")))
        ->Join(tweens.To<float>(b.Get(), b.Set(), 1, 0.5f)->SetEase(Ease::Linear)->OnComplete(mark("b")))
        ->AppendInterval(0.25f)
        ->AppendCallback(mark("cb@0.75"))
        ->Insert(0.125f, tweens.To<float>(c.Get(), c.Set(), 1, 0.125f)->SetEase(Ease::Linear)->OnComplete(mark("c")))
        ->InsertCallback(0, mark("cb@0"))
        ->OnComplete(mark("done"));
    EXPECT_DOUBLE_EQ(seq->Duration(), 0.75);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);  // nested tweens belong to the sequence
    EXPECT_EQ(tweens.ActiveSequenceCount(), 1);

    Tick(tweens, 0.125f);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
    Tick(tweens, 0.125f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb@0", "a", "c"}));
    // These frames cross b's end at 0.5 and then 0.75, where the appended callback must come
    // before the sequence's own completion.
    Tick(tweens, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb@0", "a", "c", "b", "cb@0.75", "done"}));
    EXPECT_TRUE(seq->IsComplete());
}

TEST(TweenSequence, OneLongFrameFinishesEveryItemItCrossesInOrder) {
    TweenManager tweens;
    Value x;
    std::vector<std::string> log;
    auto seq = tweens.CreateSequence();
    seq->Append(tweens.To<float>(x.Get(), x.Set(), 10, 0.1f)->OnComplete([&] { log.push_back("up"); }))
        ->AppendCallback([&] { log.push_back("top " + std::to_string(static_cast<int>(x.v))); })
        ->Append(tweens.To<float>(x.Get(), x.Set(), 4, 0.1f)->SetEase(Ease::Linear))
        ->SetLoops(2);
    // One Update call, not Tick, which would cut the time into small frames. Both passes need only
    // 0.4 s, so every item falls within a single step, and the callback must still read 10 before
    // the next tween brings x down to 4.
    tweens.Update(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"up", "top 10", "up", "top 10"}));
    EXPECT_EQ(x.v, 4);
    EXPECT_TRUE(seq->IsComplete());
}

TEST(TweenSequence, EmptySequenceCompletesAtOnceEvenWithTimeStopped) {
    TweenManager tweens;
    int done = 0;
    auto seq = tweens.CreateSequence();
    seq->OnComplete([&] { ++done; });
    tweens.Update(0, 0);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(seq->IsComplete());
}

TEST(TweenSequence, KillCompleteFinishesTheRestAndKillAllCompletesNothing) {
    TweenManager tweens;
    Value x, y;
    std::vector<std::string> log;
    auto seq = tweens.CreateSequence();
    seq->Append(tweens.To<float>(x.Get(), x.Set(), 1, 1))
        ->AppendCallback([&] { log.push_back("cb"); })
        ->Append(tweens.To<float>(y.Get(), y.Set(), 2, 1))
        ->OnComplete([&] { log.push_back("done"); });
    Tick(tweens, 0.5f);
    // Completing runs what is left in order: x to its end, the callback, y, which had not begun,
    // and then the completion.
    seq->Kill(true);
    EXPECT_EQ(x.v, 1);
    EXPECT_EQ(y.v, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));

    log.clear();
    auto second = tweens.CreateSequence();
    second->Append(tweens.Timer(0.5f)->OnComplete([&] { log.push_back("leg"); }))->OnComplete([&] {
        log.push_back("x");
    });
    Tick(tweens, 0.25f);
    tweens.KillAll();
    // Long enough for the timer and its sequence to have completed, had KillAll left them running.
    Tick(tweens, 1);
    EXPECT_TRUE(log.empty());
}

TEST(TweenSequence, DiesQuietlyWhenANestedTargetIsGone) {
    TweenManager tweens;
    Value x, y;
    bool alive = true;
    auto seq = tweens.CreateSequence();
    seq->Append(tweens.To<float>(x.Get(), x.Set(), 1, 0.5f))
        ->Append(tweens.To<float>(y.Get(), y.Set(), 1, 0.5f)->SetLiveness([&] { return alive; }))
        ->OnComplete([] { ADD_FAILURE() << "completion after a target died"; });
    Tick(tweens, 0.25f);
    // The target goes while the first leg still runs. The second leg would begin at 0.5 s, but y
    // is never written and the whole sequence ends without its completion.
    alive = false;
    Tick(tweens, 1);
    EXPECT_EQ(y.sets, 0);
    EXPECT_FALSE(seq->IsActive());
}

TEST(TweenSequence, RefusesTweensThatAlreadyRunOrBelongElsewhere) {
    engine::LogCapture log;
    TweenManager tweens;
    Value x;
    auto running = tweens.To<float>(x.Get(), x.Set(), 1, 1);
    Tick(tweens, kStep);
    auto seq = tweens.CreateSequence();
    auto other = tweens.CreateSequence();
    auto leg = tweens.Timer(1);
    // A refused Append still returns the sequence, so the chain goes on. The three refusals are
    // the running tween, seq inside itself, and leg in a second sequence; other does accept seq.
    seq->Append(running)->Append(seq)->Append(leg);
    other->Append(leg)->Append(seq);
    EXPECT_EQ(log.Count("sequence item ignored: the tween is already playing, ended or in a sequence"), 3u);
    EXPECT_EQ(seq->ItemCount(), 1u);
    EXPECT_EQ(other->ItemCount(), 1u);

    seq->AppendInterval(1);  // seq is nested now: its timeline is fixed
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "tween interval ignored: the tween has already started or is in a sequence"));
    // One second is enough only because the interval was refused: seq still lasts as long as its
    // single timer.
    Tick(tweens, 1);
    EXPECT_TRUE(other->IsComplete());
}

}  // namespace
