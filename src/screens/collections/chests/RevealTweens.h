#pragma once
// The tweens a staged show has started, so that a show that starts over first stops what the one before
// left running (a tile still turning over would otherwise finish turning on the new show).

#include "engine/anim/Tween.h"

#include <memory>
#include <vector>

namespace kvx {

class RevealTweens {
public:
    // Keeps `tween` (weakly) and answers it.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        list_.push_back(tween);
        return tween;
    }
    // Kills every kept tween that still runs, without completing it.
    void KillAll() {
        for (const auto& kept : list_)
            if (auto tween = kept.lock()) tween->Kill();
        list_.clear();
    }

private:
    std::vector<std::weak_ptr<engine::Tween>> list_;
};

}  // namespace kvx
