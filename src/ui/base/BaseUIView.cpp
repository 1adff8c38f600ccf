/*
 * Registers the text-label view and its UITextList for reflection.
 */
#include "ui/base/BaseUIView.h"

#include "engine/core/TypeRegistry.h"

namespace kvx {

QV_DEFINE_COMPONENT(BaseUIView) {
    QV_BASE(BaseView);
    QV_FIELD(UITextList);
}

}  // namespace kvx
