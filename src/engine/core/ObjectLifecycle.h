#pragma once
// The object side of the frame loop: which behaviours exist, the activation rules (Awake, OnEnable,
// OnDisable), the Start queue, the per-frame callbacks and the deferred destroys. Objects are freed
// only here, and only at safe points (the destroy phase, a scene unload, shutdown), never inside a
// callback of the loop's own iteration.

#include "engine/core/Ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Platform;
class SceneDirectory;
struct SceneData;

class ObjectLifecycle {
public:
    explicit ObjectLifecycle(Platform& platform);
    ObjectLifecycle(const ObjectLifecycle&) = delete;
    ObjectLifecycle& operator=(const ObjectLifecycle&) = delete;

    // A component joins its object; a behaviour is registered and activated when the object is active.
    Component& Attach(GameObject& object, std::unique_ptr<Component> component);
    void Unregister(Behaviour& behaviour);

    // Ownership moves.
    void AttachRoot(SceneData& scene, std::unique_ptr<GameObject> object);
    void AttachChild(GameObject& parent, std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    // Moves `object` under `parent` (null: a root of its own scene) and updates its activation.
    void Reparent(GameObject& object, GameObject* parent);

    // Recomputes the active-in-hierarchy flags under `object` and raises the callbacks of the change.
    void RefreshActivation(GameObject& object);
    // The same over several roots at once: every Awake runs before the first OnEnable.
    void RefreshActivation(const std::vector<GameObject*>& roots);
    void SetEnabled(Behaviour& behaviour, bool enabled);

    void QueueDestroy(GameObject& object);
    // OnDisable and OnDestroy down the tree, then every handle goes empty and the tree is freed.
    void DestroyNow(GameObject& object);

    void RunFixedUpdate();
    void RunStartAndUpdate();
    void RunLateUpdate();
    void RunDestroys();
    // Drops the slots of destroyed behaviours (between frames).
    void Compact();

    // The per-frame callbacks; a behaviour whose default of one ran (it does not override it) is not
    // called for it again.
    static constexpr std::uint8_t kFixedUpdateCall = 1 << 0, kUpdateCall = 1 << 1, kLateUpdateCall = 1 << 2;
    void NoteDefaultCall(const Behaviour& behaviour, std::uint8_t call);

    // The scenes objects live in (set by the scene manager; there is one while the platform lives).
    SceneDirectory& Scenes() const { return *scenes_; }
    void SetScenes(SceneDirectory* scenes) { scenes_ = scenes; }

    // Counts for systems that keep what they found in the hierarchy: `StructureChanges` grows whenever a
    // component is added or an object is placed under a parent or at a root; `Changes` also with every
    // change of a transform or a layer.
    std::uint64_t StructureChanges() const { return structureChanges_; }
    std::uint64_t Changes() const { return changes_; }
    void NoteChange() { ++changes_; }

private:
    void Activate(Behaviour& b);
    void SetOn(Behaviour& b, bool on);
    void NoteLive(const Behaviour& b);
    void SetCalls(std::size_t slot, unsigned calls);
    // Runs `run` on the behaviours due for callback number `call` (0 FixedUpdate, 1 Update, 2 LateUpdate).
    template <class F>
    void RunDue(std::size_t call, const char* what, F&& run);
    void NoteStructureChange() {
        ++structureChanges_;
        ++changes_;
    }
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

    Platform& platform_;
    SceneDirectory* scenes_ = nullptr;
    std::vector<Behaviour*> behaviours_;  // creation order; null where one was destroyed
    // Beside each slot: kLive while the behaviour is started and on, and the callbacks it does not
    // override; and per callback a bit for each slot that is live and overrides it, so the per-frame
    // loops look at no other behaviour; and per callback a bit for each of those words that is not
    // zero, so they skip the empty words of a scene with thousands of behaviours at once.
    static constexpr std::uint8_t kLive = 0x80;
    std::vector<std::uint8_t> calls_;
    std::array<std::vector<std::uint64_t>, 3> due_;
    std::array<std::vector<std::uint64_t>, 3> dueWords_;
    void SizeDue(std::size_t behaviours);
    std::size_t holes_ = 0;                   // null slots
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::uint64_t structureChanges_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
