/*
 * Tracks behaviours in creation-order slots and drives their callbacks, from Awake to OnDestroy,
 * along with the attaching, moving and destroying of the objects that own them. Attach gives a
 * behaviour its slot, Activate wakes it and queues its Start, and RunStartAndUpdate marks it live,
 * which sets its bits in the due bitmaps that RunDue scans. State flags change before the matching
 * callback runs, and conditions are tested again after callbacks, because game code may re-enter
 * these methods. Destruction empties a slot at once, while Compact closes the gaps later and so
 * must not run inside a RunDue loop.
 */
#include "engine/core/ObjectLifecycle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/loop/TaskScheduler.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>

namespace engine {

namespace {

// Callbacks of game code: a failure is logged and the loop goes on with the next one.
template <class F>
void Guarded(const char* what, const Behaviour& b, F&& call) {
    // Only exceptions derived from std::exception stop here; anything else thrown leaves the loop.
    // Callers set their flags first, so a failed Awake or Start is not tried again.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{} of \"{}\" failed: {}", what, b.GetGameObject().Name(), e.what());
    }
}

// The first word at or after `from` whose bit is set in `words`, or SIZE_MAX.
std::size_t NextDueWord(const std::vector<std::uint64_t>& words, std::size_t from) {
    // `words` is the summary bitmap, so `from` is an index of a due word, not of a slot. For from
    // = 70 the search starts in summary word 1 with its bits 0 to 5 masked off.
    std::size_t s = from / 64;
    if (s >= words.size()) return SIZE_MAX;
    std::uint64_t word = words[s] & (~std::uint64_t{0} << (from % 64));
    while (word == 0) {
        if (++s >= words.size()) return SIZE_MAX;
        word = words[s];
    }
    return s * 64 + static_cast<std::size_t>(std::countr_zero(word));
}


}  // namespace

ObjectLifecycle::ObjectLifecycle(Platform& platform) : platform_(platform) {}

Component& ObjectLifecycle::Attach(GameObject& object, std::unique_ptr<Component> component) {
    // The reference outlives the move, since only the owning pointer changes hands.
    Component& c = *component;
    c.owner_ = &object;
    object.components_.push_back(std::move(component));
    NoteStructureChange();
    if (auto* b = c.As<Behaviour>()) {
        b->lifecycle_ = this;
        b->slot_ = behaviours_.size();
        behaviours_.push_back(b);
        calls_.push_back(0);
        // The bitmaps must cover the new slot before Activate, which reaches SetCalls through
        // SetOn and NoteLive.
        SizeDue(behaviours_.size());
        if (object.activeInHierarchy_) Activate(*b);
    }
    return c;
}

void ObjectLifecycle::Unregister(Behaviour& b) {
    if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) {
        // The slot is emptied rather than erased, so the indexes of the other behaviours hold even
        // during a RunDue loop. Clearing its calls removes its due bits, which keeps RunDue from
        // dereferencing the null.
        behaviours_[b.slot_] = nullptr;
        SetCalls(b.slot_, 0);
        ++holes_;
    }
    b.lifecycle_ = nullptr;
}

void ObjectLifecycle::NoteDefaultCall(const Behaviour& b, std::uint8_t call) {
    // The identity test ignores a behaviour that no longer owns its slot, whose index may now
    // belong to another.
    if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) SetCalls(b.slot_, calls_[b.slot_] | call);
}

void ObjectLifecycle::SetOn(Behaviour& b, bool on) {
    b.on_ = on;
    NoteLive(b);
}

void ObjectLifecycle::NoteLive(const Behaviour& b) {
    if (b.slot_ >= behaviours_.size() || behaviours_[b.slot_] != &b) return;
    const std::uint8_t calls = calls_[b.slot_];
    // Live needs both started and on, so a behaviour that is enabled but still waiting for Start
    // gets no per-frame callback. The bits for callbacks it does not override are kept.
    SetCalls(b.slot_, b.started_ && b.on_ ? calls | kLive : calls & ~kLive);
}

void ObjectLifecycle::SizeDue(std::size_t behaviours) {
    // There is at least one word, and one to spare at exact multiples: 64 behaviours give 2 words.
    // Growing keeps the existing bits and adds zeros.
    const std::size_t words = behaviours / 64 + 1;
    for (auto& bits : due_) bits.resize(words);
    for (auto& bits : dueWords_) bits.resize(words / 64 + 1);
}

void ObjectLifecycle::SetCalls(std::size_t slot, unsigned calls) {
    calls_[slot] = static_cast<std::uint8_t>(calls);
    const std::size_t w = slot / 64;
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    const std::uint64_t wordBit = std::uint64_t{1} << (w % 64);
    for (std::size_t k = 0; k < due_.size(); ++k) {
        std::uint64_t& word = due_[k][w];
        // Example: calls = 0x82 is live with Update not overridden, so the slot's bit is set for
        // FixedUpdate and LateUpdate and cleared for Update.
        const bool due = (calls & kLive) && !(calls & (1u << k));
        word = due ? word | bit : word & ~bit;
        std::uint64_t& words = dueWords_[k][w / 64];
        // The summary bit follows the whole word, so it stays set while another slot of the same
        // 64 is still due.
        words = word != 0 ? words | wordBit : words & ~wordBit;
    }
}

template <class F>
void ObjectLifecycle::RunDue(std::size_t call, const char* what, F&& run) {
    const std::size_t n = behaviours_.size();  // behaviours made during the loop wait for the next one
    // These refer to the vectors, not their data, so they stay valid when an Attach inside a
    // callback resizes them.
    const std::vector<std::uint64_t>& bits = due_[call];
    const std::vector<std::uint64_t>& words = dueWords_[call];
    // A word is skipped only while it is zero, and no call runs between finding it zero and passing it.
    for (std::size_t w = NextDueWord(words, 0); w < bits.size() && w * 64 < n; w = NextDueWord(words, w + 1)) {
        std::uint64_t word = bits[w];
        while (word != 0) {
            const int bit = std::countr_zero(word);
            // Word 2 with lowest bit 2 gives slot 130.
            const std::size_t i = w * 64 + static_cast<std::size_t>(bit);
            if (i >= n) break;
            Behaviour& b = *behaviours_[i];
            // Bit 63 is handled apart because shifting a 64-bit value by 64 is undefined.
            Guarded(what, b, [&] { run(b); });
            // The call may have switched behaviours after this one: the rest of the word is read again.
            word = bit == 63 ? 0 : bits[w] & (~std::uint64_t{0} << (bit + 1));
        }
    }
}

void ObjectLifecycle::Activate(Behaviour& b) {
    // Awake depends on the object being active, not on `enabled_`, so a disabled behaviour still
    // wakes.
    if (!b.awoken_ && b.GetGameObject().ActiveInHierarchy()) {
        b.awoken_ = true;
        Guarded("Awake", b, [&] { b.Awake(); });
    }
    // Everything is tested again because Awake may have disabled the behaviour, deactivated its
    // object or destroyed it.
    if (!b.on_ && b.enabled_ && b.GetGameObject().ActiveInHierarchy() && b.IsAlive()) {
        SetOn(b, true);
        // Switching off and on before Start queues it twice; the `started_` test in
        // RunStartAndUpdate drops the second entry.
        if (!b.started_) startQueue_.emplace_back(&b);
        Guarded("OnEnable", b, [&] { b.OnEnable(); });
    }
}

// Activation flags are left as they were; Reparent follows up with RefreshActivation.
void ObjectLifecycle::AttachRoot(SceneData& scene, std::unique_ptr<GameObject> object) {
    GameObject& o = *object;
    o.parent_ = nullptr;
    scene.roots.push_back(std::move(object));
    NoteStructureChange();
    o.Visit(true, [&](const GameObject& g) {
        const_cast<GameObject&>(g).scene_ = &scene;
        return true;
    });
}

void ObjectLifecycle::AttachChild(GameObject& parent, std::unique_ptr<GameObject> object) {
    GameObject& o = *object;
    o.parent_ = &parent;
    parent.children_.push_back(std::move(object));
    NoteStructureChange();
    o.Visit(true, [&](const GameObject& g) {
        const_cast<GameObject&>(g).scene_ = parent.scene_;
        return true;
    });
    o.GetTransform().NoteChanged(true);  // it now hangs below the parent's matrix
}

std::unique_ptr<GameObject> ObjectLifecycle::Detach(GameObject& object) {
    // Returns null when nothing in the hierarchy owns the object. On success `parent_` and
    // `scene_` keep their old values until an attach overwrites them.
    if (!object.parent_ && !object.scene_) return nullptr;
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
}

void ObjectLifecycle::Reparent(GameObject& object, GameObject* parent) {
    if (object.parent_ == parent) return;  // already there: keep its place among its siblings
    if (!parent && !object.scene_) return;
    SceneData* scene = object.scene_;
    auto owned = Detach(object);
    if (!owned) return;
    if (parent)
        AttachChild(*parent, std::move(owned));
    else
        AttachRoot(*scene, std::move(owned));
    object.GetTransform().NotePlaceChanged();
    RefreshActivation(object);
}

void ObjectLifecycle::RefreshActivation(GameObject& root) { RefreshActivation(std::vector<GameObject*>{&root}); }

// The walk updates the flags and only collects behaviours; callbacks run afterwards, so they
// cannot disturb the traversal. Each later step tests its condition again, as an earlier callback
// may have reversed the change.
void ObjectLifecycle::RefreshActivation(const std::vector<GameObject*>& roots) {
    std::vector<Behaviour*> awake, enable, disable;
    std::vector<GameObject*> deactivated;

    struct Walker {
        std::vector<Behaviour*>& awake;
        std::vector<Behaviour*>& enable;
        std::vector<Behaviour*>& disable;
        std::vector<GameObject*>& deactivated;
        void Walk(GameObject& o, bool parentActive) {
            bool now = parentActive && o.activeSelf_ && !o.destroyed_;
            // An object that was inactive and stays so has nothing below it to switch: no behaviour of
            // an inactive object is awake-pending or on.
            if (!now && !o.activeInHierarchy_) return;
            if (now != o.activeInHierarchy_) {
                o.activeInHierarchy_ = now;
                if (!now) deactivated.push_back(&o);
            }
            for (auto& c : o.components_) {
                auto* b = c->As<Behaviour>();
                if (!b) continue;
                if (now && !b->awoken_) awake.push_back(b);
                if (now && b->enabled_ && !b->on_) enable.push_back(b);
                if (!now && b->on_) disable.push_back(b);
            }
            for (auto& child : o.children_) Walk(*child, now);
        }
    } walker{awake, enable, disable, deactivated};
    for (GameObject* root : roots) {
        // A root object counts as active only once its scene is loaded.
        bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : (root->scene_ && root->scene_->loaded);
        walker.Walk(*root, parentActive);
    }

    for (Behaviour* b : disable) {
        if (b->on_ && !b->GetGameObject().ActiveInHierarchy()) {
            SetOn(*b, false);
            Guarded("OnDisable", *b, [&] { b->OnDisable(); });
        }
    }
    TaskScheduler& tasks = platform_.GetTasks();
    for (GameObject* o : deactivated) {
        // An OnDisable may have activated the object again, and then its tasks keep running.
        if (o->activeInHierarchy_) continue;
        for (auto& c : o->components_) tasks.StopAll(*c);
    }
    for (Behaviour* b : awake) {
        if (!b->awoken_ && b->GetGameObject().ActiveInHierarchy()) {
            b->awoken_ = true;
            Guarded("Awake", *b, [&] { b->Awake(); });
        }
    }
    for (Behaviour* b : enable) Activate(*b);
}

void ObjectLifecycle::SetEnabled(Behaviour& b, bool enabled) {
    b.enabled_ = enabled;
    // On an inactive object only the flag changes; RefreshActivation reads it when the object
    // becomes active. Disabling a behaviour here does not stop its tasks, unlike deactivating its
    // object.
    if (!b.GetGameObject().ActiveInHierarchy()) return;
    if (enabled) {
        Activate(b);
    } else if (b.on_) {
        SetOn(b, false);
        Guarded("OnDisable", b, [&] { b.OnDisable(); });
    }
}

void ObjectLifecycle::QueueDestroy(GameObject& object) {
    // A second request for the same object is ignored, so it enters the queue once.
    if (object.destroyPending_ || object.destroyed_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void ObjectLifecycle::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (auto& child : root.children_) CollectSubtree(*child, out);
}

// Marking the whole tree first makes nested destroy requests from its callbacks return early.
// Every OnDisable then runs before the first OnDestroy, and slots and handles are cleared before
// the memory is freed.
void ObjectLifecycle::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    for (GameObject* o : tree) o->destroyed_ = true;

    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* o : tree)
        for (auto& c : o->components_)
            if (auto* b = c->As<Behaviour>()) behaviours.emplace_back(b);
    for (auto& r : behaviours) {
        Behaviour* b = r.Get();
        if (b && b->on_) {
            SetOn(*b, false);
            Guarded("OnDisable", *b, [&] { b->OnDisable(); });
        }
    }
    for (auto& r : behaviours) {
        Behaviour* b = r.Get();
        // A behaviour that never woke gets no OnDestroy.
        if (b && b->awoken_) Guarded("OnDestroy", *b, [&] { b->OnDestroy(); });
    }

    TaskScheduler& tasks = platform_.GetTasks();
    for (GameObject* o : tree) {
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            tasks.StopAll(*c);
            tasks.CancelDelayedCalls(*c);
            c->lifetime_.clear();
            if (auto* b = c->As<Behaviour>()) Unregister(*b);
            c->ClearToken();
        }
        o->ClearToken();
    }
    auto owned = Detach(object);
    owned.reset();
}

void ObjectLifecycle::RunFixedUpdate() {
    RunDue(0, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
}

void ObjectLifecycle::RunStartAndUpdate() {
    // The queue is taken whole, so behaviours enabled during a Start wait for the next call. One
    // that is off now is dropped, and Activate queues it again when it comes back on.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& r : queue) {
        Behaviour* b = r.Get();
        if (b && !b->started_ && b->on_) {
            b->started_ = true;
            // This sets the due bits, so the behaviour also gets its first Update in the RunDue
            // below.
            NoteLive(*b);
            Guarded("Start", *b, [&] { b->Start(); });
        }
    }
    RunDue(1, "Update", [](Behaviour& b) { b.Update(); });
}

void ObjectLifecycle::RunLateUpdate() {
    RunDue(2, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
}

void ObjectLifecycle::RunDestroys() {
    // Repeats until no request is left, so destroys queued by OnDestroy finish in the same call.
    // An object already freed with its parent reads as null and is skipped.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue)
            if (GameObject* o = r.Get()) DestroyNow(*o);
    }
}

void ObjectLifecycle::Compact() {
    if (holes_ == 0) return;
    std::size_t w = 0;
    // Survivors move down in order, so creation order holds: with slots A, null, C, C moves from 2
    // to 1. `w` never passes `i`, so no unread entry is overwritten.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (Behaviour* b = behaviours_[i]) {
            b->slot_ = w;
            calls_[w] = calls_[i];
            behaviours_[w++] = b;
        }
    }
    behaviours_.resize(w);
    calls_.resize(w);
    holes_ = 0;
    // Cleared before resizing because resizing alone would keep bits of the old slot numbers; the
    // loop below rebuilds them from `calls_`.
    for (auto& bits : due_) bits.clear();
    for (auto& bits : dueWords_) bits.clear();
    SizeDue(w);
    for (std::size_t i = 0; i < w; ++i) SetCalls(i, calls_[i]);
}

}  // namespace engine
