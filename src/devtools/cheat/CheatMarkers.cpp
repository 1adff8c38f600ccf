/*
 * Registers the five marker views with the type registry, each with BaseView as its base and no
 * fields or methods.
 */
#include "devtools/cheat/CheatMarkers.h"

namespace kvx {

QV_DEFINE_COMPONENT(CheatEditorFunctions) { QV_BASE(BaseView); }
QV_DEFINE_COMPONENT(CheatReloadMap) { QV_BASE(BaseView); }
QV_DEFINE_COMPONENT(CheatShowDungeon) { QV_BASE(BaseView); }
QV_DEFINE_COMPONENT(CheatShowMap) { QV_BASE(BaseView); }
QV_DEFINE_COMPONENT(CheckBalancing) { QV_BASE(BaseView); }

}  // namespace kvx
