#pragma once
// A sprite atlas: the sprites of a list of textures, by name. When it awakes it reads, texture by
// texture in list order, the sprite sheet at the resource "Atlases/" + texture name (SpriteSheet.h)
// into one table. A sprite name met a second time is a content error that stops the loading there.
//
//   { "type": "Atlas", "AtlasTextureList": [ "icon_atlas", "card_atlas" ] }
//
// GetSprite of a name the table lacks logs a warning and answers none, or a placeholder of that name
// when the platform's content is lenient (headless runs).

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/core/Reflection.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Atlas : public Behaviour {
    QV_COMPONENT(Atlas)
public:
    static constexpr std::string_view kResourceFolder = "Atlases/";

    std::vector<std::string> AtlasTextureList;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> SpriteDictionary;

    bool HasSprite(std::string_view spriteName) const;
    std::shared_ptr<const Sprite> GetSprite(std::string_view spriteName) const;

protected:
    void Awake() override;
};

void RegisterAtlasTypes(TypeRegistry& types);

}  // namespace engine
