#include "ui/intro/IntroPanelView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "ui/ViewManager.h"
#include "ui/intro/ConfirmGuestPanelView.h"
#include "ui/intro/IntroEnd.h"

namespace kvx {

QV_DEFINE_COMPONENT(IntroPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(Background);
    QV_METHOD(OnFBConnectButtonClick);
    QV_METHOD(OnGuestButtonClick);
}

void IntroPanelView::Init() {
    Show();
    engine::GameObject* cameraObject = engine::GameObject::FindWithTag("MainCamera");
    auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera || !Background) return;
    const float aspect = camera->Aspect();
    if (aspect > kReferenceAspect) {
        const float scale = aspect / kReferenceAspect;
        Background->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void IntroPanelView::OnFBConnectButtonClick() { StartSocialLogin(*this); }

void IntroPanelView::OnGuestButtonClick() {
    auto* views = ViewManager();
    if (views && views->ConfirmGuestPanelView) views->ConfirmGuestPanelView->Init();
}

}  // namespace kvx
