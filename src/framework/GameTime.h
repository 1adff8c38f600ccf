#pragma once
// The framework's game clock: the game time stored at the last sign-out plus the (scaled) time spent
// away plus the running time since the calculation. The clock component writes Time and TimeScale
// when it starts and calls Calculate when the web time arrives and on every resume; the rules store
// CurrentGameTime() with the sign-out time at every pause and at quit. Main thread only.

#include "framework/DateTime.h"

namespace tavro {

class GameTime {
public:
    GameTime() = delete;

    // Seconds. Time: the engine's running time when the clock component started.
    static inline float Time = 0.0f;
    // Factor applied to time spent away.
    static inline float TimeScale = 0.0f;
    static inline float PreviousGameTime = 0.0f;
    // Scaled seconds between the last sign-out and the calculation; never negative.
    static inline float ElapsedOfflineGameTime = 0.0f;
    // Time when Calculate ran.
    static inline float StartTime = 0.0f;
    static inline bool Calculated = false;

    static float CurrentGameTime() { return PreviousGameTime + ElapsedOfflineGameTime + (Time - StartTime); }

    // TimeScale x the seconds from `signOut` to `now` (negative when `now` is earlier).
    static float GetElapsedOfflineGameTime(DateTime signOut, DateTime now) {
        return TimeScale * static_cast<float>((now - signOut).TotalSeconds());
    }

    static void Calculate(float previousGameTime, DateTime signOut, DateTime now) {
        PreviousGameTime = previousGameTime;
        ElapsedOfflineGameTime = GetElapsedOfflineGameTime(signOut, now);
        if (ElapsedOfflineGameTime < 0.0f) ElapsedOfflineGameTime = 0.0f;
        StartTime = Time;
        Calculated = true;
    }

    static void Reset() { Calculated = false; }

    // Every member back to its value at process start.
    static void ResetForTests() {
        Time = TimeScale = PreviousGameTime = ElapsedOfflineGameTime = StartTime = 0.0f;
        Calculated = false;
    }
};

}  // namespace tavro
