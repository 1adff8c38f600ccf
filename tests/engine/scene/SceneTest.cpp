/*
 * Checks when scenes are loaded and unloaded, what becomes of their objects, and what the content
 * files give. Scene requests are only noted when made and carried out in a later frame, so the
 * tests look once right after the request and again after RunFrames. Recorder components and the
 * two scene events write into one shared list, which makes their order relative to each other
 * visible. The fixture fills a temporary content directory, starts the harness, registers the
 * test's component types and then subscribes to the events. The later tests cover templates,
 * pictures, prefabs placed in scenes and the loader's list of problems.
 */
#include "engine/Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/core/TypeRegistry.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace enginetest {

// A recorder that content can name, writing to the list its scene test hands over.
class SceneRecorder : public Recorder {
    QV_COMPONENT(SceneRecorder)
public:
    // The constructor copies this pointer, so it must be set before content creates a recorder; a
    // later change does not reach the recorders already made.
    static inline std::vector<std::string>* sink = nullptr;
    SceneRecorder() { log = sink; }
};
QV_DEFINE_COMPONENT(SceneRecorder) {}

// A component of content that refers to another object.
class Pointer : public engine::Behaviour {
    QV_COMPONENT(Pointer)
public:
    // Content gives the path of an object, and the loader turns it into a reference. Such a
    // reference tests false once its object is destroyed.
    engine::Ref<engine::GameObject> target;
};
// Naming the field here is what lets a JSON key "target" set it.
QV_DEFINE_COMPONENT(Pointer) { QV_FIELD(target); }

}  // namespace enginetest

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using enginetest::Pointer;
using enginetest::SceneRecorder;

struct SceneFixture : ::testing::Test {
    engine::TempDir content;
    std::vector<std::string> log;
    std::unique_ptr<engine::Harness> h;
    // Owned by the harness's platform, so it is not to be used after the harness is reset.
    engine::SceneManager* scenes = nullptr;

    void SetUp() override {
        // "Placed" is listed here although its file is written by the one test that loads it; the
        // file has to exist only when the scene is loaded.
        content.Write("scenes/scenes.json", R"({"Main": "scenes/Main.json", "Map": "scenes/Map.json",
                                               "Broken": "scenes/Broken.json", "Placed": "scenes/Placed.json"})");
        content.Write("scenes/Main.json", R"({"objects": [{"name": "ViewManager"}]})");
        // Panel is inactive but has a recorder too, so a callback wrongly run on an inactive
        // object would show up in the log. Main has no recorders and adds only its event lines.
        content.Write("scenes/Map.json", R"({"objects": [
            {"name": "UIRoot", "rect": {"sizeDelta": [640, 1136]}, "children": [
                {"name": "Panel", "active": false, "components": [{"type": "SceneRecorder"}]}]},
            {"name": "WorldRoot", "components": [{"type": "SceneRecorder"}]}]})");
        content.Write("scenes/Broken.json", "{ not json");
        content.Write("Prefabs/World/Map/MapBall.json",
                      R"({"objects": [{"name": "MapBall", "components": [{"type": "SceneRecorder"}]}]})");
        content.Write("Prefabs/Two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
        content.Write("Textures/readme.txt", "plain text");
        // The first bytes of a 640 x 1136 PNG: signature, then the IHDR chunk with width and height.
        using namespace std::string_view_literals;
        // The sv suffix carries the length, so the zero bytes are written too instead of ending
        // the text.
        content.Write("Textures/splash.png", "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x04\x70\x08\x06\0\0\0"sv);
        // Has the extension of a picture but not the content, to tell a bad file from an absent
        // one.
        content.Write("Textures/attack_transition.png", "not a picture");
        content.Write("Config/values.json", R"({"speed": 3})");
        SceneRecorder::sink = &log;
        h = std::make_unique<engine::Harness>(content.Path());
        // The type registry belongs to the harness's platform, so this comes after the harness is
        // made, and before any scene or prefab that names the types.
        h->GetPlatform().GetTypes().Register<SceneRecorder>();
        h->GetPlatform().GetTypes().Register<Pointer>();
        scenes = &h->GetPlatform().GetScenes();
        // Writes to the same list as the recorders, so a test can see whether an event came before
        // or after a callback.
        scenes->SceneLoaded.Add([this](Scene s, LoadSceneMode m) {
            log.push_back("loaded " + s.Name() + (m == LoadSceneMode::Additive ? " additive" : " single"));
        });
        scenes->SceneUnloaded.Add([this](Scene s) { log.push_back("unloaded " + s.Name()); });
    }
    void TearDown() override {
        // The recorders point at the log of this fixture, so their objects go while it still
        // exists.
        h.reset();
        SceneRecorder::sink = nullptr;
    }
    std::vector<std::string> RootNames(const Scene& s) {
        std::vector<std::string> names;
        for (GameObject* o : s.RootObjects()) names.push_back(o->Name());
        return names;
    }
};

TEST_F(SceneFixture, AdditiveLoadCompletesOnALaterFrameWithItsRoots) {
    scenes->LoadScene("Main");
    h->RunFrames(1);
    ASSERT_TRUE(scenes->LoadSceneAdditive("Map"));
    EXPECT_FALSE(scenes->GetSceneByName("Map").IsValid()) << "nothing is built at the request";
    // Drops the event line of Main, which was loaded first so that there is an active scene for
    // the additive load to leave alone.
    log.clear();

    h->RunFrames(1);
    Scene map = scenes->GetSceneByName("Map");
    ASSERT_TRUE(map.IsLoaded());
    EXPECT_EQ(RootNames(map), (std::vector<std::string>{"UIRoot", "WorldRoot"}));
    // One frame does it all: the objects awake and are enabled, the event is raised, and only then
    // do Start and the updates run. A handler of the event can therefore still set objects up
    // before their Start. Panel, being inactive, does not appear.
    EXPECT_EQ(log, (std::vector<std::string>{"WorldRoot.Awake", "WorldRoot.OnEnable", "loaded Map additive",
                                             "WorldRoot.Start", "WorldRoot.Update", "WorldRoot.LateUpdate"}));
    EXPECT_EQ(scenes->GetActiveScene().Name(), "Main");
    EXPECT_EQ(h->Find("UIRoot/Panel")->GetScene(), map);
    EXPECT_FALSE(h->Find("UIRoot/Panel")->ActiveInHierarchy());
}

TEST_F(SceneFixture, UnloadDestroysTheObjectsThenRaisesItsEvent) {
    h->LoadSceneAdditive("Map");
    // Held as a Ref, not a plain pointer, so that its destruction can be observed below.
    engine::Ref<GameObject> world = h->Find("WorldRoot");
    Scene map = scenes->GetSceneByName("Map");
    log.clear();

    EXPECT_TRUE(scenes->UnloadSceneAsync("Map"));
    // The scene is still standing at this point, yet it is treated as not loaded as soon as its
    // unload has been requested.
    EXPECT_FALSE(scenes->UnloadSceneAsync("Map")) << "a second request is a no-op";
    EXPECT_TRUE(h->Log().Has(engine::LogLevel::Warning, "cannot unload scene \"Map\": it is not loaded"));
    EXPECT_TRUE(world) << "the unload completes on a later frame";

    h->RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"WorldRoot.OnDisable", "WorldRoot.OnDestroy", "unloaded Map"}));
    EXPECT_FALSE(world);
    // The handle taken before the unload stays usable: it says the scene is not loaded, keeps its
    // name and has no roots.
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_EQ(map.Name(), "Map");
    EXPECT_TRUE(map.RootObjects().empty());

    EXPECT_FALSE(scenes->UnloadSceneAsync("Intro"));
    h->RunFrames(1);
    // The refused request for Intro raised no event, so the three lines from before are still all
    // there is.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SceneFixture, AScenePendingOrLoadedCountsUntilItsUnloadIsRequested) {
    EXPECT_FALSE(scenes->IsLoadedOrLoading("Map"));
    scenes->LoadSceneAdditive("Map");
    EXPECT_TRUE(scenes->IsLoadedOrLoading("Map")) << "the load waits for the scene phase";
    h->RunFrames(1);
    EXPECT_TRUE(scenes->IsLoadedOrLoading("Map"));
    scenes->UnloadSceneAsync("Map");
    EXPECT_FALSE(scenes->IsLoadedOrLoading("Map")) << "a scene on its way out no longer counts";
    // Main is in the scene list but was never requested; being known does not count as loaded.
    EXPECT_FALSE(scenes->IsLoadedOrLoading("Main"));
}

TEST_F(SceneFixture, SingleLoadReplacesEverySceneAndBecomesActive) {
    h->LoadSceneAdditive("Map");
    // Made under WorldRoot by code, not by the scene file, to show that it belongs to the scene of
    // its parent.
    engine::Ref<GameObject> runtime = &GameObject::Create("Spawned", &h->Find("WorldRoot")->GetTransform());
    log.clear();
    scenes->LoadScene("Main");
    h->RunFrames(1);
    // The old scene is gone, event included, before the new one reports itself, so a handler of
    // the load event does not meet objects of both.
    EXPECT_EQ(log, (std::vector<std::string>{"WorldRoot.OnDisable", "WorldRoot.OnDestroy", "unloaded Map",
                                             "loaded Main single"}));
    EXPECT_FALSE(runtime) << "objects made at run time go with their scene";
    EXPECT_EQ(scenes->GetActiveScene().Name(), "Main");
    EXPECT_EQ(scenes->LoadedScenes().size(), 1u);
}

TEST_F(SceneFixture, AnObjectKeptAcrossLoadsOutlivesSingleLoadsAndStaysFindable) {
    h->LoadSceneAdditive("Map");
    GameObject& kept = GameObject::Create("Kept");
    GameObject& child = GameObject::Create("Child", &kept.GetTransform());
    // Gives FindFirstActive something to look for, since no object in Main or Map has a Pointer.
    child.AddComponent<Pointer>();
    engine::Ref<GameObject> world = h->Find("WorldRoot");
    engine::Ref<GameObject> keptRef = &kept;
    scenes->DontDestroyOnLoad(child);  // a child keeps its whole tree
    EXPECT_EQ(kept.GetScene().Name(), "DontDestroyOnLoad");
    EXPECT_EQ(scenes->GetActiveScene().Name(), "Map") << "the kept scene never becomes the active one";

    // Main replaces Map and then Map replaces Main, so the kept tree has to survive two single
    // loads in a row.
    for (const char* next : {"Main", "Map"}) {
        scenes->LoadScene(next);
        h->RunFrames(1);
        EXPECT_TRUE(keptRef) << next;
        EXPECT_EQ(GameObject::Find("Child"), &child) << next;
        EXPECT_EQ(scenes->FindFirstActive<Pointer>(), child.GetComponent<Pointer>()) << next;
        EXPECT_EQ(scenes->GetActiveScene().Name(), next);
    }
    // By now Map has been loaded again with a new WorldRoot, yet the reference stays empty: it
    // follows one object, not a name or path.
    EXPECT_FALSE(world) << "the other objects go with their scene";
    // The scene that holds kept objects cannot be made active by hand either, so new objects do
    // not land in it by accident.
    EXPECT_FALSE(scenes->SetActiveScene(kept.GetScene()));
    EXPECT_EQ(GameObject::Create("Spawned").GetScene(), scenes->GetActiveScene()) << "new objects go to the active one";

    GameObject::Destroy(&kept);
    // Destroy takes effect in the frame; the child and its Pointer go with their parent.
    h->RunFrames(1);
    EXPECT_FALSE(keptRef) << "a kept object can still be destroyed";
    EXPECT_EQ(scenes->FindFirstActive<Pointer>(), nullptr);
}

TEST_F(SceneFixture, RequestsMadeByALoadHandlerWaitForTheNextFrame) {
    auto sub = scenes->SceneLoaded.Subscribe([this](Scene s, LoadSceneMode) {
        // The load of Main raises this same event, so without the test of the name the handler
        // would ask for Main again from its own load.
        if (s.Name() == "Map") scenes->LoadSceneAdditive("Main");
    });
    h->LoadSceneAdditive("Map");
    // Map has finished loading and the handler has run, but its request was not carried out in the
    // same pass.
    EXPECT_FALSE(scenes->GetSceneByName("Main").IsValid());
    h->RunFrames(1);
    EXPECT_TRUE(scenes->GetSceneByName("Main").IsLoaded());
}

TEST_F(SceneFixture, UnknownAndBrokenScenesAreLogged) {
    // An unlisted name is refused at the request. Broken is listed, so the error in its file is
    // looked for only after the frame that reads it.
    EXPECT_FALSE(scenes->LoadSceneAdditive("Nowhere"));
    EXPECT_TRUE(h->Log().Has(engine::LogLevel::Error, "cannot load scene \"Nowhere\": no such scene"));
    scenes->LoadSceneAdditive("Broken");
    h->RunFrames(1);
    EXPECT_TRUE(h->LogContains("cannot load scene \"Broken\""));
    EXPECT_FALSE(scenes->GetSceneByName("Broken").IsValid());
}

TEST_F(SceneFixture, ResourcesGiveTemplatesJsonTextAndPictures) {
    auto& res = h->GetPlatform().GetResources();
    // Paths are given without an extension, and the kind of load decides it: .json here and for
    // LoadJson, .txt for LoadText and .png for LoadTexture.
    GameObject* ball = res.Load("Prefabs/World/Map/MapBall");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(res.Load("Prefabs/World/Map/MapBall"), ball) << "templates are kept";
    EXPECT_FALSE(ball->ActiveInHierarchy());
    EXPECT_FALSE(ball->GetScene().IsValid());
    EXPECT_TRUE(log.empty()) << "templates run no callbacks";
    // A template belongs to no scene, so a search by name must not find it; the copy made below is
    // found.
    EXPECT_EQ(GameObject::Find("MapBall"), nullptr);

    auto& copy = GameObject::Instantiate(*ball);
    // The copy awakes and is enabled inside Instantiate, with no frame run in between.
    EXPECT_EQ(log, (std::vector<std::string>{"MapBall.Awake", "MapBall.OnEnable"}));
    EXPECT_EQ(GameObject::Find("MapBall"), &copy);

    EXPECT_EQ(res.Load("Prefabs/World/Map/Map9"), nullptr);
    // The file is there and valid, but with two roots there is no single object to return.
    EXPECT_EQ(res.Load("Prefabs/Two"), nullptr);
    EXPECT_TRUE(h->LogContains("a template needs exactly one root object"));
    EXPECT_EQ(res.LoadJson("Config/values")->at("speed").get<int>(), 3);
    EXPECT_EQ(res.LoadText("Textures/readme"), "plain text");
    EXPECT_FALSE(res.LoadText("Textures/missing"));
    // A path that climbs out of the content directory gives nothing, and neither does an absolute
    // one.
    EXPECT_FALSE(res.LoadText("../outside"));
    EXPECT_FALSE(res.ReadFile("/etc/hostname"));

    auto splash = res.LoadTexture("Textures/splash");
    ASSERT_NE(splash, nullptr);
    // The name is the last part of the path, while texture keeps the whole path; the rect covers
    // the full picture from 0,0.
    EXPECT_EQ(splash->name, "splash");
    EXPECT_EQ(splash->texture, "Textures/splash");
    EXPECT_EQ(splash->rect, (engine::Rect{0, 0, 640, 1136}));
    EXPECT_EQ(res.LoadTexture("Textures/splash"), splash) << "pictures are kept";
    EXPECT_EQ(res.LoadTexture("Textures/dungeon_transition"), nullptr);
    // The file exists but does not start like a PNG, so the result is null, as for an absent file,
    // and an error names it.
    EXPECT_EQ(res.LoadTexture("Textures/attack_transition"), nullptr);
    EXPECT_TRUE(h->Log().Has(engine::LogLevel::Error, "Textures/attack_transition.png is not a PNG picture"));
}

// A scene places a prefab's root where it names it, as often as it likes; what the placing node gives
// replaces the root's, and a reference inside the prefab names the objects of its own copy.
TEST_F(SceneFixture, AScenePlacesPrefabsWhoseReferencesStayInsideTheirCopy) {
    // The target begins with the prefab's own root name, Panel. It must still be found when the
    // root is placed as Left or Right, so it is resolved inside the copy and not by its path in
    // the scene.
    content.Write("Prefabs/UI/Panel.json", R"({"objects": [{"name": "Panel",
        "components": [{"type": "Pointer", "target": "Panel/Frame/Title"}],
        "children": [{"name": "Frame", "children": [{"name": "Title"}]}]}]})");
    // Places itself, which would go on for ever without a limit on the depth.
    content.Write("Prefabs/UI/Loop.json", R"({"objects": [{"name": "Loop", "children": [{"prefab": "Prefabs/UI/Loop"}]}]})");
    // Right adds a second Pointer with a path of the scene, and the last two nodes name prefabs
    // that cannot be placed. Those must be logged without costing Left and Right.
    content.Write("scenes/Placed.json", R"({"objects": [{"name": "UIRoot", "children": [
        {"prefab": "Prefabs/UI/Panel", "name": "Left", "active": false},
        {"prefab": "Prefabs/UI/Panel", "name": "Right", "components": [{"type": "Pointer", "target": "UIRoot/Left"}]},
        {"prefab": "Prefabs/UI/Missing"},
        {"prefab": "Prefabs/UI/Loop"}]}]})");
    scenes->LoadSceneAdditive("Placed");
    h->RunFrames(1);
    GameObject* left = scenes->FindPath("UIRoot/Left", true);
    GameObject* right = scenes->FindPath("UIRoot/Right", true);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(left->ActiveSelf());
    EXPECT_EQ(left->GetComponent<Pointer>()->target.Get(), left->FindChild("Frame/Title"));
    auto pointers = right->GetComponents<Pointer>();
    // Components of the placing node are added after the prefab's own; they do not replace one of
    // the same type.
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0]->target.Get(), right->FindChild("Frame/Title"));
    // A reference written in the scene is looked up in the scene, so it can reach outside the
    // placed copy.
    EXPECT_EQ(pointers[1]->target.Get(), left);
    EXPECT_TRUE(h->LogContains("prefab \"Prefabs/UI/Missing\" is not a prefab file with one root object"));
    EXPECT_TRUE(h->LogContains("prefab \"Prefabs/UI/Loop\" is placed more than 16 deep"));
}

}  // namespace

// A rectangle takes its anchors, pivot, position and size; any other key (a margin pair, say) would be
// dropped without a word and leave the object stretched over its parent, so the strict loader names it.
TEST_F(SceneFixture, ARectKeyTheLoaderDoesNotTakeIsAProblem) {
    // The loader adds to this list instead of stopping, so the test can compare all it found in
    // one go.
    engine::ContentProblemList problems;
    engine::ContentLoader loader(h->GetPlatform(), problems);
    // Card uses only a known key. Text has two known ones and offsetMin, so exactly one entry is
    // expected.
    const auto roots = loader.Build(nlohmann::json::parse(R"({"objects": [{"name": "Card", "rect": {"sizeDelta": [560, 120]},
        "children": [{"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [130, 10]}}]}]})"),
                                    "Prefabs/Toast.json");
    // The object is still built, so it is up to the caller to treat the problem list as a failure.
    ASSERT_EQ(roots.size(), 1u);
    // Each entry starts with the file name passed to Build and then the path of the object inside
    // it, so it can be found without a search.
    EXPECT_EQ(problems, (engine::ContentProblemList{"Prefabs/Toast.json: Card/Text: the rect has no key \"offsetMin\" (it "
                                                    "takes anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta)"}));
}
