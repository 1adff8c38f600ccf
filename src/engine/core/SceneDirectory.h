#pragma once
// What objects ask of the scenes they live in: where a new root goes, finding the active objects of the
// loaded scenes, and the scene handle of an object. The scene manager (scene/SceneManager.h) answers
// and tells the object lifecycle so when it is made.

#include <string_view>

namespace engine {

class GameObject;
class Scene;
struct SceneData;

class SceneDirectory {
public:
    // See SceneManager.
    virtual GameObject* Find(std::string_view nameOrPath) const = 0;
    virtual GameObject* FindWithTag(std::string_view tag) const = 0;
    virtual Scene SceneOf(const SceneData& data) const = 0;
    virtual SceneData& ActiveSceneForNewObjects() = 0;

protected:
    ~SceneDirectory() = default;
};

}  // namespace engine
