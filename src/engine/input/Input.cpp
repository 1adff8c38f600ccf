/*
 * Turns pointer, key and text events into one snapshot per frame. Run polls the window source,
 * lets the script play the steps that are due, and only then folds the queued events into the
 * state the getters read. Script steps feed the same queue as the window, so a scripted tap is
 * sampled like a real one. Held keys and the pointer last across frames, while down, up, scroll
 * and text cover a single sample.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/Platform.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 13> kNamedKeys{{
    {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down}, {"Space", Key::Space},
    {"Return", Key::Return}, {"Escape", Key::Escape}, {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
    {"LeftShift", Key::LeftShift}, {"RightShift", Key::RightShift}, {"LeftControl", Key::LeftControl},
    {"RightControl", Key::RightControl}}};

}  // namespace

// Letters and digits are computed as offsets, so Key must keep A to Z and Alpha0 to Alpha9 in
// unbroken order: "C" gives A + 2. Case matters, so "c" ends as Unknown.
Key KeyFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
    if (name.size() == 6 && name.substr(0, 5) == "Alpha" && name[5] >= '0' && name[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[5] - '0'));
    for (const auto& [n, k] : kNamedKeys)
        if (n == name) return k;
    return Key::Unknown;
}

// ---- scripted input ---------------------------------------------------------------------------------

void ScriptedInput::Push(int waitFrames, std::function<void(ScriptedInput&)> run) {
    steps_.push_back({waitFrames, std::move(run)});
}

// Uses the frame length at the time of queuing. The tiny subtraction keeps rounding noise from
// adding a frame: at 1/50 s a frame, 0.1 s is 5 frames even if the quotient comes out a hair above
// 5. The minimum of 1 keeps a release out of the frame of its press.
int ScriptedInput::FramesFor(double seconds) const {
    const Clock& clock = input_.GetPlatform().GetClock();
    double frame = TicksToSeconds(clock.FrameTicks() > 0 ? clock.FrameTicks() : kDefaultFrameTicks);
    return std::max(1, static_cast<int>(std::ceil(seconds / frame - 1e-9)));
}

void ScriptedInput::Tap(Vec2 screen) {
    Push(0, [screen](ScriptedInput& s) { s.input_.Feed({RawInput::PointerDown, screen}); });
    Push(1, [screen](ScriptedInput& s) { s.input_.Feed({RawInput::PointerUp, screen}); });
}

std::optional<Vec2> ScriptedInput::ScreenCenterOfPath(Platform& platform, std::string_view path) {
    return Input::Of(platform).Script().Locate(path);
}

std::optional<Vec2> ScriptedInput::Locate(std::string_view path) const {
    return locator_ ? locator_(path) : std::nullopt;
}

void ScriptedInput::TapObject(std::string path) {
    // The lookup waits until the step plays, since the object may appear or move after queuing.
    // Play has already removed this step, so the front is the placeholder pushed below: it is
    // dropped when nothing is found, else it becomes the release at the same point.
    Push(0, [path](ScriptedInput& s) {
        const std::optional<Vec2> center = s.Locate(path);
        if (!center) {
            Log::Error("scripted tap: no active object \"{}\"", path);
            s.steps_.pop_front();  // the release that belongs to it
            return;
        }
        const Vec2 at = *center;
        s.input_.Feed({RawInput::PointerDown, at});
        s.steps_.front().run = [at](ScriptedInput& self) { self.input_.Feed({RawInput::PointerUp, at}); };
    });
    Push(1, [](ScriptedInput&) {});
}

void ScriptedInput::Hold(Vec2 screen, double seconds) {
    Push(0, [screen](ScriptedInput& s) { s.input_.Feed({RawInput::PointerDown, screen}); });
    Push(FramesFor(seconds), [screen](ScriptedInput& s) { s.input_.Feed({RawInput::PointerUp, screen}); });
}

void ScriptedInput::Drag(std::vector<Vec2> path, double seconds) {
    if (path.empty()) return;
    int per = 1;
    // Whole frames per move, with the remainder dropped: 30 frames over 5 points give 30 / 4 = 7 a
    // move, 28 in all.
    if (seconds > 0 && path.size() > 1) per = std::max(1, FramesFor(seconds) / static_cast<int>(path.size() - 1));
    Push(0, [p = path.front()](ScriptedInput& s) { s.input_.Feed({RawInput::PointerDown, p}); });
    for (std::size_t i = 1; i < path.size(); ++i)
        Push(per, [p = path[i]](ScriptedInput& s) { s.input_.Feed({RawInput::PointerMove, p}); });
    Push(1, [p = path.back()](ScriptedInput& s) { s.input_.Feed({RawInput::PointerUp, p}); });
}

void ScriptedInput::Scroll(Vec2 screen, Vec2 delta) {
    Push(0, [screen, delta](ScriptedInput& s) {
        // A scroll event carries only its delta, so the pointer must be moved into place first.
        s.input_.Feed({RawInput::PointerMove, screen});
        s.input_.Feed({RawInput::Scroll, delta});
    });
}

void ScriptedInput::KeyDown(Key key) {
    Push(0, [key](ScriptedInput& s) { s.input_.Feed({RawInput::KeyDown, {}, key}); });
}

void ScriptedInput::KeyUp(Key key) {
    Push(0, [key](ScriptedInput& s) { s.input_.Feed({RawInput::KeyUp, {}, key}); });
}

void ScriptedInput::Type(std::string text) {
    Push(0, [text](ScriptedInput& s) { s.input_.Feed({RawInput::Text, {}, Key::Unknown, text}); });
}

// Steps with no wait run in the same frame as the step before them; the first one not yet due ends
// the loop. The wait grows only while steps remain, so a tap's release comes one Play after its
// press.
void ScriptedInput::Play() {
    while (!steps_.empty() && wait_ >= steps_.front().waitFrames) {
        auto run = std::move(steps_.front().run);
        steps_.pop_front();  // a step may change the steps after it
        wait_ = 0;
        run(*this);
    }
    if (!steps_.empty()) ++wait_;
}

// ---- the input --------------------------------------------------------------------------------------

Input& Input::Of(Platform& platform) {
    if (Input* i = platform.GetSystems().Find<Input>()) return *i;
    return platform.GetSystems().Add<Input>({LoopPhase::Input}, platform);
}

Input::Input(Platform& platform) : platform_(platform), script_(*this) {}

void Input::OpenTouchKeyboard(const std::string& /*text*/, KeyboardType type) {
    keyboardVisible_ = true;
    keyboardType_ = type;
}

void Input::CloseTouchKeyboard() { keyboardVisible_ = false; }

void Input::Run(LoopPhase, const Clock&) {
    if (source_) source_->Poll(*this);
    script_.Play();

    downThisFrame_ = upThisFrame_ = false;
    scroll_ = {};
    keysDown_.clear();
    keysUp_.clear();
    text_.clear();
    bool downSeen = false;
    // Events apply in order, so a down and an up within one frame set both flags and leave the
    // pointer released.
    for (const RawInput& e : raw_) {
        switch (e.kind) {
            case RawInput::PointerDown:
                position_ = e.position;
                if (!held_) {
                    held_ = true;
                    downThisFrame_ = true;
                    // With down, up, down in one sample, the position of the first press is kept.
                    if (!downSeen) downPosition_ = e.position;
                    downSeen = true;
                }
                break;
            case RawInput::PointerUp:
                position_ = e.position;
                if (held_) {
                    held_ = false;
                    upThisFrame_ = true;
                }
                break;
            case RawInput::PointerMove: position_ = e.position; break;
            case RawInput::Scroll: scroll_ = scroll_ + e.position; break;
            case RawInput::KeyDown:
                // A repeated down for a key already held inserts nothing, so it does not count as
                // a new press.
                if (keys_.insert(e.key).second) keysDown_.insert(e.key);
                break;
            case RawInput::KeyUp:
                if (keys_.erase(e.key) > 0) keysUp_.insert(e.key);
                break;
            case RawInput::Text: text_ += e.text; break;
        }
    }
    raw_.clear();
}

}  // namespace engine
