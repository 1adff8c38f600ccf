#pragma once
// Content by path under the content root (the package's assets/ folder). A resource path names a file
// without its extension ("Prefabs/World/Map/MapBall" is Prefabs/World/Map/MapBall.json). Templates
// (prefabs) are built once and kept; they are outside every scene and never run callbacks: Instantiate
// makes live copies. Missing resources answer none; the caller decides what to log. Pictures
// ("Textures/splash" is Textures/splash.png) are whole-texture sprites.

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Platform;
struct SceneData;
struct Sprite;
class SpriteSheet;

// `file` under `root`, or none when `file` is empty, absolute or climbs out of `root` with "..". Every
// file the engine reads by a name from content goes through this check.
std::optional<std::filesystem::path> LocateUnder(const std::filesystem::path& root, std::string_view file);

class Resources {
public:
    Resources(Platform& platform, std::filesystem::path root);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // The template of a prefab file (`path` + ".json", one root object), or null.
    GameObject* Load(std::string_view path);
    // A JSON resource (`path` + ".json"), or none (also when it does not parse; that is logged).
    std::optional<nlohmann::json> LoadJson(std::string_view path) const;
    // A text resource: `path` + ".txt", `path` + ".json" or `path` as it is; or none.
    std::optional<std::string> LoadText(std::string_view path) const;
    // The picture `path` + ".png" as one sprite covering all of it (its size read from the file), or
    // none when there is no such file; a file that is not a PNG is logged as well. Kept once read.
    // The sprite's texture is `path` itself: a folder path, where atlas sprites name a bare texture.
    std::shared_ptr<const Sprite> LoadTexture(std::string_view path);
    // The sprite sheet of an atlas texture ("Atlases/" + texture, SpriteSheet.h), or none (logged). Kept
    // once read, a missing one too.
    std::shared_ptr<const SpriteSheet> LoadSpriteSheet(std::string_view texture);

    // A file by its name under the root, extension included ("scenes/Map.json").
    std::optional<nlohmann::json> LoadJsonFile(std::string_view file) const;
    std::optional<std::string> ReadFile(std::string_view file) const;
    // The file under the root (LocateUnder).
    std::optional<std::filesystem::path> Locate(std::string_view file) const { return LocateUnder(root_, file); }

    // Drops every template, picture and sprite sheet.
    void Clear();

private:
    Platform& platform_;
    std::filesystem::path root_;
    std::shared_ptr<SceneData> templates_;  // never loaded: its objects are inactive
    std::unordered_map<std::string, Ref<GameObject>> cache_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> textures_;
    std::unordered_map<std::string, std::shared_ptr<const SpriteSheet>> sheets_;
};

}  // namespace engine
