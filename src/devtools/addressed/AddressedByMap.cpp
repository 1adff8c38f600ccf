// The content that src/map addresses.
#include "devtools/AddressedContent.h"

#include <fmt/format.h>

namespace kvx {

void AddAddressedByMap(AddressedContent& content) {
    Append(content.audio, {
                              {"SFX_node_hit", "BaseNodeView.OnObjectEnter2D"},
                              {"SFX_upgrade_node", "BaseNodeView.NodeActionAnimation"},
                          });
    Append(content.resources,
           {
               {"Prefabs/World/Map/MapBall", ResourceKind::Prefab, "MapControllerView.Init"},
               // The buildings of map 1 load their looks from it (NodeAnimator.Init falls back to it).
               {"Animations/SkeletonData/Map1/Generic_SkeletonData", ResourceKind::Skeleton,
                "BaseNodeView and MapView (NodeAnimator)", {"State1", "Damaged", "Move", "MoveBack"}},
           });
    // The rolling ball's frames of the default skin.
    for (int frame = 1; frame <= 36; ++frame)
        content.sprites.push_back({"ViewManager.MapAtlas", fmt::format("pinball_{:02}", frame), "MapBall.LateUpdate"});
}

}  // namespace kvx
