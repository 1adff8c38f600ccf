#pragma once
// The controller of the attack mode (the aims on the target's buildings). For now its Init says it was
// called.

#include "engine/core/TypeRegistry.h"
#include "rules/InfoRecords.h"
#include "ui/base/BaseView.h"

#include <memory>

namespace kvx {

class AttackControllerView : public BaseView {
    QV_COMPONENT(AttackControllerView)

public:
    void Init(std::shared_ptr<AttackMapInfo> attackMapInfo, int attackCount);
};

}  // namespace kvx
