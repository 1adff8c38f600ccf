// Developer scripts: reading the lines, the order and timing of the steps, what they report, and the
// scripted network and SDK stand-ins.
#include "devtools/script/ScriptHttpClient.h"
#include "devtools/script/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "sdk/RewardedVideoSdk.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using kvx::script::ParseScript;
using kvx::script::ScriptRunner;

// Runs `text` on the harness's platform, frame by frame, until it ends; answers the exit code.
int RunScript(engine::Harness& h, std::string_view text, int maxFrames = 3000) {
    // Exit code 2 means the text could not be read and no step ran; a script that ran answers 0 or
    // 1 from Finish.
    auto lines = ParseScript(text, "test");
    if (!lines) return 2;
    ScriptRunner runner(h.GetPlatform(), std::move(*lines));
    // Advance comes before the first frame, so steps that need no waiting finish without one. The
    // default limit of 3000 frames is 50 s at 60 frames a second and keeps a script that does not
    // end from hanging the test.
    for (int i = 0; i < maxFrames && !runner.Advance(); ++i) h.RunFrames(1);
    return runner.Finish();
}

// The runner's lines about steps, without their frame stamps: "line 2 passed: wait 1".
std::vector<std::string> StepLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& t : log.Texts()) {
        if (!t.starts_with("script: ")) continue;
        std::string line = t.substr(8);
        if (auto open = line.find(" ("), close = line.find("): "); open != std::string::npos && close != std::string::npos)
            line = line.substr(0, open) + line.substr(close + 1);
        out.push_back(line);
    }
    return out;
}

// Each case pairs one unreadable line with a part of the message it must give. The problems range
// from the shape of the text (quotes, escapes) to checks made by the single steps, and all of them
// must surface while reading, before anything has run.
TEST(ScriptParse, EveryLineThatCannotBeReadIsReportedWithItsNumberAndNothingRuns) {
    struct Case {
        const char* line;
        const char* problem;
    };
    const Case cases[] = {
        {"jump 3", "unknown step \"jump\""},
        {"wait", "wait: expects SECONDS (usage: wait SECONDS)"},
        {"wait soon", "wait: SECONDS must be a number, not \"soon\""},
        {"wait -1", "wait: SECONDS must not be negative"},
        {"wait 1 2", "wait: does not expect \"2\""},
        {"wait-log \"open", "a quoted text is not closed"},
        {"type \"a\\nb\"", "only \\\" and \\\\ may follow a backslash"},
        {"expect colour Panel red", "expect: no probe \"colour\""},
        {"expect coins", "expect: expects VALUE"},
        {"screenshot ../outside", "screenshot: NAME must be a plain file name"},
        {"drag A B", "drag: expects \"to\" between the two targets"},
        {"http check.txt 200", "http: PATH must start with \"/\""},
        {"http /check.txt 42", "http: STATUS must be an HTTP status from 100 to 599"},
        {"video maybe", "video: OUTCOME must be one of watched, closed, fails, unavailable"},
        {"earn gems 9999999999", "earn: gems AMOUNT is out of range"},
        {"cheat Dance", "cheat: NAME \"Dance\" is not a command of the cheat panel (LaunchEnergy, "},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // The bad line stands third, after a comment and a blank line, so the ":3:" below proves
        // that skipped lines still count. The valid "wait 1" behind it must not rescue the script
        // or add a second message.
        EXPECT_FALSE(ParseScript(std::string("# a comment\n\n") + c.line + "\nwait 1\n", "bad.script")) << c.line;
        ASSERT_EQ(log.Texts().size(), 1u) << c.line;
        EXPECT_TRUE(log.Texts()[0].starts_with("script: bad.script:3: ")) << log.Texts()[0];
        EXPECT_NE(log.Texts()[0].find(c.problem), std::string::npos) << log.Texts()[0];
    }
    auto good = ParseScript("  wait 0.5  \n# skipped\nexpect text \"UIRoot/My Label\" \"a \\\"quoted\\\" text\"\n", "good");
    ASSERT_TRUE(good);
    ASSERT_EQ(good->size(), 2u);
    EXPECT_EQ((*good)[0].number, 1);
    EXPECT_EQ((*good)[0].text, "wait 0.5");
    EXPECT_EQ((*good)[1].number, 3);
}

// Two kinds of failure are told apart here: a failed expectation is noted and the script goes on,
// while a wait that times out ends it. The last line would pass or fail on its own, but it is not
// run and not counted.
TEST(ScriptRunner, WaitsCountRealTimeLogStepsFollowTheLogInOrderAndATimeOutStopsTheScript) {
    engine::Harness h;
    auto& main = h.GetPlatform().GetMainThread();
    main.PostAt(10, [] { engine::Log::Info("first notice"); });
    main.PostAt(20, [] { engine::Log::Info("second notice"); });
    // With the scale at zero, waits measured in game time would not end; the 0.5 s wait and the 1
    // s time-out can only finish on real time.
    h.GetPlatform().GetClock().SetTimeScale(0);  // a panel has stopped game time
    const int code = RunScript(h,
                               "wait-log \"second\"\n"
                               "expect-log first\n"
                               "wait 0.5\n"
                               "wait-log never timeout 1\n"
                               "expect-log second\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(StepLines(h.Log()),
              (std::vector<std::string>{"line 1 passed: wait-log \"second\" -> second notice",
                                        "line 2 FAILED: expect-log first: no log line contains \"first\"",
                                        "line 3 passed: wait 0.5",
                                        "line 4 FAILED: wait-log never timeout 1: timed out after 1 s; no log "
                                        "line contains \"never\"",
                                        "the steps after line 4 are not run", "2 passed, 2 failed"}));
    // The notice came in frame 20; 0.5 s later is frame 50, the time-out 1 s after that.
    EXPECT_TRUE(h.Log().Contains("line 3 passed (frame 50, 0.833 s)"));
    EXPECT_TRUE(h.Log().Contains("line 4 FAILED (frame 110, 1.833 s)"));
}

// The way a value is written picks its stored type: 0.5 becomes a float, 1 an integer and the
// quoted "1" a string, and each is read back below through the getter of that type.
TEST(ScriptRunner, ExpectationsReadObjectsAndSettingsAndAStoredValueKeepsTheTypeItIsWrittenIn) {
    engine::Harness h;
    auto& panel = engine::GameObject::Create("Panel");
    engine::GameObject::Create("Label", &panel.GetTransform()).AddComponent<engine::Text>().SetText("Guest0042");
    // An inactive object has to be found by its path as well, or "expect active Panel/Hidden
    // false" would fail like the missing object does.
    engine::GameObject::Create("Hidden", &panel.GetTransform()).SetActive(false);
    const int code = RunScript(h,
                               "set-setting music_volume 0.5\n"
                               "set-setting init_tutorial_finish 1\n"
                               "set-setting player \"1\"\n"
                               "expect setting music_volume 0.5\n"
                               "expect setting init_tutorial_finish 1\n"
                               "expect text Panel/Label Guest0042\n"
                               "expect active Panel/Hidden false\n"
                               "expect active Panel/Missing true\n"
                               "expect text Panel Guest\n"
                               "expect coins 5\n"
                               "expect setting player 2\n");
    EXPECT_EQ(code, 1);
    const engine::SettingsStore& s = h.GetPlatform().GetSettings();
    EXPECT_EQ(s.GetFloat("music_volume"), 0.5f);
    EXPECT_EQ(s.GetInt("init_tutorial_finish"), 1);
    EXPECT_EQ(s.GetString("player"), "1");
    const std::vector<std::string> lines = StepLines(h.Log());
    // Eleven steps and the closing count make twelve lines: the four failed expectations did not
    // stop the script, so there is no line about steps that are not run.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[5], "line 6 passed: expect text Panel/Label Guest0042 -> is \"Guest0042\"");
    EXPECT_EQ(lines[7], "line 8 FAILED: expect active Panel/Missing true: no object \"Panel/Missing\"");
    EXPECT_EQ(lines[8], "line 9 FAILED: expect text Panel Guest: \"Panel\" has no text");
    // The bare harness starts no game rules, and a probe that cannot be read fails its step with
    // the reason instead of comparing against some default value.
    EXPECT_EQ(lines[9], "line 10 FAILED: expect coins 5: the rules service has not started");
    EXPECT_EQ(lines[10], "line 11 FAILED: expect setting player 2: is \"1\", expected \"2\"");
    EXPECT_EQ(lines[11], "7 passed, 4 failed");
}

// The scene holds one button under a canvas seen by the main camera, so the same script can aim at
// an object by its path, by its bare name and at a point in the world.
TEST(ScriptRunner, GesturesReachObjectsByPathAndWorldPointsAndAMissingTargetStopsTheScript) {
    engine::Harness h;
    auto& cam = engine::GameObject::Create("Main Camera");
    // The world gesture looks for the camera by this tag; without it "tap world" has nothing to
    // turn its point into a screen position.
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<engine::Camera>();
    auto& root = engine::GameObject::Create("Canvas", nullptr, engine::TransformKind::Rect);
    root.AddComponent<engine::Canvas>().SetWorldCamera(&camera);
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    auto& play = engine::GameObject::Create("Play", &root.GetTransform(), engine::TransformKind::Rect);
    static_cast<engine::RectTransform&>(play.GetTransform()).SetSizeDelta({200, 80});
    play.AddComponent<engine::Image>();
    int clicks = 0;
    play.AddComponent<engine::Button>().Clicked.Add([&] { ++clicks; });

    // The world tap comes last so that the pointer is left at its target, where the position is
    // compared below. The count of two also shows that this tap landed beside the button.
    EXPECT_EQ(RunScript(h, "tap Canvas/Play\nhold Play 0.5\ntap world 1 -2\n"), 0);
    EXPECT_EQ(clicks, 2) << "a hold on a button ends in a click too";
    const engine::Vec2 at = engine::Input::Of(h.GetPlatform()).PointerScreenPosition();
    const engine::Vec3 expected = camera.WorldToScreenPoint({1, -2, 0});
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.y, expected.y);

    // Emptied so that StepLines sees the second run alone.
    h.Log().Clear();
    EXPECT_EQ(RunScript(h, "tap Canvas/Gone\ntap Canvas/Play\n"), 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(StepLines(h.Log()), (std::vector<std::string>{"line 1 FAILED: tap Canvas/Gone: no active object \"Canvas/Gone\"",
                                                            "the steps after line 1 are not run", "0 passed, 1 failed"}));
}

// pause-app pauses the application for its seconds (the loop idles meanwhile) and resumes it; the cheat
// step needs the map screen (its cases on the game are tests/app/devtools/cheat/).
TEST(ScriptRunner, PauseAppPausesAndResumesAndTheCheatStepNeedsTheMapScreen) {
    engine::Harness h;
    auto& app = h.GetPlatform().GetApplication();
    std::vector<std::string> notices;
    auto paused = app.Paused.Subscribe([&] { notices.push_back("paused"); });
    auto resumed = app.Resumed.Subscribe([&] { notices.push_back("resumed"); });
    auto lines = ParseScript("pause-app 1\n", "test");
    ASSERT_TRUE(lines);
    // The runner is driven by hand because RunScript only runs frames; during the pause the loop
    // has to idle instead, and the script's second must pass on those idle turns.
    ScriptRunner runner(h.GetPlatform(), std::move(*lines));
    int idle = 0;
    // Advance is asked before each turn, paused or not, since the step itself has to notice that
    // its time is over and resume the application. The limit on idle turns ends the loop if it
    // does not.
    while (!runner.Advance() && idle < 1000) {
        if (app.IsPaused()) {
            h.GetPlatform().Idle();
            ++idle;
        } else {
            h.RunFrames(1);
        }
    }
    EXPECT_EQ(runner.Finish(), 0);
    EXPECT_EQ(notices, (std::vector<std::string>{"paused", "resumed"}));
    EXPECT_EQ(idle, 60) << "one second of idle frames of 1/60 s";

    h.Log().Clear();
    EXPECT_EQ(RunScript(h, "cheat EarnGem\n"), 1);
    EXPECT_EQ(StepLines(h.Log()).front(), "line 1 FAILED: cheat EarnGem: the map screen is not loaded");
}

// The http steps put a scripted client in front of the harness's own network. Answers for one path
// form a queue: the first request gets 500, the second gets "ok" after 0.5 s, and the third gets
// that last answer again because nothing follows it.
TEST(ScriptHttpClient, ScriptedPathsAnswerInOrderAndEveryOtherRequestGoesToTheClientBelow) {
    engine::Harness h;
    h.Net()->ScriptStatus("http://web.example/1_0_0/", 200, "1700000000");
    auto lines = ParseScript("http /kvx/check.txt 500\n"
                             "http /kvx/check.txt 200 \"ok\" after 0.5\n"
                             "http /slow timeout\n",
                             "net");
    ASSERT_TRUE(lines);
    ScriptRunner runner(h.GetPlatform(), std::move(*lines));
    // A single Advance is enough, as http steps only record answers and wait for nothing. The
    // requests are made after the script has finished, so the recorded answers must outlast its
    // run.
    ASSERT_TRUE(runner.Advance());
    EXPECT_EQ(runner.Finish(), 0);

    struct Answer {
        engine::HttpResponse response;
        double at = -1;  // real time of the answer
    };
    // Sized before any request goes out, because the callbacks write to their slot by index when
    // the answers arrive in later frames.
    std::vector<Answer> answers(5);
    engine::HttpClient& http = h.GetPlatform().GetNetwork().Http();
    const engine::Clock& clock = h.GetClock();
    auto ask = [&](std::string url, double timeout, std::size_t slot) {
        http.Get(std::move(url), timeout, [&, slot](const engine::HttpResponse& r) { answers[slot] = {r, clock.UnscaledTime()}; });
    };
    // Scheme, host, port and query differ from the next request, yet both must draw on the same
    // queue: only the path "/kvx/check.txt" is matched.
    ask("http://check.example:8080/kvx/check.txt?n=1", 5, 0);
    ask("https://check.example/kvx/check.txt", 5, 1);
    ask("https://check.example/kvx/check.txt", 5, 2);
    ask("http://web.example/1_0_0/", 5, 3);
    // The scripted time-out names no duration, so the request's own limit of 2 s decides when the
    // error comes.
    ask("http://slow.example/slow", 2, 4);
    // Three seconds outlast the slowest answer, the 2 s time-out; an answer that did not come
    // would leave its time at -1 and fail the checks.
    h.RunSeconds(3);
    EXPECT_EQ(answers[0].response.status, 500);
    EXPECT_NEAR(answers[0].at, 1.0 / 60, 1e-9) << "the next frame";
    EXPECT_EQ(answers[1].response.body, "ok");
    EXPECT_NEAR(answers[1].at, 0.5, 1e-9);
    EXPECT_EQ(answers[2].response.status, 200) << "the last answer stays";
    EXPECT_EQ(answers[3].response.body, "1700000000") << "an unscripted path goes to the client below";
    EXPECT_EQ(answers[4].response.error, engine::HttpError::Timeout);
    EXPECT_NEAR(answers[4].at, 2, 1e-9) << "after the request's own time-out";
    // An address with nothing after the host still has a path, the root, so it can be matched like
    // the others.
    EXPECT_EQ(kvx::script::ScriptHttpClient::PathOf("http://host"), "/");
}

TEST(ScriptRunner, ServiceStepsScriptTheNetworkAndTheSdkStandIns) {
    sdk::SocialNetworkSdk::ResetForTests();
    sdk::RewardedVideoSdk::ResetForTests();
    engine::Harness h;
    using Event = sdk::RewardedVideoSdk::VideoEvent;
    using Shows = std::vector<sdk::RewardedVideoSdk::Show>;
    // References to the scripted state are taken once, after the reset, and show what each later
    // run has changed.
    auto& social = sdk::SocialNetworkSdk::Instance().Scripted();
    auto& video = sdk::RewardedVideoSdk::Instance().Scripted();

    // Delays are written in seconds but kept in frames at 60 a second: 0.5 becomes 30 and 1
    // becomes 60.
    EXPECT_EQ(RunScript(h, "reachability none\nsocial-login fail after 0.5\nvideo closed after 1\n"), 0);
    EXPECT_EQ(h.GetPlatform().GetNetwork().Reachability(), engine::NetworkReachability::None);
    EXPECT_EQ(social.login, sdk::SocialNetworkSdk::LoginOutcome::Refuse);
    EXPECT_EQ(social.latencyFrames, 30);
    EXPECT_TRUE(video.available);
    EXPECT_EQ(video.shows, (Shows{{Event::Closed}}));
    EXPECT_EQ(video.latencyFrames, 60);

    // Without "after" the delay goes back to one frame, so the 30 of the earlier script does not
    // linger.
    EXPECT_EQ(RunScript(h, "social-login succeed\nvideo fails\nvideo unavailable\n"), 0);
    EXPECT_EQ(social.login, sdk::SocialNetworkSdk::LoginOutcome::Accept);
    EXPECT_EQ(social.latencyFrames, 1);
    EXPECT_FALSE(video.available);
    EXPECT_EQ(video.shows, (Shows{{Event::ShowFailed}})) << "an unavailable video keeps the events it had";

    // The stand-ins from one JSON object, as --sdk-script reads it; an object that is not one is a line
    // that cannot be read.
    EXPECT_EQ(RunScript(h, R"(sdk-script "{\"social\": {\"login\": \"cancel\", \"latency_frames\": 4, \"friends\": [\"201\"]}, \"radio\": 1}")"), 0);
    // The script's own quoting turns each \" into a plain quote before the JSON is read. The known
    // keys apply and the run answers 0, although "radio" is not known and only draws a warning.
    EXPECT_EQ(social.login, sdk::SocialNetworkSdk::LoginOutcome::Cancel);
    EXPECT_EQ(social.latencyFrames, 4);
    EXPECT_EQ(social.friends, std::vector<std::string>{"201"});
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Warning, "sdk-script: unknown key \"radio\""));
    // An array is valid JSON but not an object, and this is found while reading the script: the
    // answer is 2, not the 1 of a failed step.
    EXPECT_EQ(RunScript(h, "sdk-script \"[1]\"\n"), 2);
    sdk::SocialNetworkSdk::ResetForTests();
    sdk::RewardedVideoSdk::ResetForTests();
}

}  // namespace
