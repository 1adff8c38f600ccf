#pragma once
// The tutorial overlay: the view in the root of the "Tutorial" scene, loaded beside the map while
// tutorials remain. It watches every step that is not finished when the scene loads and puts a started
// step's own template ("Prefabs/UI/Tutorial/Tutorial" + id, a TutorialView) on screen, filling the view;
// the first finish of any step removes every template on it and lets a stopped game run again.
//
// - Init (once per load of the scene) subscribes to the ActionType of every unfinished step, in the
//   order of the rules' step dictionary, and shows a step that an earlier run left started at once.
// - A started step without a template logs "no prefab found for tutorial " + id and shows nothing.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseUIView.h"

#include <memory>
#include <string_view>

namespace kvx {

class TutorialView;
class UserTutorial;

class TutorialListView : public BaseUIView {
    QV_COMPONENT(TutorialListView)

public:
    static constexpr std::string_view kTemplatePath = "Prefabs/UI/Tutorial/Tutorial";

    void Init();
    void Subscribe();
    void OnActionTypeChanged(const std::weak_ptr<::kvx::UserTutorial>& step);
    // "Finished": every template goes and a time scale of 0 becomes 1; "Started": the step's template.
    void UpdateTutorial(const ::kvx::UserTutorial& step);
    // The template of step `tutorialId` on the overlay, or none.
    TutorialView* ShownView(int tutorialId);

private:
    void ShowTemplate(int tutorialId);
};

}  // namespace kvx
