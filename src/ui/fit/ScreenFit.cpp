/*
 * Adapts pictures, bars, the camera and the drag threshold to the screen by comparing its measured
 * size with the reference layout. A missing main camera leaves scales, rectangles and the camera
 * size as they are, but the drag threshold is still set, since it depends on the screen width
 * alone.
 */
#include "ui/fit/ScreenFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace kvx {

QV_DEFINE_COMPONENT(AdjustBottomHeight) { QV_FIELD(AdjustType); }

QV_DEFINE_COMPONENT(AdjustCamera) {
    QV_FIELD(_originalWidth);
    QV_FIELD(_originalHeight);
    QV_METHOD(DoAdjust);
}

void CoverWideScreen(engine::Transform& target) {
    engine::Camera* camera = engine::Camera::WithTag("MainCamera");
    if (!camera) return;
    float aspect = camera->Aspect();
    if (aspect <= kReferenceAspect) return;
    // An aspect of 0.75 gives about 1.33. The result replaces the target's local scale instead of
    // multiplying it.
    float scale = aspect / kReferenceAspect;
    target.SetLocalScale({scale, scale, scale});
}

void AdjustBottomHeight::Start() {
    engine::Camera* camera = engine::Camera::Main(GetPlatform());
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (!camera || !rect) return;
    // The screen's height in reference units.
    float r = static_cast<float>(camera->PixelHeight()) * engine::Screen::kReferenceWidth /
              static_cast<float>(camera->PixelWidth());
    if (r <= _heightThreshold) return;
    // With a reference width of 640, a 1080 x 2340 screen is about 1386.7 units high, so extra is
    // about 125.3.
    float extra = (r - _heightThreshold) * 0.5f;
    if (AdjustType == ::kvx::AdjustType::Position) {
        rect->SetAnchoredPosition(rect->AnchoredPosition() + engine::Vec2{0, extra});
        return;
    }
    float pivot = rect->Pivot().y;
    // The pivot splits the growth between the edges and so stays in place: at 0.5 both move by
    // half of extra, at 0 only the top edge moves.
    rect->SetOffsetMin(rect->OffsetMin() - engine::Vec2{0, extra * pivot});
    rect->SetOffsetMax(rect->OffsetMax() + engine::Vec2{0, extra * (1 - pivot)});
    // A flipped rectangle hangs from its new height.
    if (rect->LocalScale().y < 0) rect->SetAnchoredPosition({rect->AnchoredPosition().x, rect->GetRect().height});
}

void AdjustCamera::DoAdjust() {
    engine::Platform& platform = GetPlatform();
    engine::Camera* main = engine::Camera::Main(platform);
    if (main) {
        int width = main->PixelWidth(), height = main->PixelHeight();
        engine::Log::Info("screen width: {}, screen height: {}, aspect: {:.7g}", width, height, main->Aspect());
        if (engine::Camera* own = GetComponent<engine::Camera>()) {
            // Up to 1136 pixels of height the fixed size is used. Above that the size keeps the
            // width at 640 / 100 = 6.4 units: 720 x 1280 gives 640 / 720 * 1280 * 0.5 / 100, about
            // 5.69.
            own->SetOrthographicSize(_originalHeight >= static_cast<float>(height)
                                         ? kReferenceOrthographicSize
                                         : _originalWidth / static_cast<float>(width) * static_cast<float>(height) *
                                               0.5f / kPixelsPerUnit);
        }
    }
    engine::GameObject* events = engine::GameObject::Find("EventSystem");
    engine::EventSystem* system = events ? events->GetComponent<engine::EventSystem>() : nullptr;
    if (system) {
        float screenWidth = static_cast<float>(engine::Screen::Of(platform).Width());
        // Scales with the width so a drag needs the same share of the screen; 1080 pixels give
        // 33.75, cut to 33.
        system->SetDragThreshold(static_cast<int>(screenWidth * kReferenceDragThreshold / _originalWidth));
    }
}

}  // namespace kvx
