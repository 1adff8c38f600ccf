#pragma once
// Builds objects from scene and prefab files. The format (JSON):
//
//   { "objects": [                                   // the roots, in order (a prefab has one)
//       { "name": "WorldRoot",
//         "tag": "MainCamera", "layer": 0, "active": true,            // optional
//         "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],   // local values, optional
//         "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//                   "anchoredPosition": [0, 0], "sizeDelta": [0, 0] },   // makes it a rect transform
//         "components": [ { "type": "Spinner", "enabled": true, "speed": 90, "target": "WorldRoot/Board" } ],
//         "children": [ ... ] } ] }
//
// An object may be placed from a prefab file: { "prefab": "Prefabs/UI/Map/UpgradeNodePanel", "name": ...,
// "rect": ... } builds that file's root object here; the placing node's members replace the root's, and
// its "components" and "children" are added to the root's. References inside the prefab file name its
// objects from its own root, wherever it is placed.
//
// Components are named by their registered type; the other members of a component are its fields.
// References name objects by path from a root of the same file ("WorldRoot/Board"); a component
// reference names the object that carries the component. Problems are logged and skipped; a strict
// loader collects them in its list instead (ContentProblem.h) and logs nothing.

#include "engine/core/ContentProblem.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Platform;

class ContentLoader {
public:
    explicit ContentLoader(Platform& platform) : platform_(platform) {}
    // A strict loader: every problem of the files it builds is added to `problems`.
    ContentLoader(Platform& platform, ContentProblemList& problems) : platform_(platform), strict_(&problems) {}

    // The roots described by `document`, built and with their fields set, but not yet in a scene (no
    // lifecycle callback has run). `source` names the file in messages.
    std::vector<std::unique_ptr<GameObject>> Build(const nlohmann::json& document, const std::string& source);

    // The object a reference of content names: `path` ("WorldRoot/Board") from one of `roots`; or null.
    static GameObject* Find(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path);

private:
    Platform& platform_;
    ContentProblemList* strict_ = nullptr;
};

}  // namespace engine
