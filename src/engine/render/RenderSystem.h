#pragma once
// Drawing of the loaded scenes, in the Render phase: the main camera's background, the world's
// renderers and skeletons (sorting layer, order, creation), then the canvases bottom first with their
// graphics and skeletons in hierarchy order, clipped by their masks. A skeleton is drawn as a
// labelled rectangle showing the animation it plays (a world one 1 x 1 unit unless a mesh renderer on
// its object gives the size, a UI one over its rectangle, or, with `imageLook`, as the image of its
// object tinted by the skeleton's colours); a world skeleton whose object has a renderer is drawn
// through it, the sprite tinted by the skeleton's colour. Sprites draw from their page or picture file
// (a placeholder sprite as a labelled rectangle); an image drawn sliced keeps its sprite's border
// unstretched, a filled one shows that part of its picture, and `preserveAspect` fits the picture
// into the rectangle. A label draws its lines (new lines, and with `wrap` words kept inside its
// rectangle) aligned as a block. Drawing goes to a back end: the SDL window, the offscreen
// surface of headless screenshots, or none (tests), in which case nothing is drawn.
//
// Back-end coordinates are screen pixels from the top-left corner, y down.

#include "engine/core/Math.h"
#include "engine/loop/Systems.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class InputSource;
class Platform;
class UISkeletonComponent;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Begin(Color clear) = 0;
    // Four corners in order around the quad, from the corner that stands for its bottom-left.
    virtual void FillQuad(const Vec2 corners[4], Color color) = 0;
    virtual void OutlineQuad(const Vec2 corners[4], Color color) = 0;
    // A picture file's `source` rectangle (pixels from its top-left corner; empty: all of it) onto the
    // quad, its bottom-left corner at corners[0]; false when it cannot be had.
    virtual bool DrawImage(const std::filesystem::path& file, Rect source, const Vec2 corners[4], Color color) = 0;
    // One line of text with its top-left corner at `at`, `pixels` high.
    virtual void DrawText(std::string_view text, Vec2 at, float pixels, Color color) = 0;
    virtual Vec2 MeasureText(std::string_view text, float pixels) = 0;
    virtual void SetClip(std::optional<Rect> clip) = 0;
    virtual void End() = 0;
    // The next End keeps a copy of the frame at the screen's size for SavePng (a window's own
    // pixels are scaled to fit the display and lost once shown).
    virtual void CaptureNextFrame() {}
    // Writes the last frame drawn (a window's: the one captured).
    virtual bool SavePng(const std::filesystem::path& file) = 0;
    // The window's input, when it has any.
    virtual InputSource* Input() { return nullptr; }
    // Draws every frame (a window) or only when asked (offscreen).
    virtual bool Presents() const = 0;
    // A window shows `text` in a message box and returns once it is dismissed; nothing otherwise.
    virtual void ShowAlert(std::string_view /*title*/, std::string_view /*text*/) {}
};

// A label's text laid out in lines: its runs cut at new lines (a carriage return takes no room) and,
// when `maxWidth` (pixels) is above 0, before a word that would pass it (a word wider than the line keeps
// a line of its own). Each line holds pieces of one run each, measured by the back end.
struct TextLine {
    struct Piece {
        std::string text;
        Color color;
        float pixels = 0;
        float width = 0;
        float height = 0;
    };
    std::vector<Piece> pieces;
    float width = 0;
    float height = 0;
};
std::vector<TextLine> LayOutText(const std::vector<TextRun>& runs, float scale, float maxWidth, RenderBackend& backend);

class RenderSystem final : public LoopSystem {
public:
    static RenderSystem& Of(Platform& platform);
    explicit RenderSystem(Platform& platform) : platform_(platform) {}

    void SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* Backend() const { return backend_.get(); }
    // Draws the current state now (nothing without a back end).
    void Draw();
    // Draws and writes a PNG; false (logged) when there is no back end or the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);
    // What the last Draw submitted.
    std::uint64_t QuadsDrawn() const { return quads_; }
    std::uint64_t TextsDrawn() const { return texts_; }

    void Run(LoopPhase phase, const Clock& clock) override;

private:
    void DrawWorld();
    void DrawCanvases();
    // `tint` multiplies the graphic's colour (a skeleton seen through an image).
    void DrawGraphic(const Canvas& canvas, Graphic& graphic, Color tint = {});
    void DrawUiSkeleton(const Canvas& canvas, UISkeletonComponent& skeleton);
    // The box of the innermost active mask above `object`, in back-end pixels.
    std::optional<Rect> ClipOf(const Canvas& canvas, const GameObject& object);
    void Quad(const Vec2 corners[4], Color color, std::string_view label, const std::string& texture, Rect source);
    void Label(std::string_view text, const Vec2 corners[4], float pixels, Color color, Vec2 align);

    Platform& platform_;
    std::unique_ptr<RenderBackend> backend_;
    std::uint64_t quads_ = 0, texts_ = 0;
};

// The SDL back end: a window (scaled to fit the display; false when there is no display) or an
// offscreen surface of `width` x `height`. Texts use the first font found of DejaVu Sans and friends;
// the textures of the texts drawn lately are kept (a text not drawn for two seconds of frames is freed),
// and an upright, unmirrored picture is blitted rather than drawn as triangles.
std::unique_ptr<RenderBackend> MakeSdlWindow(Platform& platform, int width, int height);
std::unique_ptr<RenderBackend> MakeSdlOffscreen(Platform& platform, int width, int height);
// The font file the SDL back end draws its texts with; empty when none of them is installed.
const std::string& SdlFontFile();

}  // namespace engine
