#pragma once
// Developer markers of the scenes: named views without behaviour, which content may carry to tag the
// objects that developer tools look after (editor functions, a map reload, the dungeon and map shows,
// the balancing runs).

#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

namespace kvx {

class CheatEditorFunctions final : public BaseView {
    QV_COMPONENT(CheatEditorFunctions)
};

class CheatReloadMap final : public BaseView {
    QV_COMPONENT(CheatReloadMap)
};

class CheatShowDungeon final : public BaseView {
    QV_COMPONENT(CheatShowDungeon)
};

class CheatShowMap final : public BaseView {
    QV_COMPONENT(CheatShowMap)
};

class CheckBalancing final : public BaseView {
    QV_COMPONENT(CheckBalancing)
};

}  // namespace kvx
