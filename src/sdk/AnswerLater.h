#pragma once
// How the local stand-ins of the vendor SDKs answer: on the main thread, a number of frames after the
// call that asked (at least the next frame), never inside that call, as the real SDKs do.

#include <functional>

namespace sdk {

// Runs `answer` in the input phase of the frame `latencyFrames` (at least 1) after the current one of
// the current engine platform. Without a platform the answer is dropped with a warning.
void AnswerLater(int latencyFrames, std::function<void()> answer);

}  // namespace sdk
