/*
 * Works out where each interface sits on the screen and in what order it is drawn and hit. Refresh
 * fits a root canvas to the screen or camera, and nested canvases take their camera and scale from
 * that root. ForceUpdateCanvases has to run before positions are read, and it goes from roots to
 * fitters to layout groups because fitters measure against parent rects. Sorting layers and
 * VisitObjects give the drawing order, which hit tests walk backwards. Canvas groups are folded
 * from an object up towards its root on each query, so nothing is cached.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Resources.h"
#include "engine/render/Screen.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

QV_DEFINE_COMPONENT(Canvas) {
    QV_FIELD(renderMode);
    QV_FIELD(worldCamera);
    QV_FIELD(planeDistance);
    QV_FIELD(referenceResolution);
    QV_FIELD(matchWidthOrHeight);
    QV_FIELD(sortingLayerName);
    QV_FIELD(sortingOrder);
    QV_FIELD(overrideSorting);
}

QV_DEFINE_COMPONENT(CanvasGroup) {
    QV_FIELD(alpha);
    QV_FIELD(interactable);
    QV_FIELD(blocksRaycasts);
    QV_FIELD(ignoreParentGroups);
}

// ---- sorting layers -----------------------------------------------------------------------------------

SortingLayers& SortingLayers::Of(Platform& platform) {
    if (SortingLayers* s = platform.GetSystems().Find<SortingLayers>()) return *s;
    return platform.GetSystems().Add<SortingLayers>({}, platform);
}

SortingLayers::SortingLayers(Platform& platform) {
    auto doc = platform.GetResources().LoadJsonFile("settings/sorting_layers.json");
    if (!doc) return;
    auto layers = doc->is_object() ? doc->find("layers") : doc->end();
    if (layers == doc->end() || !layers->is_array()) {
        Log::Warning("settings/sorting_layers.json: expected a \"layers\" list");
        return;
    }
    // The list in the file replaces the built-in names instead of adding to them: a list of just
    // "Board" gives Default, Board, and "UI" then sorts as Default, at 0.
    names_.clear();
    for (const auto& n : *layers)
        if (n.is_string()) names_.push_back(n.get<std::string>());
    if (std::find(names_.begin(), names_.end(), "Default") == names_.end()) names_.insert(names_.begin(), "Default");
}

int SortingLayers::Order(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    // Ends after one more pass, since the constructor keeps "Default" in the list whatever the
    // file says.
    return Order("Default");
}

// ---- canvas groups ------------------------------------------------------------------------------------

namespace {
// Visits the enabled groups from the object upwards. A disabled group is skipped before its
// ignoreParentGroups is read, so it cannot cut the walk; an enabled one that sets it is itself
// visited, then ends everything, including further groups on the same object.
template <class F>
void ForGroups(const GameObject& object, F visit) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled()) continue;
            visit(*g);
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1;
    ForGroups(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

// ---- canvas -------------------------------------------------------------------------------------------

void Canvas::Awake() { Refresh(); }

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera = camera;
    Refresh();
}

bool Canvas::IsRootCanvas() const {
    GameObject* p = GetGameObject().Parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    // Keeps climbing past the first match, so the topmost canvas wins.
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

const Canvas& Canvas::SortingCanvas() const {
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent()) {
        Canvas* c = o->GetComponent<Canvas>();
        if (c && (c->overrideSorting || c->IsRootCanvas())) return *c;
    }
    return *this;
}

Camera* Canvas::RenderCamera() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = root->worldCamera.Get();
    // An inactive camera counts as none, so Refresh and the point conversions fall back to screen
    // pixels together.
    return cam && cam->GetGameObject().ActiveInHierarchy() ? cam : nullptr;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    Screen& screen = Screen::Of(GetPlatform());
    // Zero or negative reference sides fall back to these, so the divisions below never meet zero.
    float refW = root->referenceResolution.x > 0 ? root->referenceResolution.x : 640;
    float refH = root->referenceResolution.y > 0 ? root->referenceResolution.y : 1136;
    float logW = std::log2(static_cast<float>(screen.Width()) / refW);
    float logH = std::log2(static_cast<float>(screen.Height()) / refH);
    // Blending logarithms lets twice as wide and half as high cancel out: ratios 2 and 0.5 at
    // match 0.5 give logs 1 and -1, blended 0, factor 1, where a plain average would give 1.25.
    return std::exp2(Lerp(logW, logH, std::clamp(root->matchWidthOrHeight, 0.0f, 1.0f)));
}

RectTransform& Canvas::Rect() const { return static_cast<RectTransform&>(GetTransform()); }

void Canvas::Refresh() {
    if (!IsRootCanvas()) return;
    auto* rect = GetTransform().As<RectTransform>();
    if (!rect) {
        Log::Warning("canvas \"{}\" needs a rect transform", GetGameObject().Name());
        return;
    }
    Screen& screen = Screen::Of(GetPlatform());
    float sf = ScaleFactor();
    Vec2 size{static_cast<float>(screen.Width()) / sf, static_cast<float>(screen.Height()) / sf};
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetLocalEulerAngles({});
    Vec3 position;
    float scale;
    if (Camera* cam = RenderCamera()) {
        // The view is orthographicSize * 2 world units high and has to span size.y canvas units:
        // with orthographic size 5 and a canvas 1000 units high, the scale is 0.01.
        scale = cam->orthographicSize * 2 / size.y;
        Vec3 c = cam->GetTransform().Position();
        position = {c.x, c.y, c.z + planeDistance};
    } else {
        scale = sf;
        position = {static_cast<float>(screen.Width()) * 0.5f, static_cast<float>(screen.Height()) * 0.5f, 0};
    }
    rect->SetLocalScale({scale, scale, scale});
    rect->SetPosition(position);
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    const Canvas* root = RootCanvas();
    // The depth passed is the distance Refresh put between camera and plane, so the point lands on
    // the canvas.
    if (Camera* cam = RenderCamera()) return cam->ScreenToWorldPoint({screen.x, screen.y, root->planeDistance});
    return {screen.x, screen.y, 0};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (Camera* cam = RenderCamera()) {
        Vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {world.x, world.y};
}

void Canvas::ForceUpdateCanvases(Platform& platform) {
    for (Canvas* c : FindActiveComponents<Canvas>(platform))
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) c->Refresh();
    // The fitters first, the deepest first (hierarchy order reversed), so a group places its children
    // in its fitted rect.
    std::vector<ContentSizeFitter*> fitters = FindActiveComponents<ContentSizeFitter>(platform);
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it)
        if ((*it)->IsActiveAndEnabled()) (*it)->SetLayoutSize();
    for (LayoutGroup* g : FindActiveComponents<LayoutGroup>(platform))
        if (g->IsActiveAndEnabled()) g->SetLayout();
}

std::vector<Canvas*> Canvas::SortedCanvases(Platform& platform) {
    std::vector<Canvas*> out;
    // A nested canvas without overrideSorting is left out because VisitObjects reaches its objects
    // through the canvas above; listing it would draw and hit them twice.
    for (Canvas* c : FindActiveComponents<Canvas>(platform))
        if (c->IsActiveAndEnabled() && (c->IsRootCanvas() || c->overrideSorting)) out.push_back(c);
    SortingLayers& layers = SortingLayers::Of(platform);
    // The stable sort leaves canvases with equal layer and order in scene and hierarchy order, the
    // later one on top.
    std::stable_sort(out.begin(), out.end(), [&](Canvas* a, Canvas* b) {
        int la = layers.Order(a->sortingLayerName), lb = layers.Order(b->sortingLayerName);
        if (la != lb) return la < lb;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

// Walks parents before children, so children draw over their parent. An inactive object ends the
// walk for its whole subtree; a disabled or non-overriding nested canvas does not, and its objects
// stay in this group.
void Canvas::VisitObjects(const Canvas& canvas, const std::function<void(const GameObject&)>& visit) {
    const GameObject& top = canvas.GetGameObject();
    struct Walker {
        const GameObject& top;
        const std::function<void(const GameObject&)>& visit;
        void Walk(const GameObject& o) {
            if (!o.ActiveInHierarchy()) return;
            // The starting canvas is exempt, since it may itself override sorting and would
            // otherwise yield nothing.
            if (&o != &top) {
                Canvas* c = o.GetComponent<Canvas>();
                if (c && c->IsActiveAndEnabled() && c->overrideSorting) return;  // sorts on its own
            }
            visit(o);
            for (const auto& child : o.Children()) Walk(*child);
        }
    } walker{top, visit};
    walker.Walk(top);
}

// Disabled graphics are included, as only the object's active state is checked; RaycastUi filters
// them itself.
std::vector<Graphic*> Canvas::GraphicsOf(const Canvas& canvas) {
    std::vector<Graphic*> out;
    VisitObjects(canvas, [&out](const GameObject& o) {
        for (Graphic* g : o.GetComponents<Graphic>()) out.push_back(g);
    });
    return out;
}

Vec2 Canvas::ScreenCenterOf(const GameObject& object) {
    if (auto* rect = object.GetTransform().As<RectTransform>()) {
        engine::Rect r = rect->GetRect();
        // The rect's x and y are its corner, so half the size is added: x -50 and width 100 give
        // centre 0.
        Vec3 world = rect->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
        if (Canvas* canvas = object.GetComponentInParent<Canvas>()) return canvas->WorldToScreen(world);
        return {world.x, world.y};
    }
    if (Camera* cam = Camera::Main(object.GetPlatform())) {
        Vec3 s = cam->WorldToScreenPoint(object.GetTransform().Position());
        return {s.x, s.y};
    }
    Vec3 p = object.GetTransform().Position();
    return {p.x, p.y};
}

}  // namespace engine
