/*
 * Adds the built-in component types to the registry passed in, one after another, with no branches
 * and no result. Platform::StartModules calls it first, before the skeleton, pool and atlas types
 * are added and before the platform reads its scene list, so content is read with these types in
 * place.
 */
#include "engine/EngineTypes.h"

#include "engine/ui/Button.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
    // The one transform in the list: it goes through RegisterTransform with its kind, where the
    // others are plain components.
    types.RegisterTransform<RectTransform>(TransformKind::Rect);
    // The template argument is all that Register gets here, so another built-in component needs
    // its header included above and one more line in this list.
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
    types.Register<ContentSizeFitter>();
    types.Register<EventSystem>();
}

}  // namespace engine
