// Input sampled once per frame: the primary pointer (a scripted gesture) and the keys (raw, as the
// window delivers them).
#include "engine/input/Input.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The state of the pointer and of one key after a frame, written compactly.
std::string Sample(const Input& in, Key key) {
    std::string s;
    s += in.PointerDownThisFrame() ? "D" : "-";
    s += in.PointerHeld() ? "H" : "-";
    s += in.PointerUpThisFrame() ? "U" : "-";
    s += " ";
    s += in.GetKeyDown(key) ? "d" : "-";
    s += in.GetKey(key) ? "k" : "-";
    s += in.GetKeyUp(key) ? "u" : "-";
    return s;
}

TEST(Input, PointerAndKeyFlagsHoldForTheFrameTheyHappenIn) {
    Harness h;
    Input& input = Input::Of(h.GetPlatform());
    ScriptedInput& script = h.Script();
    struct Frame {
        std::function<void()> play;  // the gesture or raw keys of this frame
        std::string expect;
    };
    const std::vector<Frame> frames = {
        {[&] { script.Hold({100, 200}, 2.0 / 60); }, "DH- ---"},
        {[&] { input.Feed({RawInput::KeyDown, {}, Key::Left}); }, "-H- dk-"},
        {[&] { input.Feed({RawInput::KeyDown, {}, Key::Left}); }, "--U -k-"},  // no second press while held
        {[] {}, "--- -k-"},
        {[&] { input.Feed({RawInput::KeyUp, {}, Key::Left}); }, "--- --u"},
        {[] {}, "--- ---"},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].play();
        h.RunFrames(1);
        EXPECT_EQ(Sample(input, Key::Left), frames[i].expect) << "frame " << i;
    }
    EXPECT_EQ(input.PointerDownPosition(), (Vec2{100, 200}));
}

}  // namespace
