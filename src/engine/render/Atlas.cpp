/*
 * Fills a name-to-sprite table when the component awakes and answers lookups from it, so a lookup
 * made earlier finds only what the table already holds.
 */
#include "engine/render/Atlas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/render/SpriteSheet.h"

namespace engine {

QV_DEFINE_COMPONENT(Atlas) { QV_FIELD(AtlasTextureList); }

void RegisterAtlasTypes(TypeRegistry& types) { types.Register<Atlas>(); }

void Atlas::Awake() {
    Resources& resources = GetPlatform().GetResources();
    for (const std::string& texture : AtlasTextureList) {
        auto sheet = resources.LoadSpriteSheet(texture);
        // A null sheet costs only its own texture: the next ones still load, unlike a duplicate
        // name, which ends the whole loading.
        if (!sheet) continue;
        for (const auto& sprite : sheet->Sprites()) {
            // emplace leaves the existing entry untouched, so the first sprite of a name wins and
            // those already in the table stay usable.
            if (!SpriteDictionary.emplace(sprite->name, sprite).second) {
                Log::Error("atlas \"{}\": sprite \"{}\" of {} is already in the atlas; the rest is not loaded",
                           GetGameObject().Path(), sprite->name, texture);
                return;
            }
        }
    }
}

bool Atlas::HasSprite(std::string_view spriteName) const { return SpriteDictionary.contains(spriteName); }

std::shared_ptr<const Sprite> Atlas::GetSprite(std::string_view spriteName) const {
    auto it = SpriteDictionary.find(spriteName);
    return SpriteOrPlaceholder(it == SpriteDictionary.end() ? nullptr : it->second, spriteName,
                               GetPlatform().Options().lenientContent);
}

}  // namespace engine
