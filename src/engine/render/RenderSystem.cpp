/*
 * Turns the loaded scenes into pictures, rectangles and texts for a back end. Draw wraps each pass
 * in Begin and End and submits the world first, then the canvases over it. Sprites, images and
 * skeletons are reduced to four pixel corners for Quad, which chooses between a picture and a flat
 * rectangle; text graphics go through LayOutText and on to the back end. The private drawing
 * methods use the back end without a null test and rely on the one in Draw. The counters restart
 * with each pass and rise as things are submitted.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RichText.h"
#include "engine/render/Screen.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

// Looks for an existing system first, so callers share one instance and with it one back end;
// otherwise it is added to the Render phase.
RenderSystem& RenderSystem::Of(Platform& platform) {
    if (RenderSystem* r = platform.GetSystems().Find<RenderSystem>()) return *r;
    return platform.GetSystems().Add<RenderSystem>({LoopPhase::Render}, platform);
}

void RenderSystem::Run(LoopPhase, const Clock&) {
    // A back end that does not present is left alone by the loop and draws only through Draw or
    // SaveScreenshot.
    if (backend_ && backend_->Presents()) Draw();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file) {
    if (!backend_) {
        Log::Error("cannot write the screenshot {}: nothing draws in this run", file.string());
        return false;
    }
    // Must come before Draw: the copy is made by the End that Draw calls, so asking afterwards
    // would concern the next frame.
    backend_->CaptureNextFrame();
    Draw();
    if (!backend_->SavePng(file)) {
        Log::Error("cannot write the screenshot {}", file.string());
        return false;
    }
    Log::Info("screenshot written to {}", file.string());
    return true;
}

void RenderSystem::Draw() {
    if (!backend_) return;
    // Without a back end Draw has already returned, so the counts of the last real pass remain.
    quads_ = texts_ = 0;
    // Done before anything is submitted, because DrawCanvases reads the canvases' rectangles.
    Canvas::ForceUpdateCanvases(platform_);
    Camera* cam = Camera::Main(platform_);
    // Without a main camera the frame is cleared to opaque black and DrawWorld draws nothing, but
    // the canvases still appear.
    backend_->Begin(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    DrawWorld();
    DrawCanvases();
    backend_->End();
}

namespace {

// World or canvas point -> back-end pixels (y down).
Vec2 ToPixels(Platform& platform, Vec2 screen) {
    // Screen points count y up from the lower edge: on a screen 720 high, y 100 becomes 620.
    return {screen.x, static_cast<float>(Screen::Of(platform).Height()) - screen.y};
}

// Halves the colour but raises the alpha by 0.3, up to 1, so the outline of a faint rectangle
// still shows: alpha 0.2 gives 0.5.
Color Darker(Color c) { return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, std::min(1.0f, c.a + 0.3f)}; }

// What a skeleton's placeholder shows: the animation of its lowest playing track, else its object's name.
std::string SkeletonLabel(SkeletonComponent& skeleton) {
    // The state is asked for only once the skeleton is initialized. Empty animations are passed
    // over, so with one on track 0 the name comes from the next track that plays something.
    if (auto state = skeleton.IsInitialized() ? skeleton.GetAnimationState() : nullptr)
        for (int track = 0; track < AnimationState::kMaxTracks; ++track)
            if (auto entry = state->GetCurrent(track); entry && !entry->IsEmptyAnimation()) return entry->AnimationName();
    return skeleton.GetGameObject().Name();
}

// Alpha is multiplied too: two colours of alpha 0.5 give 0.25.
Color Tinted(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A UI skeleton's colour on top of its skeleton's own.
Color SkeletonTint(UISkeletonComponent& skeleton) { return Tinted(skeleton.color, skeleton.GetSkeleton().GetColor()); }

}  // namespace

// Tries the picture first; if the file cannot be located or drawn, falls through to a flat
// rectangle in the same colour. Either way it counts as one quad. The corners run bottom-left,
// bottom-right, top-right, top-left of the unmirrored shape.
void RenderSystem::Quad(const Vec2 corners[4], Color color, std::string_view label, const std::string& texture, Rect source) {
    ++quads_;
    if (!texture.empty()) {
        // An atlas page is named by itself; a picture loaded by path keeps its folder path.
        const std::string path = texture.find('/') == std::string::npos ? "Atlases/" + texture : texture;
        if (auto file = platform_.GetResources().Locate(path + ".png"))
            if (backend_->DrawImage(*file, source, corners, color)) return;
    }
    backend_->FillQuad(corners, color);
    // An empty label leaves a plain rectangle, with neither outline nor text.
    if (!label.empty()) {
        backend_->OutlineQuad(corners, Darker(color));
        // The distance from corner 0 to corner 3 is the left edge, so it gives the height even of
        // a rotated quad. The text takes a quarter of it, kept within 8 to 18 pixels: 40 gives 10,
        // 100 gives 18.
        float h = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
        Label(label, corners, std::clamp(h * 0.25f, 8.0f, 18.0f), {0.05f, 0.05f, 0.05f, std::max(0.6f, color.a)}, {0.5f, 0.5f});
    }
}

// Walks the runs word by word, gathering text in `pending` and measuring it into a piece when the
// line or the run ends. The last line stays open from one run to the next, so runs of different
// colours can share it. The result has at least one line, even without runs.
std::vector<TextLine> LayOutText(const std::vector<TextRun>& runs, float scale, float maxWidth, RenderBackend& backend) {
    std::vector<TextLine> lines(1);
    auto measure = [&](std::string_view t, float px) { return backend.MeasureText(t, px); };
    auto finishPiece = [&](TextLine& line, const TextRun& run, float px, std::string& pending) {
        // Skipping empty text keeps empty pieces out of the line, which the trimming of trailing
        // lines tests for.
        if (pending.empty()) return;
        Vec2 m = measure(pending, px);
        line.pieces.push_back({pending, run.color, px, m.x, m.y});
        line.width += m.x;
        line.height = std::max(line.height, m.y);
        pending.clear();
    };
    for (const TextRun& run : runs) {
        const float px = run.size * scale;
        std::string pending;  // text of this run on the current line, not yet measured into a piece
        std::size_t i = 0;
        while (i < run.text.size()) {
            // A carriage return (of a "\r\n" break) takes no room.
            if (run.text[i] == '\r') {
                ++i;
                continue;
            }
            if (run.text[i] == '\n') {
                finishPiece(lines.back(), run, px, pending);
                // A blank line takes the height of a space in this run's size, so it keeps its
                // room and is not trimmed at the end. An "a" followed by two new lines ends up as
                // two lines: the "a" and one blank.
                if (lines.back().height == 0) lines.back().height = measure(" ", px).y;
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word with the spaces that follow it.
            std::size_t end = run.text.find_first_of(" \r\n", i);
            if (end == std::string::npos) end = run.text.size();
            // For "ab  cd" the first word is "ab" and `after` points at "cd". Leading spaces give
            // an empty word, but `after` still moves past them, so the loop advances.
            std::size_t after = run.text.find_first_not_of(' ', end);
            if (after == std::string::npos) after = run.text.size();
            std::string_view word(run.text.data() + i, end - i);
            std::string_view spaced(run.text.data() + i, after - i);
            if (maxWidth > 0) {
                // Only the word itself has to fit, not its trailing spaces: with maxWidth 100 and
                // 70 used, a word 30 wide stays and one 31 wide moves down. A word at the start of
                // a line is never moved, so a too wide one cannot leave an empty line before it.
                float lineSoFar = lines.back().width + (pending.empty() ? 0 : measure(pending, px).x);
                bool lineHasText = lineSoFar > 0;
                if (lineHasText && lineSoFar + measure(word, px).x > maxWidth) {
                    // Trailing spaces do not count at a break.
                    while (!pending.empty() && pending.back() == ' ') pending.pop_back();
                    finishPiece(lines.back(), run, px, pending);
                    lines.emplace_back();
                }
            }
            pending += spaced;
            i = after;
        }
        // A piece has one colour and size, so it closes with its run while the line stays open.
        finishPiece(lines.back(), run, px, pending);
    }
    while (lines.size() > 1 && lines.back().pieces.empty() && lines.back().height == 0) lines.pop_back();
    return lines;
}

// Aligns the text in the upright box around the corners, so it stays level and unmirrored on a
// rotated or flipped quad. Align (0, 0) is the lower left. As pixels run down, y is inverted: for
// a text 20 high in a box of 100, align.y 1 starts at the top edge and 0 starts 80 below it.
void RenderSystem::Label(std::string_view text, const Vec2 corners[4], float pixels, Color color, Vec2 align) {
    if (text.empty() || pixels < 1) return;
    ++texts_;
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    }
    Vec2 size = backend_->MeasureText(text, pixels);
    Vec2 at{minX + (maxX - minX - size.x) * align.x, minY + (maxY - minY - size.y) * (1 - align.y)};
    backend_->DrawText(text, at, pixels, color);
}

// Collects what is visible, sorts it back to front, then turns each item into a quad through the
// main camera.
void RenderSystem::DrawWorld() {
    Camera* cam = Camera::Main(platform_);
    if (!cam) return;
    // Renderers, and the world skeletons that have no renderer of their own.
    struct Item {
        Component* component;
        std::string_view layer;
        int order;
    };
    std::vector<Item> items;
    for (Renderer* r : FindActiveComponents<Renderer>(platform_))
        if (r->IsActiveAndEnabled()) items.push_back({r, r->sortingLayerName, r->sortingOrder});
    for (WorldSkeletonComponent* s : FindActiveComponents<WorldSkeletonComponent>(platform_)) {
        if (!s->IsActiveAndEnabled()) continue;
        Renderer* own = s->GetComponent<Renderer>();
        // A skeleton with an enabled renderer beside it is already listed through that renderer
        // and would be drawn twice. If the renderer is disabled, the skeleton stands in for
        // itself.
        if (!own || !own->IsActiveAndEnabled()) items.push_back({s, "Default", s->sortingOrder});
    }
    SortingLayers& layers = SortingLayers::Of(platform_);
    // The layer's rank decides first, then the order within the layer. The sort has to be stable:
    // ties keep the order of collection, which puts renderers before skeletons.
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        int la = layers.Order(a.layer), lb = layers.Order(b.layer);
        return la != lb ? la < lb : a.order < b.order;
    });
    for (const Item& item : items) {
        const Transform& t = item.component->GetTransform();
        Vec2 size{1, 1}, pivot{0.5f, 0.5f};
        Color color;
        std::string label, texture;
        Rect source;
        if (auto* sprite = item.component->As<SpriteRenderer>()) {
            size = sprite->DrawSize();
            color = sprite->color;
            // A skeleton drawn through its object's sprite carries its tint onto it.
            if (auto* skeleton = sprite->GetComponent<WorldSkeletonComponent>(); skeleton && skeleton->IsActiveAndEnabled()) {
                const Color& tint = skeleton->GetSkeleton().GetColor();
                color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
            }
            label = sprite->spriteName;
            if (const auto& s = sprite->GetSprite()) {
                pivot = s->pivot;
                if (!s->placeholder) texture = s->texture, source = s->rect;
            }
            // A negative size mirrors the corners around the pivot without changing their order,
            // which mirrors the picture: width 2 with pivot 0.5 runs from 1 to -1 instead of -1 to
            // 1.
            if (sprite->flipX) size.x = -size.x;
            if (sprite->flipY) size.y = -size.y;
        } else {
            if (auto* mesh = item.component->As<MeshRenderer>()) size = mesh->size;
            const GameObject& object = item.component->GetGameObject();
            // If several components supply a label, the last one wins; the skeleton's own label is
            // used only when they leave it empty.
            for (const auto& c : object.Components())
                if (auto* src = c->As<RenderLabelSource>()) {
                    label = src->RenderLabel();
                    color = src->RenderColor();
                }
            if (auto* skeleton = object.GetComponent<SkeletonComponent>(); label.empty() && skeleton) {
                label = SkeletonLabel(*skeleton);
                color = skeleton->GetSkeleton().GetColor();
            }
            // A renderer that is no sprite and has no label gives nothing to show, so it is
            // skipped.
            if (label.empty()) continue;
        }
        // Offsets from the pivot, which lies at the object's origin: size 2 x 4 with pivot (0.5,
        // 0) spans x -1 to 1 and y 0 to 4.
        Vec2 local[4] = {{-pivot.x * size.x, -pivot.y * size.y},
                         {(1 - pivot.x) * size.x, -pivot.y * size.y},
                         {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y},
                         {-pivot.x * size.x, (1 - pivot.y) * size.y}};
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            // TransformPoint brings in the object's own placement before the camera maps the point
            // to the screen.
            Vec3 s = cam->WorldToScreenPoint(t.TransformPoint({local[i].x, local[i].y, 0}));
            corners[i] = ToPixels(platform_, {s.x, s.y});
        }
        Quad(corners, color, label, texture, source);
    }
}

void RenderSystem::DrawCanvases() {
    for (Canvas* canvas : Canvas::SortedCanvases(platform_)) {
        Canvas::VisitObjects(*canvas, [this, canvas](const GameObject& o) {
            // A skeleton seen through its object's image tints that image and draws nothing itself.
            Color look;
            // Gathered before any graphic is drawn, since the image needs the whole tint; several
            // skeletons multiply together.
            for (UISkeletonComponent* s : o.GetComponents<UISkeletonComponent>())
                if (s->IsActiveAndEnabled() && s->imageLook) look = Tinted(look, SkeletonTint(*s));
            for (Graphic* g : o.GetComponents<Graphic>())
                if (g->IsActiveAndEnabled()) DrawGraphic(*canvas, *g, g->As<Image>() ? look : Color{});
            // Drawn after the object's graphics, so these skeletons lie on top of them.
            for (UISkeletonComponent* s : o.GetComponents<UISkeletonComponent>())
                if (s->IsActiveAndEnabled() && !s->imageLook) DrawUiSkeleton(*canvas, *s);
        });
    }
    // Clears the clip left by the last thing drawn, which would otherwise stay set in the back
    // end.
    backend_->SetClip(std::nullopt);
}

std::optional<Rect> RenderSystem::ClipOf(const Canvas& canvas, const GameObject& object) {
    // The walk starts at the object itself, so a mask also clips graphics on its own object.
    // Disabled masks are passed over, and the first enabled one with a RectTransform ends the
    // search.
    for (const GameObject* o = &object; o; o = o->Parent()) {
        auto* m = o->GetComponent<RectMask2D>();
        auto* mr = o->GetTransform().As<RectTransform>();
        if (!m || !mr || !m->IsActiveAndEnabled()) continue;
        engine::Rect r = mr->GetRect();
        Vec2 a = ToPixels(platform_, canvas.WorldToScreen(mr->TransformPoint({r.x, r.y, 0})));
        Vec2 b = ToPixels(platform_, canvas.WorldToScreen(mr->TransformPoint({r.x + r.width, r.y + r.height, 0})));
        // With y down, the lower-left corner has the larger y, so min and abs rebuild the top-left
        // corner and size: (10, 500) and (110, 400) give a box at (10, 400), 100 x 100.
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    return std::nullopt;
}

void RenderSystem::DrawUiSkeleton(const Canvas& canvas, UISkeletonComponent& skeleton) {
    auto* rect = skeleton.GetTransform().As<RectTransform>();
    if (!rect) return;
    Color color = SkeletonTint(skeleton);
    color.a *= CanvasGroup::AlphaOf(skeleton.GetGameObject());
    // Nothing would be visible, so the clip is not touched either.
    if (color.a <= 0) return;
    backend_->SetClip(ClipOf(canvas, skeleton.GetGameObject()));
    engine::Rect r = rect->GetRect();
    auto corner = [&](float x, float y) { return ToPixels(platform_, canvas.WorldToScreen(rect->TransformPoint({x, y, 0}))); };
    Vec2 corners[4] = {corner(r.x, r.y), corner(r.x + r.width, r.y), corner(r.x + r.width, r.y + r.height),
                       corner(r.x, r.y + r.height)};
    // The empty texture name makes Quad go straight to the labelled rectangle.
    Quad(corners, color, SkeletonLabel(skeleton), "", {});
}

// Draws an image or a text; for another kind of graphic it only sets the clip. Without a
// RectTransform there is nothing to place it by, and it returns.
void RenderSystem::DrawGraphic(const Canvas& canvas, Graphic& graphic, Color tint) {
    Graphic* g = &graphic;
    auto* rect = g->GetTransform().As<RectTransform>();
    if (!rect) return;
    Color color = Tinted(g->EffectiveColor(), tint);
    if (color.a <= 0) return;
    auto screenOf = [&](const RectTransform& rt, Vec2 p) {
        return ToPixels(platform_, canvas.WorldToScreen(rt.TransformPoint({p.x, p.y, 0})));
    };
    backend_->SetClip(ClipOf(canvas, g->GetGameObject()));
    engine::Rect r = rect->GetRect();
    if (auto* image = g->As<Image>()) {
        const auto& sprite = image->GetSprite();
        // When false, the image shows as a flat rectangle labelled with its sprite name, and
        // `source` stays a default Rect.
        const bool picture = sprite && !sprite->placeholder && !sprite->texture.empty();
        // `area` (the rectangle's units, y up) shows `source` (page pixels, y down).
        auto draw = [&](engine::Rect area, Rect source) {
            Vec2 corners[4] = {screenOf(*rect, {area.x, area.y}), screenOf(*rect, {area.x + area.width, area.y}),
                               screenOf(*rect, {area.x + area.width, area.y + area.height}),
                               screenOf(*rect, {area.x, area.y + area.height})};
            Quad(corners, color, picture ? "" : image->spriteName, picture ? sprite->texture : "", source);
        };
        engine::Rect area = r;
        Rect source = picture ? sprite->rect : Rect{};
        // Shrinks the longer side and centres the result: a square picture in a 200 x 100 area
        // becomes 100 x 100, moved right by 50. The source sizes are tested because the aspect
        // divides by the height and the area's height by the aspect.
        if (picture && image->preserveAspect && image->type != ImageType::Sliced && source.width > 0 && source.height > 0) {
            const float aspect = source.width / source.height;
            if (area.width > area.height * aspect) {
                area.x += (area.width - area.height * aspect) / 2;
                area.width = area.height * aspect;
            } else {
                area.y += (area.height - area.width / aspect) / 2;
                area.height = area.width / aspect;
            }
        }
        if (image->type == ImageType::Filled) {
            // The picture is cut, not squeezed, to the filled part.
            const float f = std::clamp(image->fillAmount, 0.0f, 1.0f);
            // Area and source are cut by the same fraction, so the picture keeps its scale. Origin
            // 1 keeps the right or upper end, other values the left or lower one.
            const bool fromOtherEnd = image->fillOrigin == 1;
            if (image->fillMethod == FillMethod::Horizontal) {
                if (fromOtherEnd) area.x += area.width * (1 - f), source.x += source.width * (1 - f);
                area.width *= f, source.width *= f;
            } else {  // vertical, and radial fills shown as vertical ones
                if (fromOtherEnd) area.y += area.height * (1 - f);
                else source.y += source.height * (1 - f);
                area.height *= f, source.height *= f;
            }
            // Has to stop here at fill 0, since an empty source would mean the whole picture to
            // DrawImage.
            if (area.width <= 0 || area.height <= 0) return;
        }
        if (picture && image->type == ImageType::Sliced && sprite->border.Any()) {
            // Nine parts: the corners keep their size, the edges stretch along, the middle both ways.
            const float units = Sprite::kDefaultPixelsPerUnit / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : Sprite::kDefaultPixelsPerUnit);
            const SpriteBorder& b = sprite->border;
            float l = b.left * units, rr = b.right * units, bb = b.bottom * units, t = b.top * units;
            // Borders wider than the area shrink in proportion: 30 and 10 in a width of 20 become
            // 15 and 5, which leaves no middle.
            if (l + rr > area.width) l *= area.width / (l + rr), rr = area.width - l;
            if (bb + t > area.height) bb *= area.height / (bb + t), t = area.height - bb;
            const float xs[4] = {area.x, area.x + l, area.x + area.width - rr, area.x + area.width};
            const float ys[4] = {area.y, area.y + bb, area.y + area.height - t, area.y + area.height};
            const float sx[4] = {source.x, source.x + b.left, source.x + source.width - b.right, source.x + source.width};
            // Runs from the bottom of the source to its top, against its y axis, so index j means
            // the same row here as in `ys`, which rises.
            const float sy[4] = {source.y + source.height, source.y + source.height - b.bottom, source.y + b.top, source.y};
            // Cells without extent in the area or the source are left out; an empty source would
            // draw the whole picture into the cell.
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j] && sx[i + 1] > sx[i] && sy[j] > sy[j + 1])
                        draw({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                             {sx[i], sy[j + 1], sx[i + 1] - sx[i], sy[j] - sy[j + 1]});
        } else {
            draw(area, source);
        }
    } else if (auto* text = g->As<Text>()) {
        // Pixels per canvas unit of this label.
        Vec2 o = screenOf(*rect, {0, 0}), up = screenOf(*rect, {0, 1});
        // Measured as a length, so a rotated label gets the same scale. It turns font sizes and
        // shadow distances into pixels.
        float scale = std::hypot(up.x - o.x, up.y - o.y);
        // Unlike the quads, these start at the upper left, so corners 0 and 3 form the left side
        // and 0 and 1 the top.
        Vec2 corners[4] = {screenOf(*rect, {r.x, r.y + r.height}), screenOf(*rect, {r.x + r.width, r.y + r.height}),
                           screenOf(*rect, {r.x + r.width, r.y}), screenOf(*rect, {r.x, r.y})};
        Vec2 align = AnchorFraction(text->alignment);
        auto runs = ParseRichText(text->text, color, static_cast<float>(text->fontSize), text->richText);
        float minX = std::min(corners[0].x, corners[3].x), maxX = std::max(corners[1].x, corners[2].x);
        float top = std::min(corners[0].y, corners[1].y), bottom = std::max(corners[2].y, corners[3].y);
        const std::vector<TextLine> lines =
            LayOutText(runs, scale, text->wrap ? maxX - minX : 0, *backend_);
        // Line spacing applies between lines and not after the last: three lines of 20 with
        // spacing 1.5 make 30 + 30 + 20 = 80.
        float total = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            total += i + 1 < lines.size() ? lines[i].height * text->lineSpacing : lines[i].height;
        // Lines are stacked from the label's aligned top; within a line, runs sit side by side from its
        // aligned start, on a common bottom.
        auto drawLines = [&](Vec2 offset, const Color* only) {
            // The space left over is split by the alignment: a block of 80 in a label 100 high
            // starts at the top for align.y 1, 10 lower for 0.5 and 20 lower for 0. A block taller
            // than the label gives a negative rest and sticks out.
            float y = top + (bottom - top - total) * (1 - align.y);
            for (const TextLine& line : lines) {
                float x = minX + (maxX - minX - line.width) * align.x;
                for (const TextLine::Piece& piece : line.pieces) {
                    // `only` replaces the colours of all runs, which gives a shadow one flat
                    // colour.
                    backend_->DrawText(piece.text, {x + offset.x, y + (line.height - piece.height) + offset.y}, piece.pixels,
                                       only ? *only : piece.color);
                    // Each piece counts once per pass, so a single piece with one outline adds
                    // five.
                    ++texts_;
                    x += piece.width;
                }
                y += line.height * text->lineSpacing;
            }
        };
        // Shadows are drawn before the text itself, so the text covers them.
        for (Shadow* s : g->GetComponents<Shadow>()) {
            if (!s->IsActiveAndEnabled()) continue;
            Color ec = s->effectColor;
            if (s->useGraphicAlpha) ec.a *= color.a;
            Vec2 d = s->effectDistance * scale;
            // The effect distance has y up and pixels have y down, hence the minus. An outline
            // repeats the text at all four diagonals instead of one offset.
            std::vector<Vec2> offsets{{d.x, -d.y}};
            if (s->As<Outline>()) offsets = {{d.x, -d.y}, {-d.x, -d.y}, {d.x, d.y}, {-d.x, d.y}};
            for (Vec2 off : offsets) drawLines(off, &ec);
        }
        drawLines({0, 0}, nullptr);
    }
}

}  // namespace engine
