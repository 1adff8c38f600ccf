#include "engine/EngineTypes.h"

#include "engine/Collider2D.h"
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
}

}  // namespace engine
