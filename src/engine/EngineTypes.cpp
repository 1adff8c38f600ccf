#include "engine/EngineTypes.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Collider2D.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteRenderer.h"
#include "engine/HingeJoint2D.h"
#include "engine/PointEffector2D.h"
#include "engine/Rigidbody2D.h"
#include "engine/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
    types.Register<Rigidbody2D>();
    types.Register<CircleCollider2D>();
    types.Register<BoxCollider2D>();
    types.Register<CapsuleCollider2D>();
    types.Register<PolygonCollider2D>();
    types.Register<EdgeCollider2D>();
    types.Register<PointEffector2D>();
    types.Register<HingeJoint2D>();
    types.Register<Camera>();
    types.Register<SpriteRenderer>();
    types.Register<MeshRenderer>();
    types.Register<TrailRenderer>();
    types.Register<Canvas>();
    types.Register<CanvasGroup>();
    types.Register<Image>();
    types.Register<Text>();
    types.Register<Shadow>();
    types.Register<Outline>();
    types.Register<RectMask2D>();
    types.Register<Button>();
    types.Register<PointerTrigger>();
    types.Register<InputField>();
    types.Register<Scrollbar>();
    types.Register<ScrollRect>();
    types.Register<LayoutElement>();
    types.Register<HorizontalLayoutGroup>();
    types.Register<VerticalLayoutGroup>();
    types.Register<GridLayoutGroup>();
    types.Register<EventSystem>();
}

}  // namespace engine
