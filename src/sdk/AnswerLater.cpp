/*
 * Queues a callback for a later frame, so that the asking call returns before its answer runs.
 */
#include "sdk/AnswerLater.h"

#include "engine/core/Log.h"
#include "engine/Platform.h"

#include <algorithm>

namespace sdk {

void AnswerLater(int latencyFrames, std::function<void()> answer) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) {
        engine::Log::Warning("sdk: no engine platform runs; an answer is dropped");
        return;
    }
    // At frame 100, a latency of 0 gives 101 and one of 5 gives 105.
    const std::int64_t due = platform->GetClock().FrameCount() + std::max(1, latencyFrames);
    platform->GetMainThread().PostAt(due, std::move(answer));
}

}  // namespace sdk
