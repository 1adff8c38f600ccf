#pragma once
// Instruction counts of the benchmarks' measured loops, for a shared machine where wall time is noisy.
// Run under callgrind with collection off at the start (scripts/bench-instructions.sh does), a
// CountedLoop collects from its making to its end and writes a dump of its own named after the benchmark
// and its iterations; an Untimed part of an iteration (preparing the next one) is neither timed nor
// collected. Outside valgrind both only pause and resume the timer where asked.
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QUORVELL_COUNTS_INSTRUCTIONS 1
#endif

#include <string>

namespace bench {

class CountedLoop {
public:
    CountedLoop(benchmark::State& state, std::string name) : state_(state), name_(std::move(name)) {
#ifdef QUORVELL_COUNTS_INSTRUCTIONS
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    ~CountedLoop() {
#ifdef QUORVELL_COUNTS_INSTRUCTIONS
        CALLGRIND_TOGGLE_COLLECT;
        const std::string dump = name_ + " iterations=" + std::to_string(state_.iterations());
        CALLGRIND_DUMP_STATS_AT(dump.c_str());
#endif
    }
    CountedLoop(const CountedLoop&) = delete;
    CountedLoop& operator=(const CountedLoop&) = delete;

private:
    benchmark::State& state_;
    std::string name_;
};

class Untimed {
public:
    explicit Untimed(benchmark::State& state) : state_(state) {
        state_.PauseTiming();
#ifdef QUORVELL_COUNTS_INSTRUCTIONS
        CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    ~Untimed() {
#ifdef QUORVELL_COUNTS_INSTRUCTIONS
        CALLGRIND_TOGGLE_COLLECT;
#endif
        state_.ResumeTiming();
    }
    Untimed(const Untimed&) = delete;
    Untimed& operator=(const Untimed&) = delete;

private:
    benchmark::State& state_;
};

}  // namespace bench
