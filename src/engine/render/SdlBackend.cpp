// The SDL2 drawing back end (window or offscreen surface) and the window's input.
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

namespace {

// Tried from first to last, so the order is the order of preference: SdlFontFile takes the first
// path that exists.
constexpr std::array<const char*, 4> kFonts{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                            "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
                                            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                            "/usr/share/fonts/truetype/freefont/FreeSans.ttf"};

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Letters and digits are mapped by their distance from the first one, SDLK_c being Key::A + 2, so
// Key must list A to Z and Alpha0 to the ninth digit after it without gaps. SDL's keypad digits
// and keypad Enter have codes of their own and end as Unknown.
Key KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        default: return Key::Unknown;
    }
}

// A plain holder without a destructor: whoever removes an entry from the map must destroy its
// texture first, as SweepTexts and the back end's destructor do.
struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;  // the frame it was last drawn in
};

// Draws through one SDL renderer that targets either a window or a surface in memory. OpenWindow
// or OpenOffscreen must have answered true before any drawing call, because they create the
// renderer. A frame then runs from Begin through the draw calls to End, which ages the kept texts
// and, for a window, shows the picture. Images, fonts and texts are made on first use and owned
// here until they are swept or the back end goes.
class SdlBackend final : public RenderBackend, public InputSource {
public:
    // Screen pixels: the longest side of one cell of a textured quad, and the most cells along a side.
    static constexpr float kMaxCellPixels = 256;
    // Together the two limits cover 64 x 256 = 16384 pixels a side; a longer side gets larger
    // cells, not more of them.
    static constexpr int kMaxCells = 64;

    // Opens nothing yet, so that a failure can be answered by the Open methods. Both sizes must be
    // above zero, as they are divisors when the picture is fitted to the window.
    SdlBackend(Platform& platform, int width, int height) : platform_(platform), width_(width), height_(height) {}

    ~SdlBackend() override {
        // The order matters: destroying a renderer also frees its textures, so the kept ones go
        // before it, and the renderer goes before the surface or window it draws to. Fonts must be
        // closed before TTF_Quit. Because each handle is tested, this also cleans up after an Open
        // method that stopped halfway.
        for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
        for (auto& [file, texture] : images_)
            if (texture) SDL_DestroyTexture(texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (captured_) SDL_FreeSurface(captured_);
        if (window_) SDL_DestroyWindow(window_);
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool OpenWindow() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Warning("no display for a window: {}", SDL_GetError());
            return false;
        }
        // Set only after the subsystem has started, so the destructor's quit is paired with a
        // successful start.
        videoStarted_ = true;
        // Starts as the wanted size, which stands in when the display's bounds cannot be read.
        SDL_Rect usable{0, 0, width_, height_};
        SDL_GetDisplayUsableBounds(0, &usable);
        // The window is shrunk to the display but not enlarged, and leaves a twentieth of the
        // usable height free. For 640 x 1136 on a usable 1920 x 1040 the height decides: 1040 *
        // 0.95 / 1136 is about 0.87, so the window is about 556 x 988 while the game still draws
        // in 640 x 1136.
        float fit = std::min(1.0f, std::min(static_cast<float>(usable.w) / static_cast<float>(width_),
                                            static_cast<float>(usable.h) * 0.95f / static_cast<float>(height_)));
        window_ = SDL_CreateWindow("Quorvell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, static_cast<int>(static_cast<float>(width_) * fit)),
                                   std::max(1, static_cast<int>(static_cast<float>(height_) * fit)), SDL_WINDOW_RESIZABLE);
        if (!window_) {
            Log::Warning("cannot open a window: {}", SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        // A machine without a usable graphics driver still gets a window, drawn by the processor.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            Log::Warning("cannot draw in the window: {}", SDL_GetError());
            return false;
        }
        SDL_RenderSetLogicalSize(renderer_, width_, height_);  // letterboxed; mouse events in logical pixels
        // Marks window mode for the rest of the class: End shows the frame, captures can be asked
        // for and Input answers this object.
        presents_ = true;
        return Start();
    }

    // Needs neither a display nor the video subsystem: the software renderer writes straight into
    // surface_, which therefore holds the finished frame for SavePng. presents_ stays false.
    bool OpenOffscreen() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        // With no surface the renderer stays null too, so the one test below catches both
        // failures.
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            Log::Error("cannot make the offscreen surface: {}", SDL_GetError());
            return false;
        }
        return Start();
    }

    // ---- drawing ----
    void Begin(Color clear) override {
        SDL_Color c = ToSdl(clear);
        // The alpha of `clear` is ignored: the background is opaque.
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
    }

    // The corners must go round the quad in order, since the two triangles share the diagonal from
    // corner 0 to corner 2. With no texture, the texture coordinates play no part and the colour
    // comes from the vertices.
    void FillQuad(const Vec2 corners[4], Color color) override {
        SDL_Color c = ToSdl(color);
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{corners[i].x, corners[i].y}, c, {0, 0}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
    }

    void OutlineQuad(const Vec2 corners[4], Color color) override {
        SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FPoint p[5];
        // The fifth point is corner 0 again (4 % 4 = 0), which closes the line.
        for (int i = 0; i < 5; ++i) p[i] = {corners[i % 4].x, corners[i % 4].y};
        SDL_RenderDrawLinesF(renderer_, p, 5);
    }

    // Answers false when there is no picture to draw or SDL reports a failure. Pictures are loaded
    // on first use and kept by path; an upright quad is copied as a rectangle, while a turned,
    // mirrored or fractional one goes through the triangle grid.
    bool DrawImage(const std::filesystem::path& file, Rect source, const Vec2 corners[4], Color color) override {
        auto it = images_.find(file.string());
        // A failed load is kept as a null texture, so a missing file is tried once and not again
        // on every frame.
        if (it == images_.end()) it = images_.emplace(file.string(), IMG_LoadTexture(renderer_, file.string().c_str())).first;
        SDL_Texture* texture = it->second;
        if (!texture) return false;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // Guards the divisions by the texture's size below.
        if (tw <= 0 || th <= 0) return false;
        // An empty source rectangle means the whole picture.
        if (source.width <= 0 || source.height <= 0) source = {0, 0, static_cast<float>(tw), static_cast<float>(th)};
        // The quad goes round from its bottom-left corner; the picture's rows run from its top.
        float u0 = source.x / static_cast<float>(tw), u1 = (source.x + source.width) / static_cast<float>(tw);
        // For a texture 100 pixels high and a source with y = 20 and height = 30, the bottom edge
        // v0 is 0.5 and the top edge v1 is 0.2.
        float v0 = (source.y + source.height) / static_cast<float>(th), v1 = source.y / static_cast<float>(th);
        SDL_Color c = ToSdl(color);
        // An upright, unmirrored quad of whole source pixels is a blit, which needs no triangle filler.
        const bool upright = corners[0].y == corners[1].y && corners[0].x == corners[3].x && corners[1].x > corners[0].x &&
                             corners[3].y < corners[0].y && WholePixels(source);
        // A kept texture holds its modulation from one draw to the next, so it is set anew on each
        // call. The blit takes its tint from here; the grid takes it from its vertices and gets
        // full modulation.
        SDL_SetTextureColorMod(texture, upright ? c.r : 255, upright ? c.g : 255, upright ? c.b : 255);
        SDL_SetTextureAlphaMod(texture, upright ? c.a : 255);
        if (upright) {
            // The casts lose nothing, because `upright` includes the WholePixels test.
            const SDL_Rect from{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                                static_cast<int>(source.height)};
            // The software renderer cuts a blit's corner and its size to whole pixels each on its own, so
            // two parts of a sliced picture meeting at x = 410.05 left column 410 empty. Both edges are
            // rounded to the nearest pixel instead, and neighbours that share an edge share its pixel.
            const float left = std::round(corners[3].x), top = std::round(corners[3].y);
            // Widths follow from the rounded edges and are not rounded themselves: a part from
            // 100.4 to 410.05 covers 100 to 410, and its neighbour from 410.05 to 510.6 covers 410
            // to 511.
            const float right = std::round(corners[1].x), bottom = std::round(corners[0].y);
            // Counts as drawn, so the answer is true and the caller does not take the picture for
            // missing.
            if (right <= left || bottom <= top) return true;  // thinner than half a pixel: nothing to cover
            const SDL_FRect to{left, top, right - left, bottom - top};
            return SDL_RenderCopyF(renderer_, texture, &from, &to) == 0;
        }
        // SDL's software triangle filler overflows on large textured triangles (a stretched panel frame
        // over most of the screen crashes it), so a big quad is drawn as a grid of cells of at most
        // kMaxCellPixels on a side. Quads of rect transforms are parallelograms: the grid is exact.
        const float across = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
        // Side lengths are measured along the quad's own edges, so a turned quad is divided by its
        // true size and not by its bounding box.
        const float up = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
        // A side of 600 pixels gives ceil(600 / 256) = 3 cells of 200 pixels. The lower limit of 1
        // keeps a side of no length from causing a division by zero in the loops below.
        const int nx = std::clamp(static_cast<int>(std::ceil(across / kMaxCellPixels)), 1, kMaxCells);
        const int ny = std::clamp(static_cast<int>(std::ceil(up / kMaxCellPixels)), 1, kMaxCells);
        std::vector<SDL_Vertex> vertices;
        // Neighbouring cells share their points: 3 x 2 cells need 4 x 3 = 12 vertices, and 3 x 2 x
        // 6 = 36 indices.
        vertices.reserve(static_cast<std::size_t>((nx + 1) * (ny + 1)));
        for (int j = 0; j <= ny; ++j) {
            const float b = static_cast<float>(j) / static_cast<float>(ny);
            for (int i = 0; i <= nx; ++i) {
                const float a = static_cast<float>(i) / static_cast<float>(nx);
                // Each point is corner 0 plus a share of the two sides that leave it. Corner 2 is
                // not read, which is why the quad has to be a parallelogram.
                const float x = corners[0].x + a * (corners[1].x - corners[0].x) + b * (corners[3].x - corners[0].x);
                const float y = corners[0].y + a * (corners[1].y - corners[0].y) + b * (corners[3].y - corners[0].y);
                // Texture coordinates advance with the same shares `a` and `b` as the position, so
                // the picture runs on across cell borders without a break.
                vertices.push_back({{x, y}, c, {u0 + a * (u1 - u0), v0 + b * (v1 - v0)}});
            }
        }
        std::vector<int> indices;
        indices.reserve(static_cast<std::size_t>(nx * ny * 6));
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                // Points are stored row by row, nx + 1 to a row. With nx = 3, the cell i = 1, j =
                // 1 starts at k = 5 and gives the triangles 5, 6, 10 and 5, 10, 9.
                const int k = j * (nx + 1) + i;
                for (int index : {k, k + 1, k + nx + 2, k, k + nx + 2, k + nx + 1}) indices.push_back(index);
            }
        return SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                                  indices.data(), static_cast<int>(indices.size())) == 0;
    }

    // `at` is the top-left corner of the text. The texture is drawn at its own size, which comes
    // from the rounded font size and not from `pixels` itself. Without a font nothing is drawn.
    void DrawText(std::string_view text, Vec2 at, float pixels, Color color) override {
        TTF_Font* font = Font(pixels);
        if (!font || text.empty()) return;
        SDL_Color c = ToSdl(color);
        const CachedText* made = Text(font, FontSize(pixels), text, c);
        if (!made) return;
        // Texts that differ only in alpha share a texture, so its alpha has to be set before each
        // draw. A fading label thus needs no new rendering.
        SDL_SetTextureAlphaMod(made->texture, c.a);
        SDL_FRect dst{at.x, at.y, static_cast<float>(made->width), static_cast<float>(made->height)};
        SDL_RenderCopyF(renderer_, made->texture, nullptr, &dst);
    }

    // Uses the same font and rounded size as DrawText, so the measure fits what is drawn.
    Vec2 MeasureText(std::string_view text, float pixels) override {
        TTF_Font* font = Font(pixels);
        // An empty text, or one without a font, has no width but keeps the height asked for, so a
        // layout does not lose the line.
        if (!font || text.empty()) return {0, pixels};
        int w = 0, h = 0;
        // The view need not end in a zero byte, which SDL_ttf requires, hence the copy.
        std::string s(text);
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    void SetClip(std::optional<Rect> clip) override {
        // No rectangle turns clipping off. The clip is renderer state and stays for later draws
        // until it is set again.
        if (!clip) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                   static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
        SDL_RenderSetClipRect(renderer_, &r);
    }

    void End() override {
        // Texts drawn between two calls of End carry the same frame number, which is what lets a
        // full cache tell this frame's texts from older ones.
        ++frame_;
        if (frame_ % kTextSweepFrames == 0) SweepTexts(frame_ - kTextUnusedFrames);
        if (!presents_) return;
        // The picture has to be read before it is presented, since the back buffer's content is
        // undefined afterwards. The request is cleared first and so serves one frame, even when
        // the read fails.
        if (capture_) {
            capture_ = false;
            if (captured_) SDL_FreeSurface(captured_);
            // A failed capture leaves null here, and the older frame is already gone, so SavePng
            // then answers false instead of saving a stale picture.
            captured_ = CaptureWindow();
        }
        SDL_RenderPresent(renderer_);
    }

    // Offscreen the request is dropped: the surface already holds the frame, and there is nothing
    // to read back.
    void CaptureNextFrame() override { capture_ = presents_; }

    bool SavePng(const std::filesystem::path& file) override {
        // Offscreen this is the live surface, so the file shows what has been drawn up to now. For
        // a window it is the last captured frame, and without one the answer is false.
        SDL_Surface* frame = surface_ ? surface_ : captured_;
        return frame && IMG_SavePNG(frame, file.string().c_str()) == 0;
    }

    // The pointer is to this object itself, so it is valid only while the back end lives and must
    // not be deleted by the receiver.
    InputSource* Input() override { return presents_ ? this : nullptr; }
    bool Presents() const override { return presents_; }
    void ShowAlert(std::string_view title, std::string_view text) override {
        // Offscreen runs have no window to attach the box to, and showing nothing keeps them from
        // waiting for a click.
        if (!window_) return;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, std::string(title).c_str(), std::string(text).c_str(), window_);
    }

    // ---- window input ----
    void Poll(engine::Input& input) override {
        SDL_Event e;
        // SDL counts y from the top, the game's input from the bottom: on a screen 1136 high, an
        // event at y = 100 is fed as 1036.
        auto at = [this](float x, float y) { return Vec2{x, static_cast<float>(height_) - y}; };
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // Quit does not leave the loop; the events still queued are handled too.
                case SDL_QUIT: platform_.GetApplication().Quit(); break;
                // The game pauses while its window is out of focus or the application is in the background.
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                        platform_.GetApplication().Pause();
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                        platform_.GetApplication().Resume();
                    break;
                case SDL_APP_WILLENTERBACKGROUND: platform_.GetApplication().Pause(); break;
                case SDL_APP_DIDENTERFOREGROUND: platform_.GetApplication().Resume(); break;
                case SDL_MOUSEBUTTONDOWN:
                    // Other mouse buttons are ignored, here and on release, so downs and ups stay
                    // paired.
                    if (e.button.button == SDL_BUTTON_LEFT)
                        input.Feed({RawInput::PointerDown, at(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        input.Feed({RawInput::PointerUp, at(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
                    break;
                case SDL_MOUSEMOTION:
                    input.Feed({RawInput::PointerMove, at(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
                    break;
                case SDL_MOUSEWHEEL:
                    input.Feed({RawInput::Scroll, {e.wheel.preciseX, e.wheel.preciseY}});
                    break;
                case SDL_KEYDOWN:
                    // The system repeats a held key; dropping the repeats leaves one KeyDown for
                    // each press.
                    if (!e.key.repeat) input.Feed({RawInput::KeyDown, {}, KeyOf(e.key.keysym.sym)});
                    break;
                case SDL_KEYUP: input.Feed({RawInput::KeyUp, {}, KeyOf(e.key.keysym.sym)}); break;
                // SDL reports typed text apart from the keys, with layout and shift already
                // applied, so no key belongs to it.
                case SDL_TEXTINPUT: input.Feed({RawInput::Text, {}, Key::Unknown, e.text.text}); break;
                default: break;
            }
        }
    }

private:
    // The window's frame before it is shown, scaled back from the window's pixels to the screen's.
    SDL_Surface* CaptureWindow() {
        // The renderer's real output size is needed here, because the logical size hides the
        // letterbox bars and the scale.
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return nullptr;
        // The letterboxed area the screen is drawn into.
        float fit = std::min(static_cast<float>(ow) / static_cast<float>(width_), static_cast<float>(oh) / static_cast<float>(height_));
        // An output of 1280 x 1136 for a screen of 640 x 1136 gives fit = min(2, 1) = 1, so the
        // area is 640 x 1136 at x = 320, between two bars. The clamps keep it at one pixel or more
        // and inside the output.
        int w = std::clamp(static_cast<int>(static_cast<float>(width_) * fit), 1, ow);
        int h = std::clamp(static_cast<int>(static_cast<float>(height_) * fit), 1, oh);
        SDL_Rect area{(ow - w) / 2, (oh - h) / 2, w, h};
        SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        // Two surfaces are used, as the pixels are read at the window's scale and then resized to
        // the screen's.
        bool ok = window && shot;
        if (ok) {
            SDL_RenderSetLogicalSize(renderer_, 0, 0);  // read in the window's own pixels
            ok = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, window->pixels, window->pitch) == 0;
            // Restored whether or not the read worked; otherwise the next frame would be drawn
            // unscaled and mouse positions would change their meaning.
            SDL_RenderSetLogicalSize(renderer_, width_, height_);
        }
        if (ok) {
            // A surface with alpha blends by default, which would mix the frame with the empty
            // target. Without blending the pixels are copied as they are.
            SDL_SetSurfaceBlendMode(window, SDL_BLENDMODE_NONE);
            ok = SDL_BlitScaled(window, nullptr, shot, nullptr) == 0;
        }
        if (!ok) Log::Warning("cannot read the window back: {}", SDL_GetError());
        if (window) SDL_FreeSurface(window);
        // A half-made picture is not handed out: the caller gets a complete surface, which it then
        // owns, or null.
        if (!ok && shot) {
            SDL_FreeSurface(shot);
            shot = nullptr;
        }
        return shot;
    }

    // The part of opening that both modes share; it needs renderer_ to exist. Missing text support
    // or fonts only give a warning, so the game still runs, without its texts.
    bool Start() {
        // Lets the alpha of filled quads and outlines take effect. Textures have a blend mode of
        // their own.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        IMG_Init(IMG_INIT_PNG);
        if (TTF_Init() != 0) Log::Warning("no text drawing: {}", TTF_GetError());
        fontFile_ = SdlFontFile();
        if (fontFile_.empty()) Log::Warning("no font found: texts are not drawn");
        return true;
    }

    // Guards the cast to SDL_Rect: a source at x = 10.5 would be cut to 10 and show the wrong
    // pixels, so it goes to the grid instead.
    static bool WholePixels(Rect r) {
        return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) && r.height == std::floor(r.height);
    }

    // A text's texture in the colour `c` (its alpha is the texture's modulation), made when not kept.
    const CachedText* Text(TTF_Font* font, int size, std::string_view text, SDL_Color c) {
        // Packs the colour into one number for the key: (255, 128, 0) becomes 0xFF8000.
        const Uint32 rgb = (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
        // The map's std::less<> compares the view with the stored strings directly, so a text that
        // is already kept is found without copying it.
        auto it = texts_.find(std::make_tuple(size, rgb, text));
        if (it == texts_.end()) {
            std::string s(text);
            // Rendered fully opaque whatever the alpha asked for, because the key leaves alpha out
            // and the texture serves every alpha.
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), {c.r, c.g, c.b, 255});
            if (!surface) return nullptr;
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
            // Read before the surface is freed; the draw needs the size later.
            const int w = surface->w, h = surface->h;
            SDL_FreeSurface(surface);
            if (!texture) return nullptr;
            // Runs before the new text goes in. When the current frame alone draws more than
            // kMaxTexts texts, none of them is freed and the map grows past the limit.
            if (texts_.size() >= kMaxTexts) SweepTexts(frame_);  // full: keep this frame's texts only
            it = texts_.emplace(std::make_tuple(size, rgb, std::move(s)), CachedText{texture, w, h, frame_}).first;
        }
        // Stamped on a hit as well as on a new entry; without it a label on show would age and be
        // freed.
        it->second.lastUsed = frame_;
        // Later insertions do not move a map's entries, so the pointer holds until a sweep removes
        // this one. DrawText uses it at once and does not keep it.
        return &it->second;
    }

    // Frees the kept texts last drawn before frame `before`.
    void SweepTexts(std::uint64_t before) {
        std::erase_if(texts_, [&](const auto& entry) {
            // The bound itself stays: with before = 500, a text last drawn in frame 499 goes and
            // one from frame 500 is kept.
            if (entry.second.lastUsed >= before) return false;
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    }

    // Rounds to the nearest whole size, halves upwards, and keeps it from 4 to 200: 12.5 gives 13,
    // 2 gives 4. Close sizes thereby share a font and its texts.
    static int FontSize(float pixels) { return std::clamp(static_cast<int>(std::lround(pixels)), 4, 200); }

    // Answers null when texts cannot be drawn; DrawText and MeasureText both test for it. A font
    // is opened once for each size and kept until the destructor.
    TTF_Font* Font(float pixels) {
        if (fontFile_.empty() || !TTF_WasInit()) return nullptr;
        int size = FontSize(pixels);
        auto it = fonts_.find(size);
        // A failed open is stored as null and is not tried again.
        if (it == fonts_.end()) it = fonts_.emplace(size, TTF_OpenFont(fontFile_.c_str(), size)).first;
        return it->second;
    }

    // Held by reference, so the platform must outlive the back end.
    Platform& platform_;
    int width_, height_;
    SDL_Window* window_ = nullptr;
    // Set only offscreen, as window_ is set only in window mode.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool presents_ = false;
    // Asked for by CaptureNextFrame and used up by the next End.
    bool capture_ = false;
    SDL_Surface* captured_ = nullptr;  // the window's last captured frame
    std::string fontFile_;
    std::map<int, TTF_Font*> fonts_;
    // Keyed by path, with null for a file that would not load. Entries stay until the destructor,
    // so a file changed on disk is not read again.
    std::map<std::string, SDL_Texture*> images_;
    // The texts drawn lately, by font size, colour (without alpha) and text: a label that stays the
    // same is rendered once. One not drawn for kTextUnusedFrames frames is freed (looked for every
    // kTextSweepFrames frames), and at kMaxTexts only the texts of the current frame stay.
    static constexpr std::uint64_t kTextUnusedFrames = 120;
    static constexpr std::uint64_t kTextSweepFrames = 30;
    static constexpr std::size_t kMaxTexts = 2048;
    std::map<std::tuple<int, Uint32, std::string>, CachedText, std::less<>> texts_;
    // Counts the calls of End; it is the clock by which kept texts age.
    std::uint64_t frame_ = 0;
};

}  // namespace

const std::string& SdlFontFile() {
    // The search runs once, on the first call, and its answer stays for the life of the program,
    // so the reference stays valid. A font installed later is not noticed. An empty string means
    // that none of the paths exists.
    static const std::string file = [] {
        for (const char* f : kFonts)
            if (std::filesystem::exists(f)) return std::string(f);
        return std::string();
    }();
    return file;
}

// Answers null when the window cannot be opened; the back end's destructor then releases whatever
// had been made.
std::unique_ptr<RenderBackend> MakeSdlWindow(Platform& platform, int width, int height) {
    auto backend = std::make_unique<SdlBackend>(platform, width, height);
    if (!backend->OpenWindow()) return nullptr;
    return backend;
}

// The counterpart for runs without a display, with the same rule: an opened back end or null.
std::unique_ptr<RenderBackend> MakeSdlOffscreen(Platform& platform, int width, int height) {
    auto backend = std::make_unique<SdlBackend>(platform, width, height);
    if (!backend->OpenOffscreen()) return nullptr;
    return backend;
}

}  // namespace engine
