#pragma once
// A view with text labels: panels, list rows, the overlay layer and the tutorial views. The scene fills
// UITextList; RefreshLanguage re-applies texts after a language change (nothing in the base).

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseView.h"

#include <vector>

namespace kvx {

class BaseUIView : public BaseView {
    QV_COMPONENT(BaseUIView)

public:
    std::vector<engine::Ref<engine::Text>> UITextList;

    virtual void RefreshLanguage() {}

protected:
    BaseUIView() = default;
};

}  // namespace kvx
