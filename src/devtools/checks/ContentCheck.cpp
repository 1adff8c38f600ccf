/*
 * Builds the scene and prefab files of a content folder strictly, outside any running scene, and
 * collects one line of text for each thing the content lacks or names wrongly. CheckContent adds
 * the names found by the scenery check to the addressed ones and hands them to a Checker, whose
 * Run reads the scene list, builds the files into one shared list and then lets each check walk
 * that list. The order of Run matters: files must be built before they are walked, and the atlases
 * read before sprites are looked up in them. Lines the engine logs on the way become problems too,
 * so a step that can log drains the log capture afterwards.
 */
#include "devtools/checks/ContentCheck.h"

#include "devtools/checks/BoardCheck.h"
#include "devtools/checks/CheckReport.h"
#include "devtools/checks/Dungeon1Check.h"
#include "devtools/checks/Dungeon2Check.h"
#include "devtools/checks/Dungeon3Check.h"
#include "devtools/checks/Dungeon4Check.h"
#include "devtools/checks/DungeonCheck.h"
#include "devtools/checks/LookCheck.h"
#include "devtools/checks/SceneryCheck.h"
#include "devtools/checks/TextFitCheck.h"
#include "devtools/checks/TutorialCheck.h"
#include "engine/Platform.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/ContentProblem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "framework/Constants.h"
#include "screens/map/panels/ToggleEnergyPanelView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/tutorial/TutorialListView.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// These paths are relative to the content root and use forward slashes, because they are compared
// as plain strings with the normalised names of the files found on disk.
constexpr std::string_view kSceneList = "scenes/scenes.json";
constexpr std::string_view kSceneFolder = "scenes";
constexpr std::string_view kPrefabFolder = "Prefabs";
constexpr std::string_view kAudioCatalogue = "audio/AudioCatalogue.json";
// A prefix of scene names, not a file: a scene of the list whose name starts with it is treated as
// a dungeon.
constexpr std::string_view kDungeonScene = "Dungeon_";

// A scene or prefab file built strictly: its roots, outside every scene.
struct BuiltFile {
    std::string file;  // below the content root ("scenes/MainScene.json")
    // Owns the objects. Checks keep raw pointers into these trees, so a built file has to stay in
    // place while they run.
    std::vector<std::unique_ptr<engine::GameObject>> roots;
};

// The sprites of one atlas component's texture list.
struct AtlasSprites {
    std::string where;                                          // the file and the atlas's object, for messages
    std::map<std::string, std::string, std::less<>> textureOf;  // sprite name -> the texture it is from
};

// Gives each file one spelling, so that names can be compared as strings: "scenes/./A.json" and
// "scenes/old/../A.json" both become "scenes/A.json". It works on the text alone and does not ask
// the disk whether the file exists.
std::string Normal(const fs::path& file) { return file.lexically_normal().generic_string(); }

// The JSON files below `folder` of the content root, as paths below the root, sorted.
std::vector<std::string> JsonFilesUnder(const fs::path& root, std::string_view folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error-code forms keep the walk from throwing on a folder that cannot be opened: the loop
    // then never starts and the list is empty. An error on the way to a next entry ends the walk
    // with the files found so far.
    for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(Normal(fs::relative(it->path(), root, ec)));
    // Directory order is unspecified; sorting gives the same build order, and so the same order of
    // problems, on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Holds the state of one check run: the platform, the built files, the caches and the problems
// found so far. Run moves the problems out, so a Checker serves for a single run.
class Checker {
public:
    // Keeps a reference to `addressed`, which therefore has to outlive the Checker; the paths are
    // copied. The types are registered here, before Run builds a file or looks a type up by name.
    // An empty `registerTypes` is allowed and adds none.
    Checker(const fs::path& root, const std::function<void(engine::TypeRegistry&)>& registerTypes,
            const AddressedContent& addressed, const fs::path& configFile)
        : root_(root), configFile_(configFile), addressed_(addressed), platform_(Options(root)) {
        if (registerTypes) registerTypes(platform_.GetTypes());
        // Warnings from creating the platform and from registering the types come first among the
        // problems.
        TakeLogged();
    }

    std::vector<std::string> Run() {
        // Problems met while the addressed names were gathered are passed on unchanged, ahead of
        // what the content itself shows.
        for (const auto& problem : addressed_.problems) problems_.push_back(problem);
        // A missing catalogue does not stop the run; the audio check further down still looks up
        // each id.
        if (!Resources().ReadFile(kAudioCatalogue)) Problem("{} is missing", kAudioCatalogue);
        ReadSceneList();
        BuildFiles();
        CheckBoundCalls();
        CheckTutorialTemplates();
        // Fills the map of atlases that the addressed sprites are looked up in, so it has to come
        // before both calls of CheckAddressedSprites.
        CheckAtlases();
        CheckSceneSprites();
        CheckAddressedAudio();
        std::vector<AddressedSprite> boardSprites;  // the sprites the boards' buildings compose
        // Runs before the sprite checks because it fills `boardSprites`, which one of them reads.
        // Its own problems are held back and appended at the end of the list.
        std::vector<std::string> boardProblems = CheckBoards(root_, configFile_, platform_.GetTypes(), &boardSprites);
        CheckAddressedSprites(addressed_.sprites);
        CheckAddressedSprites(boardSprites);
        CheckAddressedScenes();
        CheckAddressedResources();
        CheckAddressedFields();
        CheckAddressedHandlers();
        CheckLaunchEnergyLocks();
        CheckUIPoolTemplates();
        CheckMapPoolTemplates();
        CheckDungeonPoolTemplates();
        CheckDungeonContent();
        CheckSkeletonLooks();
        CheckTextsFit();
        for (auto& problem : boardProblems) problems_.push_back(std::move(problem));
        // A member is not moved implicitly on return, so the move is spelled out to avoid copying
        // the whole list.
        return std::move(problems_);
    }

private:
    // Static because it runs in the constructor's initialiser list, where `platform_` does not
    // exist yet.
    static engine::PlatformOptions Options(const fs::path& root) {
        engine::PlatformOptions options;
        options.contentRoot = root;
        // Strict loading is what the check is for: content must be reported as faulty here, not
        // tolerated.
        options.lenientContent = false;
        return options;
    }

    engine::Resources& Resources() { return platform_.GetResources(); }

    // The pattern is checked against its arguments at compile time, so a message with a wrong
    // number of placeholders does not build.
    template <class... A>
    void Problem(fmt::format_string<A...> pattern, A&&... args) {
        problems_.push_back(fmt::format(pattern, std::forward<A>(args)...));
    }

    // What the engine logged as a warning or an error since the last call becomes problems.
    void TakeLogged() {
        // Info lines are dropped. Clearing afterwards makes each logged line a problem only once.
        // A step that can log should call this right after, or its lines turn up among the
        // problems of a later step.
        for (const auto& line : log_.Lines())
            if (line.level != engine::LogLevel::Info) problems_.push_back(line.text);
        log_.Clear();
    }

    // The tutorial templates that are there (a missing one is a missing addressed resource).
    void CheckTutorialTemplates() {
        for (int id : TutorialId::All) {
            // The name is put together just as BuildFiles stores it, so a plain comparison finds
            // the built template. Only the first root is examined; a prefab with several roots has
            // already been reported by Build.
            const std::string file = std::string(TutorialListView::kTemplatePath) + std::to_string(id) + ".json";
            for (const auto& built : built_)
                if (built.file == file && !built.roots.empty())
                    for (auto& p : CheckTutorialTemplate(id, file, *built.roots.front(), Resources()))
                        problems_.push_back(std::move(p));
        }
        TakeLogged();  // a hand's skeleton file that does not parse
    }

    // Reads the list as one JSON object that maps scene names to files below the content root,
    // such as {"Main": "scenes/MainScene.json"}. On a missing or malformed list the map stays
    // empty, and the files of the scene folder are still built by BuildFiles.
    void ReadSceneList() {
        auto text = Resources().ReadFile(kSceneList);
        if (!text) {
            Problem("{} is missing", kSceneList);
            return;
        }
        // Parsing with exceptions turned off gives a discarded value on a syntax error. That is
        // not an object either, so broken text and a wrong top-level type share the message below.
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (!doc.is_object()) {
            Problem("{} is not a JSON object of scene names and files", kSceneList);
            return;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (!it.value().is_string()) {
                Problem("{}: scene \"{}\" needs a file name", kSceneList, it.key());
                continue;
            }
            // Normalised so that it equals the name the folder walk gives the same file; otherwise
            // the file would be built twice and BuiltScene could miss it.
            sceneFiles_[it.key()] = Normal(it.value().get<std::string>());
        }
    }

    // The scenes of the list, the other files of the scene folder, the prefab folder and the addressed
    // prefabs, each once.
    void BuildFiles() {
        // Holds the normalised names already built. The first request for a file wins, which also
        // settles whether it is held to the one-root rule of prefabs. A file listed under two
        // scene names is built once and serves both.
        std::set<std::string> done;
        auto build = [&](const std::string& file, bool prefab) {
            if (done.insert(file).second) Build(file, prefab);
        };
        for (const auto& [name, file] : sceneFiles_) {
            if (Resources().ReadFile(file))
                build(file, false);
            else
                Problem("{}: the file {} of scene \"{}\" is missing", kSceneList, file, name);
        }
        // The scene list lies in the scene folder itself and is no scene, so it is left out. Scene
        // files that the list does not name are built too, and their contents are checked like the
        // rest.
        for (const auto& file : JsonFilesUnder(root_, kSceneFolder))
            if (file != kSceneList) build(file, false);
        for (const auto& file : JsonFilesUnder(root_, kPrefabFolder)) build(file, true);
        // Covers addressed prefabs that lie outside the prefab folder. One without a file is
        // passed over here, since CheckAddressedResources reports it together with who loads it.
        for (const auto& r : addressed_.resources)
            if (r.kind == ResourceKind::Prefab && Resources().ReadFile(r.path + ".json"))
                build(Normal(r.path + ".json"), true);
    }

    void Build(const std::string& file, bool prefab) {
        // A file that cannot be read counts as empty text, which is not valid JSON, so it ends in
        // the same message as a syntax error.
        auto doc = nlohmann::json::parse(Resources().ReadFile(file).value_or(""), nullptr, false);
        if (doc.is_discarded()) {
            Problem("{} is not valid JSON", file);
            return;
        }
        engine::ContentProblemList found;
        // Problems of the loader do not discard the file: the roots it returns are kept, so that
        // the later checks can still look at them.
        BuiltFile built{file, engine::ContentLoader(platform_, found).Build(doc, file)};
        for (auto& p : found) problems_.push_back(std::move(p));
        // Counts the roots in the JSON and not the built objects, so the number does not depend on
        // what the loader managed to build. An empty list is a problem just like a list of two. A
        // document without an "objects" array is left to the loader.
        if (prefab && doc.is_object() && doc.contains("objects") && doc["objects"].is_array() &&
            doc["objects"].size() != 1)
            Problem("{}: a prefab needs exactly one root object, not {}", file, doc["objects"].size());
        built_.push_back(std::move(built));
    }

    // Every component of every built file, with the file.
    template <class Visit>
    void ForEachComponent(Visit&& visit) const {
        // Visits in build order: listed scenes by name, then the remaining scene files, then the
        // prefabs. The problems of a check that uses it follow the same order.
        for (const auto& built : built_)
            for (const auto& root : built.roots)
                for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true)) visit(built, *c);
    }

    // A bound call of content (a button's click, ...) names a component type on its target and one of its
    // bound methods; found in the fields of every component, records and lists included.
    void CheckBoundCalls() {
        ForEachComponent([this](const BuiltFile& built, engine::Component& c) {
            const engine::TypeInfo* type = platform_.GetTypes().Find(c);
            // Without a registered type there is no description of the fields, so nothing could be
            // written out and searched.
            if (!type) return;
            std::string where = fmt::format("{}: {} {}", built.file, c.GetGameObject().Path(), type->name);
            // The component is written back to JSON and the JSON is searched. In this way a bound
            // call is found in whichever field holds it, without a list of the component types
            // that have such fields.
            CheckBoundCalls(built, where, type->record.Write(type->self(c)));
        });
    }

    // Walks a written value recursively and recognises a bound call by its shape alone: an object
    // with exactly the keys "target", "component" and "method", the last two being strings.
    // {"target": "Root/Panel", "component": "Panel", "method": "Close"} is one. With a fourth key
    // it would be an ordinary record, and its members would be searched instead.
    void CheckBoundCalls(const BuiltFile& built, const std::string& where, const nlohmann::json& value) {
        if (value.is_array())
            for (const auto& item : value) CheckBoundCalls(built, where, item);
        if (!value.is_object()) return;
        const auto target = value.find("target"), component = value.find("component"), method = value.find("method");
        // The size test comes first, but each iterator must also be compared with end() before it
        // is dereferenced, because three keys need not be these three.
        if (value.size() != 3 || target == value.end() || component == value.end() || method == value.end() ||
            !component->is_string() || !method->is_string()) {
            for (const auto& item : value) CheckBoundCalls(built, where, item);
            return;
        }
        // A target that does not resolve is the loader's problem.
        engine::GameObject* object =
            target->is_string() ? engine::ContentLoader::Find(built.roots, target->get<std::string>()) : nullptr;
        if (!object) return;
        const std::string componentName = component->get<std::string>(), methodName = method->get<std::string>();
        for (const auto& c : object->Components()) {
            const engine::TypeInfo* type = platform_.GetTypes().Find(*c);
            // The first component of the named type decides. Others of that type on the object
            // share the same type description and would give the same answer.
            if (!type || type->name != componentName) continue;
            if (!type->FindMethod(methodName))
                Problem("{}: bound call \"{}\": {} has no bound method \"{}\"", where, methodName, componentName,
                        methodName);
            return;
        }
        // Reached only when the target exists but carries no component of the named type.
        Problem("{}: bound call \"{}\": reference \"{}\" does not resolve (the object has no {})", where, methodName,
                object->Path(), componentName);
    }

    // The launch-energy sheet's option handlers do not test the locks: the button of each option that can be
    // locked (2, 3, 5, 10) must stand inside that option's open look, so that it cannot be pressed locked.
    void CheckLaunchEnergyLocks() {
        ForEachComponent([this](const BuiltFile& built, engine::Component& c) {
            auto* sheet = dynamic_cast<ToggleEnergyPanelView*>(&c);
            if (!sheet) return;
            const std::string where = fmt::format("{}: {} ToggleEnergyPanelView", built.file, c.GetGameObject().Path());
            // One look for each lockable option, in the order of kOptions from its second entry
            // on. The first option is never locked and has none. The array has four places, so a
            // longer kOptions needs new looks here as well.
            const engine::Ref<engine::GameObject>* looks[] = {&sheet->Energy2Active, &sheet->Energy3Active,
                                                              &sheet->Energy5Active, &sheet->Energy10Active};
            // Starts at 1 to pass over the option that is never locked. Buttons are indexed by k
            // and looks by k - 1: k = 1 pairs option 2 with Energy2Active, and k = 4 pairs option
            // 10 with Energy10Active.
            for (std::size_t k = 1; k < ToggleEnergyPanelView::kOptions.size(); ++k) {
                const int option = ToggleEnergyPanelView::kOptions[k];
                // The list comes from content and may be shorter than the options; a place beyond
                // its end is treated like an unset one.
                const engine::Button* button = k < sheet->EnergyButtonList.size() ? sheet->EnergyButtonList[k].Get() : nullptr;
                const engine::GameObject* look = looks[k - 1]->Get();
                if (!button) {
                    Problem("{}: option {} has no button in EnergyButtonList", where, option);
                    continue;
                }
                if (!look) {
                    Problem("{}: option {} has no open look (Energy{}Active)", where, option, option);
                    continue;
                }
                // Climbs from the button's own object towards the root. A button placed on the
                // look itself counts as inside, and null means the climb passed the root without
                // meeting the look.
                const engine::GameObject* at = &button->GetGameObject();
                while (at && at != look) at = at->Parent();
                if (!at)
                    Problem("{}: the button of option {} is not inside Energy{}Active, so it can be pressed while the "
                            "option is locked",
                            where, option, option);
            }
        });
    }

    // Reads the texture lists of every atlas component: a texture without its sprite sheet and a sprite
    // name met a second time are problems.
    void CheckAtlases() {
        ForEachComponent([this](const BuiltFile& built, engine::Component& c) {
            auto* atlas = dynamic_cast<engine::Atlas*>(&c);
            if (!atlas) return;
            // The entry is made before any texture is read, so an atlas with an empty or faulty
            // list is still found by AtlasesOf; its sprites are then reported as missing, not the
            // atlas.
            AtlasSprites& sprites = atlases_[AtlasKey(built.file, atlas->GetGameObject().Path())];
            sprites.where = fmt::format("{}: {} Atlas", built.file, atlas->GetGameObject().Path());
            std::set<std::string, std::less<>> textures;
            for (const std::string& texture : atlas->AtlasTextureList) {
                // A repeated texture is skipped after its message; reading it again would report
                // each of its sprites as a duplicate as well.
                if (!textures.insert(texture).second) {
                    Problem("{}: texture \"{}\" is listed twice", sprites.where, texture);
                    continue;
                }
                const engine::SpriteSheet* sheet = Sheet(texture, sprites.where);
                if (!sheet) continue;
                for (const auto& sprite : sheet->Sprites()) {
                    // emplace leaves an existing entry alone, so the first texture keeps the name.
                    // If "coin" is in texture A and again in texture B, the message is about B and
                    // names A as the earlier one.
                    auto [at, added] = sprites.textureOf.emplace(sprite->name, texture);
                    if (!added)
                        Problem("{}: sprite \"{}\" of {} is already in the atlas (from {})", sprites.where,
                                sprite->name, texture, at->second);
                }
            }
        });
    }

    // Every image and sprite renderer that names a sprite draws a real picture: a sprite of the atlas
    // page it names, or the picture at its path. A name alone would stand as a labelled box.
    void CheckSceneSprites() {
        ForEachComponent([this](const BuiltFile& built, engine::Component& c) {
            // Both component types keep the same three strings. Pointers to them let one set of
            // rules serve both, without copying the strings.
            const std::string *name = nullptr, *atlas = nullptr, *picture = nullptr;
            if (auto* image = dynamic_cast<engine::Image*>(&c)) {
                name = &image->spriteName, atlas = &image->atlas, picture = &image->picture;
            } else if (auto* renderer = dynamic_cast<engine::SpriteRenderer*>(&c)) {
                name = &renderer->spriteName, atlas = &renderer->atlas, picture = &renderer->picture;
            } else {
                return;
            }
            std::string where = fmt::format("{}: {}", built.file, c.GetGameObject().Path());
            // A picture takes precedence: once it is set, the sprite name and the atlas are not
            // looked at.
            if (!picture->empty()) {
                if (!Resources().ReadFile(*picture + ".png"))
                    Problem("{}: picture \"{}\" has no file {}.png", where, *picture, *picture);
                return;
            }
            // With neither a picture nor a sprite name the component asks for nothing that could
            // be missing.
            if (name->empty()) return;
            if (atlas->empty()) {
                Problem("{}: sprite \"{}\" names no atlas or picture", where, *name);
                return;
            }
            const engine::SpriteSheet* sheet = Sheet(*atlas, where);
            // Without a sheet nothing more is said, because Sheet has already reported why there
            // is none.
            if (sheet && !sheet->Find(*name))
                Problem("{}: sprite \"{}\" is not in atlas \"{}\"", where, *name, *atlas);
        });
    }

    // The sprite sheet of `texture`, read once; none when it is missing (a problem for each atlas that
    // lists it) or bad (the engine's message is the problem, once).
    const engine::SpriteSheet* Sheet(const std::string& texture, const std::string& where) {
        std::string path = std::string(engine::Atlas::kResourceFolder) + texture;
        // The text is asked for on each call, ahead of the cache, so that a missing sheet is
        // reported with the `where` of each caller. Only the parsing is done once.
        auto text = Resources().LoadText(path);
        if (!text) {
            Problem("{}: texture \"{}\" has no sprite sheet {}.json", where, texture, path);
            return nullptr;
        }
        auto it = sheets_.find(texture);
        if (it == sheets_.end()) {
            // The result is stored even when it is null. A sheet that does not parse is thus
            // logged a single time, and later callers get null without a new message. The returned
            // pointer stays good for the life of the Checker, since entries are never removed.
            it = sheets_.emplace(texture, engine::SpriteSheet::Parse(*text, path)).first;
            TakeLogged();
        }
        return it->second.get();
    }

    // An object path is unique only within its file, so the file is part of the key. The line
    // break keeps the two parts apart.
    static std::string AtlasKey(const std::string& file, const std::string& path) { return file + "\n" + path; }

    void CheckAddressedAudio() {
        const engine::AudioCatalogue& catalogue = platform_.GetAudio().Catalogue();
        for (const auto& a : addressed_.audio)
            if (!catalogue.Find(a.id))
                Problem("audio id \"{}\" (played by {}) is not in {}", a.id, a.by, kAudioCatalogue);
    }

    // The atlases an atlas name ("ViewManager.IconAtlas") stands for: the atlas each component of that
    // type in the content refers to by that field. A name that reaches no atlas is a problem (once).
    std::vector<const AtlasSprites*> AtlasesOf(const std::string& atlasName) {
        std::vector<const AtlasSprites*> found;
        // The name is split at its first dot: "ViewManager.IconAtlas" gives the type ViewManager
        // and the field IconAtlas. Without a dot the type is null and the field is not looked up,
        // so the position is never used when there is none.
        auto dot = atlasName.find('.');
        const engine::TypeInfo* type =
            dot == std::string::npos ? nullptr : platform_.GetTypes().Find(std::string_view(atlasName).substr(0, dot));
        const engine::FieldInfo* field = type ? type->FindField(std::string_view(atlasName).substr(dot + 1)) : nullptr;
        if (!field || field->kind != engine::FieldKind::ComponentRef) {
            Problem("atlas \"{}\": not a registered component type and its atlas field", atlasName);
            return found;
        }
        // Tells two cases apart that both leave `found` empty: no component of the type at all,
        // reported at the end, and components whose field leads to no atlas, each reported where
        // it stands.
        bool any = false;
        ForEachComponent([&](const BuiltFile& built, engine::Component& c) {
            // Types are compared by the address of their registry entry, here and in the other
            // checks of this class.
            if (platform_.GetTypes().Find(c) != type) return;
            any = true;
            nlohmann::json path;
            field->write(type->self(c), path);
            // The written reference is the path of the atlas's object. Together with the file of
            // the component it forms the key that CheckAtlases stored, so the atlas is looked for
            // in the same file only.
            auto atlas =
                path.is_string() ? atlases_.find(AtlasKey(built.file, path.get<std::string>())) : atlases_.end();
            if (atlas == atlases_.end())
                Problem("{}: {} {}: field \"{}\" refers to no atlas", built.file, c.GetGameObject().Path(), type->name,
                        field->name);
            else
                found.push_back(&atlas->second);
        });
        if (!any) Problem("atlas \"{}\": the content has no {} component", atlasName, type->name);
        return found;
    }

    void CheckAddressedSprites(const std::vector<AddressedSprite>& addressed) {
        // Grouping by atlas name lets AtlasesOf walk the content, and report a bad name, once per
        // name and not once per sprite. The pointers refer to `addressed`, which does not change
        // meanwhile.
        std::map<std::string, std::vector<const AddressedSprite*>> byAtlas;
        for (const auto& s : addressed) byAtlas[s.atlas].push_back(&s);
        for (const auto& [atlasName, sprites] : byAtlas) {
            // If several components of the type lead to different atlases, each of those atlases
            // must hold the sprite; having it in one of them is not enough.
            for (const AtlasSprites* atlas : AtlasesOf(atlasName))
                for (const AddressedSprite* s : sprites)
                    if (!atlas->textureOf.contains(s->sprite))
                        Problem("sprite \"{}\" (asked by {}) is not in atlas {} ({})", s->sprite, s->by, atlasName,
                                atlas->where);
        }
    }

    // Null has two meanings: the list does not name the scene, or its file could not be built.
    // Callers that report the first case test `sceneFiles_` themselves, because the second has
    // already been reported.
    const BuiltFile* BuiltScene(const std::string& scene) const {
        auto file = sceneFiles_.find(scene);
        if (file == sceneFiles_.end()) return nullptr;
        for (const auto& built : built_)
            if (built.file == file->second) return &built;
        return nullptr;
    }

    // The built prefab of the resource path `path` (without its extension), or null.
    const BuiltFile* BuiltPrefab(const std::string& path) const {
        const std::string file = Normal(path + ".json");
        for (const auto& built : built_)
            if (built.file == file) return &built;
        return nullptr;
    }

    void CheckAddressedScenes() {
        for (const auto& s : addressed_.scenes)
            if (!sceneFiles_.contains(s.name))
                Problem("scene \"{}\" (loaded by {}) is not in {}", s.name, s.by, kSceneList);
        for (const auto& r : addressed_.sceneRoots) {
            if (!sceneFiles_.contains(r.scene)) {
                Problem("scene \"{}\" of root \"{}\" (looked up by {}) is not in {}", r.scene, r.root, r.by,
                        kSceneList);
                // Without this the lookup below would give null as well, which stands for a file
                // that is already reported.
                continue;
            }
            const BuiltFile* built = BuiltScene(r.scene);
            if (!built) continue;  // its file is missing or unreadable: reported
            // Looks at the top-level objects only; an object of that name deeper in the tree does
            // not count.
            bool has = std::any_of(built->roots.begin(), built->roots.end(),
                                   [&](const auto& root) { return root->Name() == r.root; });
            if (!has) Problem("scene \"{}\" has no root \"{}\" (looked up by {})", r.scene, r.root, r.by);
        }
    }

    void CheckAddressedResources() {
        for (const auto& r : addressed_.resources) {
            // Pictures are .png files; the other kinds of resource are JSON.
            const char* extension = r.kind == ResourceKind::Picture ? ".png" : ".json";
            auto text = Resources().ReadFile(r.path + extension);
            if (!text && r.genericStandIn) {
                CheckStandIn(r);
                continue;
            }
            if (!text) {
                Problem("resource \"{}\" (loaded by {}) has no file {}{}", r.path, r.by, r.path, extension);
                continue;
            }
            if (r.kind == ResourceKind::Picture) {
                Resources().LoadTexture(r.path);  // logs a file that is not a picture
                TakeLogged();
            }
            if (r.kind == ResourceKind::Skeleton) CheckSkeleton(r, *text);
        }
    }

    // A skeleton without its own file: the nearest generic file up its folders stands in, as in play
    // (SkeletonSystem.h), and must have the animations; each stand-in is checked once.
    void CheckStandIn(const AddressedResource& r) {
        const std::string generic(engine::SkeletonSystem::kGenericDataName);
        // For "Spine/Pets/Cat" this tries "Spine/Pets", then "Spine", then the content root, which
        // is the empty path. The test for the empty folder stands after the lookup so that the
        // root is tried too before the search gives up.
        for (fs::path folder = fs::path(r.path).parent_path();; folder = folder.parent_path()) {
            const std::string path = (folder / generic).generic_string();
            if (auto text = Resources().ReadFile(path + ".json")) {
                if (!standInsChecked_.insert(path).second) return;
                // A changed copy lets CheckSkeleton do the work while its messages name both the
                // generic file and the resource it replaces.
                AddressedResource standIn = r;
                standIn.path = path;
                standIn.by = fmt::format("{}, standing in for {}", r.by, r.path);
                CheckSkeleton(standIn, *text);
                return;
            }
            if (folder.empty()) break;
        }
        Problem("resource \"{}\" (loaded by {}) has no file {}.json nor a {} up its folders", r.path, r.by, r.path,
                generic);
    }

    // Every UI pool of the content (the object pool of its file that a UISpawnPoolManager names), or that
    // of the one scene a template is spawned in, holds each template the code spawns from it, and each
    // skeleton of that template has the animations the effect plays.
    void CheckUIPoolTemplates() {
        if (addressed_.uiPoolTemplates.empty()) return;
        ForEachComponent([this](const BuiltFile& built, engine::Component& c) {
            // UISpawnPoolManager derives from SpawnPoolManager, so it can be handed to the common
            // check.
            auto* manager = dynamic_cast<UISpawnPoolManager*>(&c);
            if (manager) CheckPoolTemplates(built, *manager, "UISpawnPoolManager", "UI pool", addressed_.uiPoolTemplates);
        });
    }

    // The same for the world pool of every map.
    void CheckMapPoolTemplates() {
        if (addressed_.mapPoolTemplates.empty()) return;
        ForEachComponent([this](const BuiltFile& built, engine::Component& c) {
            auto* manager = dynamic_cast<SpawnPoolManager*>(&c);
            const std::string_view file = built.file;
            // The cast to the base class also matches UI managers, which have their own check, so
            // they are excluded here. The file name picks the pools of the maps, such as
            // "Prefabs/World/Pool/Map3PoolManager.json".
            if (!manager || dynamic_cast<UISpawnPoolManager*>(manager) || !file.starts_with("Prefabs/World/Pool/Map") ||
                !file.ends_with("PoolManager.json"))
                return;
            CheckPoolTemplates(built, *manager, "SpawnPoolManager", "map pool", addressed_.mapPoolTemplates);
        });
    }

    // The scene name of a built scene file of the scene list; empty for any other file.
    std::string SceneOf(const BuiltFile& built) const {
        // If two scene names share a file, the first in alphabetical order is returned.
        for (const auto& [name, file] : sceneFiles_)
            if (file == built.file) return name;
        return {};
    }

    // The same for the world pool of every dungeon scene (its SpawnPoolManager).
    void CheckDungeonPoolTemplates() {
        if (addressed_.dungeonPoolTemplates.empty()) return;
        ForEachComponent([this](const BuiltFile& built, engine::Component& c) {
            auto* manager = dynamic_cast<SpawnPoolManager*>(&c);
            // A file outside the scene list has an empty scene name, which does not start with the
            // dungeon prefix, so prefabs and unlisted scenes drop out here.
            if (!manager || dynamic_cast<UISpawnPoolManager*>(manager) || !SceneOf(built).starts_with(kDungeonScene))
                return;
            CheckPoolTemplates(built, *manager, "SpawnPoolManager", "dungeon pool", addressed_.dungeonPoolTemplates);
        });
    }

    // What the dungeon frame assumes of its content (DungeonCheck.h).
    void CheckDungeonContent() {
        std::vector<DungeonCheckFile> files;
        // Each entry points to the roots inside `built_`, so no file may be built while these
        // checks run.
        for (const auto& built : built_) files.push_back({built.file, SceneOf(built), &built.roots});
        for (auto& problem : CheckDungeons(files, Resources())) problems_.push_back(std::move(problem));
        for (auto& problem : CheckDungeon1(files, Resources(), configFile_)) problems_.push_back(std::move(problem));
        for (auto& problem : CheckDungeon2(files, Resources(), configFile_)) problems_.push_back(std::move(problem));
        for (auto& problem : CheckDungeon3(files, configFile_)) problems_.push_back(std::move(problem));
        for (auto& problem : CheckDungeon4(files, configFile_)) problems_.push_back(std::move(problem));
        // One call after the whole group: what any of the dungeon checks logs is placed behind all
        // their own problems.
        TakeLogged();
    }

    void CheckPoolTemplates(const BuiltFile& built, const SpawnPoolManager& manager, std::string_view managerType,
                            std::string_view what, const std::vector<AddressedPoolTemplate>& templates) {
        const engine::ObjectPool* pool = nullptr;
        for (const auto& root : built.roots)
            for (engine::ObjectPool* candidate : root->GetComponentsInChildren<engine::ObjectPool>(true))
                if (candidate->PoolName() == manager.PoolName) pool = candidate;
        if (!pool) {
            Problem("{}: {} {}: its file has no pool \"{}\"", built.file, manager.GetGameObject().Path(), managerType,
                    manager.PoolName);
            return;
        }
        for (const auto& t : templates) {
            // An empty scene and an empty list of maps mean no restriction. A template with scene
            // "Main" is expected only in "scenes/Main.json", and one with maps {3, 5} only in the
            // pools of those two maps. Other pools are skipped without a problem.
            if (!t.scene.empty() && built.file != "scenes/" + t.scene + ".json") continue;
            if (!t.maps.empty() && std::none_of(t.maps.begin(), t.maps.end(), [&](int map) {
                    return built.file == fmt::format("Prefabs/World/Pool/Map{}PoolManager.json", map);
                }))
                continue;
            const engine::GameObject* found = nullptr;
            // A place in the template list can be empty, so it is tested before its name is read.
            for (const auto& candidate : pool->templates)
                if (candidate && candidate->Name() == t.name) found = candidate.Get();
            if (!found)
                Problem("{}: {} \"{}\" has no template \"{}\" (spawned by {})", built.file, what, pool->PoolName(),
                        t.name, t.by);
            else if (!t.animations.empty())
                CheckTemplateSkeletons(built, *pool, *found, t, what);
        }
    }

    void CheckTemplateSkeletons(const BuiltFile& built, const engine::ObjectPool& pool, const engine::GameObject& found,
                                const AddressedPoolTemplate& t, std::string_view what) {
        const auto skeletons = found.GetComponentsInChildren<engine::SkeletonComponent>(true);
        const std::string where =
            fmt::format("{}: {} \"{}\": template \"{}\" (spawned by {})", built.file, what, pool.PoolName(), t.name, t.by);
        // Taking the first animation relies on the caller, which comes here only for templates
        // that list at least one.
        if (skeletons.empty()) Problem("{} has no skeleton to play \"{}\"", where, t.animations.front());
        // Each skeleton below the template is held to the whole list of animations, not just the
        // first one found.
        for (const engine::SkeletonComponent* skeleton : skeletons) {
            const std::string& path = skeleton->skeletonDataPath;
            auto text = Resources().ReadFile(path + ".json");
            // A missing file and one that does not parse both leave `data` null and share the
            // message below; for the second, the engine's own logged line comes before it.
            auto data = text ? engine::SkeletonData::Parse(*text, path) : nullptr;
            TakeLogged();
            if (!data) {
                Problem("{}: skeleton \"{}\" has no skeleton data file", where, path);
                continue;
            }
            for (const auto& animation : t.animations)
                if (!data->HasAnimation(animation))
                    Problem("{}: skeleton \"{}\" has no animation \"{}\"", where, path, animation);
            // Frames are drawn with the atlas of the object the skeleton sits on, so that atlas is
            // passed along. Skeletons that show nothing have no frames to compare.
            if (!ShowsNothing(*skeleton))
                CheckFrames(*data, t.animations, OwnAtlas(skeleton->GetGameObject()), where, SheetOf(), problems_);
        }
    }

    // A skeleton file the code plays animations on has each of them.
    void CheckSkeleton(const AddressedResource& r, const std::string& text) {
        auto data = engine::SkeletonData::Parse(text, r.path);
        TakeLogged();  // a file that is not skeleton data
        // The reason is already among the problems, taken from the log.
        if (!data) return;
        for (const auto& animation : r.animations)
            if (!data->HasAnimation(animation))
                Problem("skeleton \"{}\" (played by {}) has no animation \"{}\"", r.path, r.by, animation);
        for (const auto& event : r.events) {
            const auto& raised = data->FindAnimation(event.animation).events;
            // An event is looked for only in an animation that the file has; a missing animation
            // is a matter for the animation list above and would make the event message
            // misleading.
            if (data->HasAnimation(event.animation) &&
                std::none_of(raised.begin(), raised.end(), [&](const auto& e) { return e.name == event.name; }))
                Problem("skeleton \"{}\" (played by {}) raises no event \"{}\" in \"{}\"", r.path, r.by, event.name,
                        event.animation);
        }
        // How the file is drawn is a matter of the objects it is loaded on (CheckSkeletonLooks); a file that
        // shows frames shows them in every animation the code plays, or one would keep the look before it.
        if (!r.animations.empty()) CheckFrames(*data, r.animations, {}, "played by " + r.by, SheetOf(), problems_);
    }

    // Every skeleton of the content is drawn through its object's picture, with the frames of its file.
    void CheckSkeletonLooks() {
        ForEachComponent([this](const BuiltFile& built, engine::Component& c) {
            auto* skeleton = dynamic_cast<engine::SkeletonComponent*>(&c);
            if (!skeleton) return;
            // May stay null when the path is empty or the file is missing or broken.
            // CheckSkeletonLook is called all the same, because the picture can be judged without
            // the data.
            std::shared_ptr<const engine::SkeletonData> data;
            // A missing or broken file is reported by the check of the skeleton's data; its picture is checked.
            if (!skeleton->skeletonDataPath.empty()) {
                if (auto text = Resources().ReadFile(skeleton->skeletonDataPath + ".json"))
                    data = engine::SkeletonData::Parse(*text, skeleton->skeletonDataPath);
                TakeLogged();
            }
            CheckSkeletonLook(*skeleton, data.get(), built.file, SheetOf(), problems_);
        });
    }

    // Every label's own text fits its rectangle, measured with the game's font (none: not checked).
    void CheckTextsFit() {
        // Only measuring is needed, so the smallest possible surface of 1 by 1 will do. What is
        // logged on the way becomes a problem even when no backend results.
        auto backend = engine::MakeSdlOffscreen(platform_, 1, 1);
        TakeLogged();
        if (!backend) return;
        ForEachComponent([&](const BuiltFile& built, engine::Component& c) {
            if (auto* text = dynamic_cast<engine::Text*>(&c)) CheckTextFits(*text, built.file, *backend, problems_);
        });
    }

    // The atlas of the picture a skeleton is drawn through.
    static std::string OwnAtlas(const engine::GameObject& object) {
        // A sprite renderer is preferred over an image. With neither, the empty name says that the
        // object has no atlas of its own.
        if (auto* renderer = object.GetComponent<engine::SpriteRenderer>()) return renderer->atlas;
        if (auto* image = object.GetComponent<engine::Image>()) return image->atlas;
        return {};
    }

    // Wraps Sheet as a callback, so that the look checks use the same cache and report a bad sheet
    // only once. It captures this Checker and must not be kept beyond its life.
    SheetLookup SheetOf() {
        return [this](const std::string& atlas, const std::string& where) { return Sheet(atlas, where); };
    }

    // The first component of each listed type in its scene sets the listed fields, and the animators
    // they name have the animations the code plays.
    void CheckAddressedFields() {
        for (const auto& f : addressed_.fields) {
            // Scene names hold no slash, while prefabs are given by their resource path. "Main" is
            // therefore looked up in the scene list and "Prefabs/UI/Shop" among the built files.
            const bool prefab = f.scene.find('/') != std::string::npos;
            const BuiltFile* built = prefab ? BuiltPrefab(f.scene) : BuiltScene(f.scene);
            if (!built) {
                // Only a scene that the list lacks is reported here; a listed one without a built
                // file was reported when the files were built.
                if (!prefab && !sceneFiles_.contains(f.scene))
                    Problem("scene \"{}\" of {} (used by {}) is not in {}", f.scene, f.component, f.by, kSceneList);
                continue;
            }
            const engine::TypeInfo* type = platform_.GetTypes().Find(f.component);
            engine::Component* found = nullptr;
            // The inner break leaves only the component loop, so the outer loop has to test
            // `found` again to stop at the first match in root order.
            for (const auto& root : built->roots) {
                for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
                    if (type && platform_.GetTypes().Find(*c) == type) {
                        found = c;
                        break;
                    }
                if (found) break;
            }
            // An unregistered component name ends here too, since nothing can match it. Past this
            // point `type` is therefore known not to be null, and the lines below dereference it.
            if (!found) {
                if (prefab)
                    Problem("{} has no {} (used by {})", built->file, f.component, f.by);
                else
                    Problem("scene \"{}\" has no {} (used by {})", f.scene, f.component, f.by);
                continue;
            }
            const std::string where = fmt::format("{}: {} {}", built->file, found->GetGameObject().Path(), f.component);
            // Called for its report alone; the object itself is not needed for these fields.
            for (const auto& name : f.fields)
                if (!ReferencedObject(*built, *type, *found, name, where, f.by)) continue;
            for (const auto& a : f.animations)
                if (engine::GameObject* object = ReferencedObject(*built, *type, *found, a.field, where, f.by))
                    CheckAnimatorLooks(*object, a, where);
            for (const auto& c : f.components)
                if (engine::GameObject* object = ReferencedObject(*built, *type, *found, c.field, where, f.by))
                    if (!HasComponent(*object, c.component))
                        Problem("{}: field \"{}\" names {}, which has no {} (used by {})", where, c.field,
                                object->Path(), c.component, f.by);
            for (const auto& l : f.lists) {
                const engine::FieldInfo* field = type->FindField(l.field);
                if (!field || field->kind != engine::FieldKind::List) {
                    Problem("{}: {} has no list field \"{}\" (used by {})", where, type->name, l.field, f.by);
                    continue;
                }
                nlohmann::json list;
                // The list is written as JSON, so one routine can check lists of any element type,
                // nested ones included.
                field->write(type->self(*found), list);
                CheckAddressedList(*built, list, l, l.field, where, f.by);
            }
        }
    }

    // Each handler is bound by a button of its scene: a click calling it on an object with the component.
    void CheckAddressedHandlers() {
        for (const auto& h : addressed_.handlers) {
            const BuiltFile* built = BuiltScene(h.scene);
            if (!built) {
                if (!sceneFiles_.contains(h.scene))
                    Problem("scene \"{}\" of {} (used by {}) is not in {}", h.scene, h.component, h.by, kSceneList);
                continue;
            }
            const engine::TypeInfo* type = platform_.GetTypes().Find(h.component);
            // Collects the methods bound by the buttons of the whole scene, so it does not matter
            // which button calls a handler. A call counts only if its target really carries the
            // component. For an unregistered type nothing is collected, and each handler is
            // reported.
            std::set<std::string, std::less<>> bound;
            for (const auto& root : built->roots)
                for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true))
                    for (const engine::BoundCall& call : button->onClick)
                        if (call.component == h.component && call.target && type &&
                            std::any_of(call.target->Components().begin(), call.target->Components().end(),
                                        [&](const auto& c) { return platform_.GetTypes().Find(*c) == type; }))
                            bound.insert(call.method);
            for (const auto& handler : h.handlers)
                if (!bound.contains(handler))
                    Problem("{}: {}.{} is bound by no button (used by {})", built->file, h.component, handler, h.by);
        }
    }

    // The written list `list` (named `name` in messages) holds its `l.count` entries: each naming an object;
    // or each a layout whose list `l.perCount` names n objects in entry n - 1; or each a record that sets
    // the reference fields `l.fields` and holds the lists `l.lists` in turn. An object an entry names
    // has the animations `l.animations` on its animator.
    void CheckAddressedList(const BuiltFile& built, const nlohmann::json& list, const AddressedList& l,
                            const std::string& name, const std::string& where, const std::string& by) {
        // A value that is not a list counts as one with no entries, so an unset field is reported
        // by the same message.
        const std::size_t entries = list.is_array() ? list.size() : 0;
        if (entries != l.count)
            Problem("{}: list \"{}\" has {} entries, not {} (used by {})", where, name, entries, l.count, by);
        // A reference counts as set only if its path leads to an object of this file; null and a
        // dangling path are treated alike.
        const auto names = [&](const nlohmann::json& path) {
            return path.is_string() && engine::ContentLoader::Find(built.roots, path.get<std::string>()) != nullptr;
        };
        // Chooses the expected form of the entries. Records take precedence; otherwise `perCount`
        // decides between plain references and layouts.
        const bool records = !l.fields.empty() || !l.lists.empty();
        // Stops at the shorter of the two lengths. Missing entries are covered by the count
        // message, and surplus ones are not examined.
        for (std::size_t i = 0; i < entries && i < l.count; ++i) {
            const nlohmann::json& entry = list[i];
            if (records) {
                // The tests must keep this order: on a constant JSON value, entry[member] is valid
                // only for an object that has the key.
                for (const auto& member : l.fields)
                    if (!entry.is_object() || !entry.contains(member) || !names(entry[member]))
                        Problem("{}: entry {} of list \"{}\": {} is not set (used by {})", where, i, name, member, by);
                // A missing inner list is passed on as null, so the recursive call reports it with
                // 0 entries and does not pass over it. The names grow with the depth, as in
                // "Rooms[2].Doors".
                for (const auto& inner : l.lists)
                    CheckAddressedList(built, entry.is_object() && entry.contains(inner.field) ? entry[inner.field] : nlohmann::json(),
                                       inner, fmt::format("{}[{}].{}", name, i, inner.field), where, by);
                continue;
            }
            if (l.perCount.empty()) {
                if (!names(entry)) {
                    Problem("{}: entry {} of list \"{}\" is not set (used by {})", where, i, name, by);
                } else if (!l.animations.empty()) {
                    const std::string field = fmt::format("{}[{}]", name, i);
                    // The lookup cannot give null here, because `names` has just found the same
                    // path.
                    CheckAnimatorLooks(*engine::ContentLoader::Find(built.roots, entry.get<std::string>()),
                                       AddressedAnimations{field, l.animations}, where);
                }
                continue;
            }
            const nlohmann::json* places = entry.is_object() && entry.contains(l.perCount) ? &entry[l.perCount] : nullptr;
            const std::size_t count = places && places->is_array() ? places->size() : 0;
            // A layout for n objects stands at index n - 1: entry 0 needs one place and entry 2
            // needs three. With a wrong count the places themselves are not examined.
            if (count != i + 1) {
                Problem("{}: entry {} of list \"{}\" has {} {} entries, not {} (used by {})", where, i, name, count,
                        l.perCount, i + 1, by);
                continue;
            }
            for (std::size_t k = 0; k < count; ++k)
                if (!names((*places)[k]))
                    Problem("{}: entry {} of list \"{}\": {} {} is not set (used by {})", where, i, name,
                            l.perCount, k, by);
        }
    }

    // Looks at the object itself, not at its children. For an unregistered component name the
    // answer is no.
    bool HasComponent(const engine::GameObject& object, const std::string& component) {
        const engine::TypeInfo* type = platform_.GetTypes().Find(component);
        for (const auto& c : object.Components())
            if (type && platform_.GetTypes().Find(*c) == type) return true;
        return false;
    }

    // The object that field `name` of `c` names; none (a problem) when the type lacks the field or it is
    // not set.
    engine::GameObject* ReferencedObject(const BuiltFile& built, const engine::TypeInfo& type, engine::Component& c,
                                         const std::string& name, const std::string& where, const std::string& by) {
        const engine::FieldInfo* field = type.FindField(name);
        // Both kinds of reference are written as the path of an object, so one lookup serves for
        // either. Any other kind of field has no object to name and counts as missing.
        if (!field || (field->kind != engine::FieldKind::ObjectRef && field->kind != engine::FieldKind::ComponentRef)) {
            Problem("{}: {} has no reference field \"{}\" (used by {})", where, type.name, name, by);
            return nullptr;
        }
        nlohmann::json path;
        field->write(type.self(c), path);
        engine::GameObject* object =
            path.is_string() ? engine::ContentLoader::Find(built.roots, path.get<std::string>()) : nullptr;
        if (!object) Problem("{}: field \"{}\" is not set (used by {})", where, name, by);
        return object;
    }

    // The skeleton on `object` has every animation of `a`.
    void CheckAnimatorLooks(engine::GameObject& object, const AddressedAnimations& a, const std::string& where) {
        auto* skeleton = object.GetComponent<engine::SkeletonComponent>();
        // Empty both for an object without a skeleton and for a skeleton without a file. Once
        // there is text, `skeleton` is therefore not null, which the lines below rely on.
        auto text = skeleton ? Resources().ReadFile(skeleton->skeletonDataPath + ".json") : std::nullopt;
        if (!text) {
            Problem("{}: field \"{}\" names {}, which has no skeleton data", where, a.field, object.Path());
            return;
        }
        auto data = engine::SkeletonData::Parse(*text, skeleton->skeletonDataPath);
        TakeLogged();
        if (!data) return;
        for (const auto& animation : a.names)
            if (!data->HasAnimation(animation))
                Problem("{}: the skeleton \"{}\" of field \"{}\" has no animation \"{}\"", where,
                        skeleton->skeletonDataPath, a.field, animation);
        if (!ShowsNothing(*skeleton))
            CheckFrames(*data, a.names, OwnAtlas(object), fmt::format("{}: field \"{}\"", where, a.field), SheetOf(), problems_);
    }

    // Members are created in this order and destroyed in the reverse one. New members that use the
    // platform belong after it.
    fs::path root_, configFile_;
    const AddressedContent& addressed_;
    std::vector<std::string> problems_;
    engine::LogCapture log_;  // before the platform: what it logs while it reads the catalogues
    engine::Platform platform_;
    std::map<std::string, std::string, std::less<>> sceneFiles_;  // scene name -> file
    // Declared after the platform, so the objects are destroyed while it still exists. Complete
    // once BuildFiles has run; later checks hold pointers to its elements, which growing the
    // vector would invalidate.
    std::vector<BuiltFile> built_;
    // By texture name; null marks a sheet that was read and found bad.
    std::map<std::string, std::shared_ptr<const engine::SpriteSheet>, std::less<>> sheets_;
    // AtlasesOf hands out pointers to these values, which stay valid while entries are added.
    std::map<std::string, AtlasSprites, std::less<>> atlases_;  // by AtlasKey
    // Paths without extension of the generic skeleton files that have been checked.
    std::set<std::string> standInsChecked_;
};

}  // namespace

ContentCheckResult CheckContent(const fs::path& contentRoot,
                                const std::function<void(engine::TypeRegistry&)>& registerTypes,
                                const AddressedContent& addressed, const fs::path& configFile) {
    ContentCheckResult result;
    // Nothing else could be checked without the folder, so this one problem is the whole result.
    if (!fs::is_directory(contentRoot)) {
        result.Problems.push_back(fmt::format("no content folder {}", contentRoot.string()));
        return result;
    }
    // The scenery's names join those of the tables; its own faults come first.
    SceneryCheckResult scenery = CheckScenery(contentRoot, configFile);
    // A copy, since the caller's list is constant. The Checker refers to it, so it has to live
    // until Run has finished.
    AddressedContent all = addressed;
    all.sprites.insert(all.sprites.end(), scenery.names.sprites.begin(), scenery.names.sprites.end());
    all.resources.insert(all.resources.end(), scenery.names.resources.begin(), scenery.names.resources.end());
    result.Problems = std::move(scenery.problems);
    // The Checker is a temporary that may be gone before the loop body runs. Run returns its list
    // by value, and the loop keeps that list alive.
    for (auto& problem : Checker(contentRoot, registerTypes, all, configFile).Run())
        result.Problems.push_back(std::move(problem));
    return result;
}

int ReportContentCheck(const ContentCheckResult& result) { return ReportProblems(result.Problems); }

}  // namespace kvx
