/*
 * Starts the report scene by choosing a subset of the shared StartUpRoot steps. Boot queues the
 * attribution and rules services as the database's continuation, and OnClockStarted hands the
 * board and map to the view manager. ChooseBoard can overwrite those two fields from outside once
 * the scene is loaded, before the clock starts.
 */
#include "app/MapReportRoot.h"

#include "devtools/RegisterDevtools.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "screens/RegisterScreens.h"
#include "ui/ViewManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapReportRoot) {
    QV_BASE(StartUpRoot);
    QV_FIELD(MapReportType);
    QV_FIELD(MapId);
    QV_FIELD(ViewManager);
}

void MapReportRoot::Boot() {
    GetPlatform().GetClock().SetTargetFrameRate(60);
    RegisterSoundManager();
    if (!ViewManager) throw tavro::InvalidOperationException("MapReportRoot has no ViewManager");
    RegisterScreens(*ViewManager);
    RegisterDevtools(*ViewManager);
    RegisterDatabase(QUORVELL_VERSION, [this] {
        RegisterTenjinService();
        RegisterUserService();
    });
}

engine::Subscription MapReportRoot::ChooseBoard(engine::SceneManager& scenes, ::kvx::MapReportType type,
                                                std::optional<int> mapId) {
    return scenes.SceneLoaded.Subscribe([type, mapId](engine::Scene, engine::LoadSceneMode) {
        engine::GameObject* object = engine::GameObject::Find(kTypeName);
        auto* root = object ? object->GetComponent<MapReportRoot>() : nullptr;
        // The object is found by the component's type name, so the scene object has to carry that
        // name; a loaded scene without it is left alone.
        if (!root) return;
        root->MapReportType = type;
        if (mapId) root->MapId = *mapId;
    });
}

void MapReportRoot::OnClockStarted() { RegisterViews(ViewManager.Get(), kTypeName).InitMapReport(MapReportType, MapId); }

}  // namespace kvx
