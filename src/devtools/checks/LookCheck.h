#pragma once
// What the content check (ContentCheck.h) holds the looks of animated objects to: every skeleton is drawn
// as art, never as the labelled box the renderer stands in with (SkeletonComponent.h).
// - An object with a skeleton carries the picture it is drawn through: a sprite renderer beside a world
//   skeleton, an image beside a UI skeleton that sets "imageLook". Without it the object is reported as
//   drawn as a labelled box, with the animation it would show. A UI skeleton of a clear colour that does
//   not set "imageLook" draws nothing: it only keeps the time of pictures that stand as they are (its
//   object's image, its children's: a pop, a glow).
// - A skeleton file whose animations show frames (SkeletonData.h) shows them in every animation the code
//   plays on it (all those of a file named in content, the ones the addressed tables list for the files
//   the code loads): one without would keep the look of the animation before it (a building's damaged
//   look showing it intact). Each frame is a sprite of the atlas it is drawn from: the skeleton data's,
//   else that of the object's picture. A file without frames leaves its object's picture as it stands.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SkeletonComponent;
class SkeletonData;
class SpriteSheet;
}  // namespace engine

namespace kvx {

// The sprite sheet of an atlas, or none (the lookup reports why, naming `where`).
using SheetLookup = std::function<const engine::SpriteSheet*(const std::string& atlas, const std::string& where)>;

// Whether any animation of `data` shows frames.
bool Framed(const engine::SkeletonData& data);

// Whether `skeleton` draws nothing of its own (see above), so its animations need no frames.
bool ShowsNothing(const engine::SkeletonComponent& skeleton);

// The frames of the animations `animations` of `data` (every animation of it when empty), when it shows
// frames at all, as `where` (who plays them) names them in the problems; `ownAtlas` is the atlas of the
// picture they are shown on, when known.
void CheckFrames(const engine::SkeletonData& data, const std::vector<std::string>& animations,
                 const std::string& ownAtlas, const std::string& where, const SheetLookup& sheets,
                 std::vector<std::string>& problems);

// One skeleton component of content file `file` with its skeleton data (none: only its picture is checked).
void CheckSkeletonLook(const engine::SkeletonComponent& skeleton, const engine::SkeletonData* data,
                       const std::string& file, const SheetLookup& sheets, std::vector<std::string>& problems);

}  // namespace kvx
