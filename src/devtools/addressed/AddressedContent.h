#pragma once
// The names of content that the game's code addresses: audio ids it plays, sprites it asks an atlas for,
// scenes it loads, roots it looks up in a scene, and resources it loads by path. The content check
// (devtools/ContentCheck.h) finds each of them in the content, so a name the code needs and the content
// lacks is a check failure, not a silent placeholder in play.
//
// Each library keeps its own table in src/devtools/addressed/ (AddressedByUi.cpp for src/ui, ...): one
// function that adds the names its code addresses, called from GameAddressedContent. Code that composes
// a name ("card_" + id) lists every name it can compose. `by` names the code that addresses it
// ("SoundManager.PlayButtonGeneral"), for the check's messages.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

struct AddressedAudio {
    std::string id;  // an id of the audio catalogue (assets/audio/AudioCatalogue.json)
    std::string by;
};

struct AddressedSprite {
    // The atlas the code asks, as the component type and its atlas field that the code reads
    // ("ViewManager.IconAtlas"); every component of that type in the content must refer to an atlas whose
    // texture list holds the sprite.
    std::string atlas;
    std::string sprite;
    std::string by;
};

struct AddressedScene {
    std::string name;  // a name of scenes/scenes.json
    std::string by;
};

struct AddressedSceneRoot {
    std::string scene;
    std::string root;  // the name of a root object of that scene
    std::string by;
};

enum class ResourceKind {
    Prefab,    // path + ".json", a file with one root object
    Picture,   // path + ".png"
    Skeleton,  // path + ".json", skeleton data with at least the animations listed
};

// An event that a skeleton's animation raises part-way (the data file's "events").
struct AddressedEvent {
    std::string animation;
    std::string name;
};

struct AddressedResource {
    std::string path;  // a resource path under the content root, without its extension
    ResourceKind kind;
    std::string by;
    std::vector<std::string> animations;  // a skeleton's: the names the code plays on it
    // A skeleton the engine may stand in for with the nearest "Generic_SkeletonData" up its folders
    // (SkeletonSystem.h): the file, else that stand-in, must have the animations.
    bool genericStandIn = false;
    // A skeleton's events the code waits for: each animation raises the event named.
    std::vector<AddressedEvent> events = {};
};

// The animations the code plays on the animator that a field names.
struct AddressedAnimations {
    std::string field;
    std::vector<std::string> names;
};

// A component the code takes from an object that a field names.
struct AddressedFieldComponent {
    std::string field;
    std::string component;  // a registered component type
};

// A list field the code indexes: it holds exactly `count` entries. Without `perCount`, `fields` or `lists`
// each entry names an object; with `perCount` the entries are layouts, one per number of items, whose list
// field `perCount` names n objects in entry n - 1; with `fields` or `lists` the entries are records, each
// setting the reference fields `fields` and holding the lists `lists`.
struct AddressedList {
    std::string field;
    std::size_t count = 0;
    std::string perCount = {};
    std::vector<std::string> fields = {};
    std::vector<AddressedList> lists = {};
    // Of a list whose entries name objects: the animations the code plays on the animator each entry names.
    std::vector<std::string> animations = {};
};

// A component the code takes from a scene, or from a prefab it instantiates, and whose fields it uses:
// the first component of that type in the scene or prefab (placed prefabs included) sets each of
// `fields` to an object, each field of `animations` names an object whose skeleton data has those
// animations, each field of `components` an object that carries that component, and each list of
// `lists` holds what it must.
struct AddressedFields {
    // A name of scenes/scenes.json, or a prefab's resource path (with a '/', without its extension; a
    // missing prefab is the problem of its addressed resource).
    std::string scene;
    std::string component;  // a registered component type
    std::vector<std::string> fields;
    std::vector<AddressedAnimations> animations;
    std::string by;
    std::vector<AddressedFieldComponent> components = {};
    std::vector<AddressedList> lists = {};
};

// Handlers of a component that only buttons call (a panel's commands): a button of the scene (placed
// prefabs included) binds each of them, its click naming the component and the handler.
struct AddressedHandlers {
    std::string scene;      // a name of scenes/scenes.json
    std::string component;  // a registered component type
    std::vector<std::string> handlers;
    std::string by;
};

// A template the code spawns by name from the UI pool of a mode scene: every UI pool of the content
// (an object pool that a UISpawnPoolManager names), or only that of the scene `scene` when one is
// named, must hold it, and each skeleton of the template must have the animations listed.
struct AddressedPoolTemplate {
    std::string name;
    std::string by;
    std::vector<std::string> animations;
    std::string scene;  // a name of scenes/scenes.json; empty: every UI pool
    std::vector<int> maps;  // of a world template: the maps whose pools keep it; empty: every map
};

struct AddressedContent {
    // Templates the code spawns from the world pool of every map (the pool that the SpawnPoolManager of
    // Prefabs/World/Pool/Map<n>PoolManager names); `scene` is not used.
    std::vector<AddressedPoolTemplate> mapPoolTemplates;
    std::vector<AddressedAudio> audio;
    std::vector<AddressedSprite> sprites;
    std::vector<AddressedScene> scenes;
    std::vector<AddressedSceneRoot> sceneRoots;
    std::vector<AddressedResource> resources;
    std::vector<AddressedFields> fields;
    std::vector<AddressedHandlers> handlers;
    std::vector<AddressedPoolTemplate> uiPoolTemplates;
    // Templates the code spawns from the world pool of every dungeon scene (the SpawnPoolManager of the
    // scene "Dungeon_<n>" itself); `scene` and `maps` are not used.
    std::vector<AddressedPoolTemplate> dungeonPoolTemplates;
    // Names that could not be listed (a configuration that cannot be read): problems of the check.
    std::vector<std::string> problems;
};

// The rows of the configuration (app.gamedata) that the code composes content names from: "chest_" +
// a chest's IconId, "card_" + a CardId, a pet's skeleton file, a pack product's template, a quest
// event's icon, a simulated player's icon, a building level's icon and look, a daily deal's icons.
struct ConfiguredIds {
    std::vector<int> chestIconIds;  // every chest's IconId, once each
    std::vector<int> cardIds;
    std::vector<int> petIds;
    std::vector<int> starterPackIds;  // bundle-pack products of type "Starter"
    std::vector<int> mapPackIds;      // and "Map"
    std::vector<int> packIconIds;     // every bundle pack's IconId, once each
    std::vector<std::string> fakePlayerIcons;  // every simulated player's Icon, once each
    struct NodeLevelId {
        int mapId = 0;
        int nodeId = 0;
        int level = 0;
    };
    std::vector<NodeLevelId> nodeLevels;  // every building level (map id 0: a building no map lists)
    std::vector<int> questEventIds;   // every server (quest) event
    std::vector<int> normalMapIds;    // every map of no event
    // The daily deals: the kinds of their rewards other than a card and of their prices (both price
    // columns), once each, and every card of a rarity a card deal draws.
    std::vector<std::string> dailyDealRewardKinds;
    std::vector<std::string> dailyDealPriceKinds;
    std::vector<int> dailyDealCardIds;
    // The store's tabs: the products of each section ("Energy", "Coin", "Gem", "Chest", "ChestSpecial", in
    // table order), the icons of the chests that the "Chest" products' groups give first at any progress,
    // and the price kinds of those products other than real money, once each.
    std::map<std::string, std::vector<int>> storeProductIds;
    std::vector<int> storeChestIconIds;
    std::vector<std::string> storeSoftPriceKinds;
    // The card collection and the pet screen: every card set, every set banner and set reward kind (once
    // each), and every skill a pet names.
    std::vector<int> cardSetIds;
    std::vector<int> cardSetBannerIds;
    std::vector<std::string> cardSetRewardKinds;
    std::vector<int> petSkillIds;
};

// Read from the configuration file `appFile`; throws (std::exception) when it cannot be read.
ConfiguredIds ReadConfiguredIds(const std::filesystem::path& appFile);

// Adds the entries of a table: Append(content.audio, {{"BG_map", "LoadingScreenView.PlayCloseAnimation"}}).
template <class Entry>
void Append(std::vector<Entry>& list, std::initializer_list<Entry> entries) {
    list.insert(list.end(), entries);
}

// The tables of the libraries (src/devtools/addressed/), and the names composed from the configuration.
void AddAddressedByApp(AddressedContent& content);
void AddAddressedByUi(AddressedContent& content);
void AddAddressedByMap(AddressedContent& content);
void AddAddressedByDungeons(AddressedContent& content);
void AddAddressedByCollections(AddressedContent& content);
// The daily spin's part of src/screens/collections (its scene, board, panel and sprites).
void AddAddressedByDailySpin(AddressedContent& content);
void AddAddressedByDevtools(AddressedContent& content);
void AddConfiguredByUi(AddressedContent& content, const ConfiguredIds& ids);
void AddConfiguredByMap(AddressedContent& content, const ConfiguredIds& ids);
void AddConfiguredByCollections(AddressedContent& content, const ConfiguredIds& ids);

// Every library's table, in one list.
AddressedContent GameAddressedContent();
// The same with the names composed from the rows of the configuration file `appFile`; a file that cannot
// be read is one problem.
AddressedContent GameAddressedContent(const std::filesystem::path& appFile);

}  // namespace kvx
