#pragma once
// Touch and key input, sampled once per frame in the Input phase. Mouse and touch are the same primary
// pointer. Raw events come from the window (an InputSource) and from the scripted queue that tests
// drive; the interface's pointer routing (ui/EventSystem.h) runs right after the sampling.
//
// Screen positions are pixels from the lower-left corner of the screen (see Screen.h).

#include "engine/core/Math.h"
#include "engine/loop/Systems.h"

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Input;
class Platform;

enum class Key {
    Unknown, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Left, Right, Up, Down, Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl
};
// "A", "Left", "Space", "Alpha1" ...; Unknown for anything else.
Key KeyFromName(std::string_view name);

enum class KeyboardType { Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2, URL = 3, NumberPad = 4, PhonePad = 5, NamePhonePad = 6, EmailAddress = 7 };

struct RawInput {
    enum Kind { PointerDown, PointerUp, PointerMove, Scroll, KeyDown, KeyUp, Text } kind;
    Vec2 position;  // pointer kinds; Scroll: the delta
    Key key = Key::Unknown;
    std::string text;
};

// Something that delivers raw input once per frame (the window).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(Input& input) = 0;
};

// A queue of scripted gestures, played one frame at a time (tests and tools).
class ScriptedInput {
public:
    explicit ScriptedInput(Input& input) : input_(input) {}

    void Tap(Vec2 screen);
    // Taps the centre of the interface object (or the world object under the main camera) named by
    // `path` ("Canvas/Panel/Button", or a name); resolved when the tap is played. A missing object is
    // logged and the tap dropped.
    void TapObject(std::string path);
    // The screen centre of the active object `path` names, as TapObject finds it; none when there is none.
    static std::optional<Vec2> ScreenCenterOfPath(Platform& platform, std::string_view path);
    // Where an object named by a path is on the screen: the interface layer, which knows, sets it.
    using Locator = std::function<std::optional<Vec2>(std::string_view path)>;
    void SetLocator(Locator locator) { locator_ = std::move(locator); }
    void Hold(Vec2 screen, double seconds);
    // Down at the first point, one move per frame along the others (spread over `seconds` when
    // given), up at the last.
    void Drag(std::vector<Vec2> path, double seconds = 0);
    void Scroll(Vec2 screen, Vec2 delta);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void Type(std::string text);

    bool Idle() const { return steps_.empty(); }
    std::size_t Pending() const { return steps_.size(); }
    // The input's side: plays the steps due this frame.
    void Play();

private:
    struct Step {
        int waitFrames;  // frames to wait after the previous step
        std::function<void(ScriptedInput&)> run;
    };
    void Push(int waitFrames, std::function<void(ScriptedInput&)> run);
    std::optional<Vec2> Locate(std::string_view path) const;
    int FramesFor(double seconds) const;

    Input& input_;
    std::deque<Step> steps_;
    int wait_ = 0;
    Locator locator_;
};

class Input final : public LoopSystem {
public:
    static Input& Of(Platform& platform);
    explicit Input(Platform& platform);

    // The primary pointer, as sampled this frame.
    bool PointerDownThisFrame() const { return downThisFrame_; }
    bool PointerUpThisFrame() const { return upThisFrame_; }
    bool PointerHeld() const { return held_; }
    Vec2 PointerScreenPosition() const { return position_; }
    // Where it went down this frame (a tap within one frame also moves on).
    Vec2 PointerDownPosition() const { return downPosition_; }
    Vec2 ScrollDelta() const { return scroll_; }

    bool GetKey(Key key) const { return keys_.count(key) > 0; }
    bool GetKeyDown(Key key) const { return keysDown_.count(key) > 0; }
    bool GetKeyUp(Key key) const { return keysUp_.count(key) > 0; }
    // Text typed this frame.
    const std::string& InputString() const { return text_; }

    // The touch keyboard: no more than a record here (the window build has none).
    void OpenTouchKeyboard(const std::string& text, KeyboardType type);
    void CloseTouchKeyboard();
    bool TouchKeyboardVisible() const { return keyboardVisible_; }
    KeyboardType TouchKeyboardKind() const { return keyboardType_; }

    ScriptedInput& Script() { return script_; }
    void SetSource(InputSource* source) { source_ = source; }
    // Takes the window's pending events without sampling a frame: while the application is paused the
    // event that resumes it must still come in.
    void PollSource() {
        if (source_) source_->Poll(*this);
    }
    // Raw input for the next sample.
    void Feed(RawInput event) { raw_.push_back(std::move(event)); }

    // Samples the raw input of this frame.
    void Run(LoopPhase phase, const Clock& clock) override;
    void Idle() override { PollSource(); }
    Platform& GetPlatform() { return platform_; }

private:
    Platform& platform_;
    ScriptedInput script_;
    InputSource* source_ = nullptr;
    std::vector<RawInput> raw_;
    bool downThisFrame_ = false, upThisFrame_ = false, held_ = false;
    Vec2 position_, downPosition_, scroll_;
    std::set<Key> keys_, keysDown_, keysUp_;
    std::string text_;
    bool keyboardVisible_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
};

}  // namespace engine
