#pragma once
// The tutorial templates, for the content check (ContentCheck.h). A missing template is a missing
// addressed resource; a template that is there must be one the overlay can show:
// - its root carries a TutorialView;
// - a view with a bubble names the bubble's text;
// - the hand-only steps (202, 802: an arrow over a button, the game running under it) have no bubble;
// - a hand's skeleton data has the animation the view loops on it.

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Resources;
}  // namespace engine

namespace kvx {

// The problems of template `file` (its built root `root`) of step `tutorialId`, one line each.
std::vector<std::string> CheckTutorialTemplate(int tutorialId, const std::string& file, const engine::GameObject& root,
                                               engine::Resources& resources);

}  // namespace kvx
