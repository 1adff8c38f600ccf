/*
 * Describes the fields and methods of the fitting types by name for the engine, and adds the
 * component types to the registry it is handed.
 */
#include "ui/fit/FitTypes.h"

#include "engine/core/TypeRegistry.h"
#include "ui/fit/LayoutMarkers.h"
#include "ui/fit/LevelSpot.h"
#include "ui/fit/ScreenFit.h"
#include "ui/fit/ToggleScrollRect.h"

namespace kvx {

// A record held inside other data, not a component, so RegisterScreenFitTypes does not list it.
QV_DEFINE_RECORD(LevelSpot) { QV_FIELD(SpotList); }

QV_DEFINE_COMPONENT(IPhoneXAnchor) {
    QV_FIELD(Anchoring);
    QV_FIELD(AdjustType);
}

QV_DEFINE_COMPONENT(IPhoneXStretch) {}

QV_DEFINE_COMPONENT(BaseVerticalLayout) {
    QV_FIELD(Padding);
    QV_FIELD(ChildAlignment);
    QV_FIELD(Spacing);
    QV_METHOD(UpdateLayout);
}

QV_DEFINE_COMPONENT(EmptyMarker) {}

void RegisterScreenFitTypes(engine::TypeRegistry& types) {
    types.Register<AdjustBottomHeight>();
    types.Register<AdjustCamera>();
    types.Register<ToggleScrollRect>();
    types.Register<IPhoneXAnchor>();
    types.Register<IPhoneXStretch>();
    types.Register<BaseVerticalLayout>();
    types.Register<EmptyMarker>();
}

}  // namespace kvx
