/*
 * Turns changes of a tutorial step's ActionType into templates on the overlay. Init subscribes to
 * the unfinished steps, and both a step found Started there and every later notification end in
 * UpdateTutorial, which adds or clears children. No list of shown steps is kept: the children of
 * this object are the only record, so ShownView searches them.
 */
#include "ui/tutorial/TutorialListView.h"

#include "data/entities/UserTutorial.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "framework/Constants.h"
#include "framework/PropertyWeakSubscription.h"
#include "rules/UserService.h"
#include "ui/base/FillParent.h"
#include "ui/tutorial/TutorialView.h"

#include <string>
#include <vector>

namespace kvx {

QV_DEFINE_COMPONENT(TutorialListView) {
    QV_BASE(BaseUIView);
}

void TutorialListView::Init() { Subscribe(); }

void TutorialListView::Subscribe() {
    auto rules = UserService();
    if (!rules) return;
    for (const auto& [tutorialId, step] : rules->UserTutorialDict()) {
        if (step->ActionType() == TutorialActionType::Finished) continue;
        // The callback captures this, so the subscription goes to AddDisposable to be ended with
        // the view.
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(
            step, ::kvx::UserTutorial::ActionTypeProperty,
            [this](const std::weak_ptr<::kvx::UserTutorial>& changed) { OnActionTypeChanged(changed); },
            std::weak_ptr<::kvx::UserTutorial>(step)));
        if (step->ActionType() == TutorialActionType::Started) UpdateTutorial(*step);
    }
}

void TutorialListView::OnActionTypeChanged(const std::weak_ptr<::kvx::UserTutorial>& step) {
    // A row that no longer exists is ignored.
    if (auto row = step.lock()) UpdateTutorial(*row);
}

void TutorialListView::UpdateTutorial(const ::kvx::UserTutorial& step) {
    if (step.ActionType() == TutorialActionType::Finished) {
        // The pointers are collected first, so that destroying does not walk the list of children
        // it may change.
        std::vector<engine::GameObject*> templates;
        for (const auto& child : GetGameObject().Children()) templates.push_back(child.get());
        for (engine::GameObject* made : templates) engine::GameObject::Destroy(made);
        engine::Clock& clock = GetPlatform().GetClock();
        // Only a stopped clock is touched: a scale of 2 stays 2.
        if (clock.TimeScale() == 0) clock.SetTimeScale(1);
    } else if (step.ActionType() == TutorialActionType::Started) {
        ShowTemplate(step.TutorialId());
    }
}

TutorialView* TutorialListView::ShownView(int tutorialId) {
    for (const auto& child : GetGameObject().Children())
        if (auto* view = child->GetComponent<TutorialView>(); view && view->TutorialId() == tutorialId) return view;
    return nullptr;
}

void TutorialListView::ShowTemplate(int tutorialId) {
    // Id 103 gives "Prefabs/UI/Tutorial/Tutorial103".
    const std::string path = std::string(kTemplatePath) + std::to_string(tutorialId);
    engine::GameObject* original = GetPlatform().GetResources().Load(path);
    if (!original) {
        engine::Log::Warning("no prefab found for tutorial {}", tutorialId);
        return;
    }
    // From here the object is a child of the overlay, even if it turns out to have no
    // TutorialView; the next finish removes it.
    engine::GameObject& made = InstantiateFilling(*original, &GetTransform());
    if (auto* view = made.GetComponent<TutorialView>())
        view->Init(tutorialId);
    else
        engine::Log::Error("the tutorial template \"{}\" has no TutorialView", path);
}

}  // namespace kvx
