#pragma once
// The tutorial overlay of the "Tutorial" scene, loaded beside the map while tutorials remain. For now its
// Init says it was called.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseUIView.h"

namespace kvx {

class TutorialListView : public BaseUIView {
    QV_COMPONENT(TutorialListView)

public:
    void Init();
};

}  // namespace kvx
