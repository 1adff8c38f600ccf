/*
 * Passes one registry to the registration function of each library in turn, then adds the three
 * component types of the application folder directly. StartUpRoot has no entry: its pure virtual
 * steps leave nothing to create, so content names the roots derived from it.
 */
#include "app/GameTypes.h"

#include "app/MapReportRoot.h"
#include "app/ProjectRoot.h"
#include "screens/collections/CollectionsTypes.h"
#include "devtools/DevtoolsTypes.h"
#include "screens/dungeons/DungeonsTypes.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/MapTypes.h"
#include "online/OnlineTypes.h"
#include "rules/RulesTypes.h"
#include "ui/UiTypes.h"

namespace kvx {

void RegisterGameTypes(engine::TypeRegistry& types) {
    RegisterRulesTypes(types);
    RegisterUiTypes(types);
    RegisterMapTypes(types);
    RegisterDungeonsTypes(types);
    RegisterCollectionsTypes(types);
    RegisterDevtoolsTypes(types);
    RegisterOnlineTypes(types);
    types.Register<SkinDetails>();
    types.Register<ProjectRoot>();
    types.Register<MapReportRoot>();
}

}  // namespace kvx
