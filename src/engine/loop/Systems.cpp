#include "engine/loop/Systems.h"

namespace engine {

void SystemRegistry::Insert(std::type_index type, std::unique_ptr<LoopSystem> system,
                            std::initializer_list<LoopPhase> phases) {
    for (LoopPhase p : phases) phases_[static_cast<std::size_t>(p)].push_back(system.get());
    entries_.push_back(Entry{type, std::move(system)});
}

void SystemRegistry::Run(LoopPhase phase, const Clock& clock) const {
    const auto& list = phases_[static_cast<std::size_t>(phase)];
    // Index loop: a system may add another while it runs; the new one starts next time.
    for (std::size_t i = 0, n = list.size(); i < n; ++i) list[i]->Run(phase, clock);
}

void SystemRegistry::Idle() const {
    for (std::size_t i = 0, n = entries_.size(); i < n; ++i) entries_[i].system->Idle();
}

void SystemRegistry::Clear() {
    for (auto& list : phases_) list.clear();
    while (!entries_.empty()) entries_.pop_back();
}

}  // namespace engine
