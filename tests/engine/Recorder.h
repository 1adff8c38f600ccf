#pragma once
// A behaviour that writes every callback it gets ("name.Callback") to a shared list.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace enginetest {

class Recorder : public engine::Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    bool recordFixedUpdate = false;  // off: fixed steps come and go with the frame pattern

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (recordFixedUpdate) Note("FixedUpdate");
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) {
        if (log) log->push_back(GetGameObject().Name() + "." + what);
    }
};

// Adds a Recorder writing to `log`; its Awake/OnEnable (when the object is active) are recorded too.
inline Recorder& AddRecorder(engine::GameObject& object, std::vector<std::string>& log) {
    auto r = std::make_unique<Recorder>();
    r->log = &log;
    return static_cast<Recorder&>(object.AddComponent(std::move(r)));
}

}  // namespace enginetest
