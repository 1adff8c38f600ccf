// The drawing of a frame of map 1 with 10 balls in flight (bench/MapGame.h), in the window (arg 1; it
// needs a display, e.g. xvfb-run) or on the offscreen surface of the screenshots (arg 0), beside a bare
// SDL2 peer drawing the same calls. BM_MapDraw draws the game's frame through the engine (the frame's
// logic runs untimed between two drawings); BM_MapDrawPeer/MODE/CACHE replays the calls the engine made
// in 120 such frames with SDL2 alone: the same quads, pictures, texts and clips, each picture loaded once,
// the texts made anew each time (CACHE 0) or kept as textures (CACHE 1), and upright pictures blitted
// (SDL_RenderCopyF) rather than drawn as triangles.
#include "Instructions.h"
#include "MapGame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using bench::MapGame;
using engine::Color;
using engine::Rect;
using engine::Vec2;

constexpr int kBalls = 10;
// BM_MapDrawPeer replays these frames in a circle, so a run longer than 120 iterations draws the
// same ones again.
constexpr int kRecordedFrames = 120;

// What a frame asked of its back end.
struct Call {
    // The kind decides which other fields count: Begin uses only the colour, Fill and Outline the
    // corners and colour, Image also file and source, Text also file and pixels, Clip only the
    // clip.
    enum Kind { Begin, Fill, Outline, Image, Text, Clip } kind = Begin;
    std::array<Vec2, 4> corners{};
    Color color;
    std::string file;  // a picture's file, or a text
    Rect source;
    float pixels = 0;
    // No value means clipping is switched off, which differs from a rectangle of no size.
    std::optional<Rect> clip;
};
using Frame = std::vector<Call>;

// Passes every call on to `inner` (which measures the texts), keeping them when `recording`. It draws only
// when asked (a window's frames drawn by the loop would fill the text cache untimed).
class Recorder final : public engine::RenderBackend {
public:
    Recorder(std::unique_ptr<engine::RenderBackend> inner, bool recording) : inner_(std::move(inner)), recording_(recording) {}
    // One entry per Begin seen while recording; it stays empty otherwise.
    std::vector<Frame> frames;

    void Begin(Color clear) override {
        // The new frame must exist before Keep runs, or this Begin would land at the end of the
        // previous frame, and the very first one would be dropped.
        if (recording_) frames.emplace_back();
        Keep({.kind = Call::Begin, .color = clear});
        inner_->Begin(clear);
    }
    void FillQuad(const Vec2 corners[4], Color color) override {
        Keep({.kind = Call::Fill, .corners = Corners(corners), .color = color});
        inner_->FillQuad(corners, color);
    }
    void OutlineQuad(const Vec2 corners[4], Color color) override {
        Keep({.kind = Call::Outline, .corners = Corners(corners), .color = color});
        inner_->OutlineQuad(corners, color);
    }
    bool DrawImage(const std::filesystem::path& file, Rect source, const Vec2 corners[4], Color color) override {
        // The inner back end draws first because its answer decides whether the call is kept: a
        // picture it did not draw is left out, so the peer is not asked for it either.
        const bool drawn = inner_->DrawImage(file, source, corners, color);
        if (drawn) Keep({.kind = Call::Image, .corners = Corners(corners), .color = color, .file = file.string(), .source = source});
        return drawn;
    }
    void DrawText(std::string_view text, Vec2 at, float pixels, Color color) override {
        // A text has one position, repeated to fill the four corners; Peer::Text reads only the
        // first.
        Keep({.kind = Call::Text, .corners = {at, at, at, at}, .color = color, .file = std::string(text), .pixels = pixels});
        inner_->DrawText(text, at, pixels, color);
    }
    Vec2 MeasureText(std::string_view text, float pixels) override { return inner_->MeasureText(text, pixels); }
    void SetClip(std::optional<Rect> clip) override {
        Keep({.kind = Call::Clip, .clip = clip});
        inner_->SetClip(clip);
    }
    // The end of a frame is not kept as a call. Peer::Draw has its own ending, the present of a
    // window.
    void End() override { inner_->End(); }
    bool SavePng(const std::filesystem::path& file) override { return inner_->SavePng(file); }
    bool Presents() const override { return false; }

private:
    static std::array<Vec2, 4> Corners(const Vec2 corners[4]) { return {corners[0], corners[1], corners[2], corners[3]}; }
    void Keep(Call call) {
        // Calls that come before the first Begin have no frame to go to and are dropped; back() on
        // an empty vector would be undefined.
        if (recording_ && !frames.empty()) frames.back().push_back(std::move(call));
    }
    std::unique_ptr<engine::RenderBackend> inner_;
    bool recording_;
};

SDL_Color ToSdl(Color c) {
    // Clamping keeps the conversion to Uint8 in range, and the added half rounds to the nearest
    // step: 0.5 gives 127.5 + 0.5 = 128, while 1.0 gives 255.5, cut to 255.
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A bare SDL2 program drawing recorded frames.
class Peer {
public:
    // A failed step leaves renderer_ null, which Ready() reports, so callers must ask it before
    // Prepare or Draw.
    Peer(bool window, bool cacheTexts, int width, int height) : window_(window), cacheTexts_(cacheTexts) {
        if (window) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
            // Remembered so that the destructor gives back the video subsystem only if this object
            // started it.
            video_ = true;
            // Starts as the frame's own size, so if the display query leaves it untouched the fit
            // comes out as 0.95.
            SDL_Rect usable{0, 0, width, height};
            SDL_GetDisplayUsableBounds(0, &usable);
            // The window shrinks to fit the display but never grows past the frame's size. A 640
            // by 1136 frame on 1920 by 1080 usable gives min(3, 1026 / 1136), about 0.903, so a
            // window of about 578 by 1026.
            const float fit = std::min(1.0f, std::min(static_cast<float>(usable.w) / static_cast<float>(width),
                                                      static_cast<float>(usable.h) * 0.95f / static_cast<float>(height)));
            sdlWindow_ = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(1, static_cast<int>(static_cast<float>(width) * fit)),
                                          std::max(1, static_cast<int>(static_cast<float>(height) * fit)), SDL_WINDOW_RESIZABLE);
            if (!sdlWindow_) return;
            renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_ACCELERATED);
            if (!renderer_) renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_SOFTWARE);
            // Recorded coordinates are in the game's full screen size; the logical size lets SDL
            // scale them to the smaller window, so Draw uses them unchanged.
            if (renderer_) SDL_RenderSetLogicalSize(renderer_, width, height);
        } else {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
            if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        }
        if (!renderer_) return;
        // Fills and outlines have no texture and take the renderer's blend mode, which is none by
        // default; without this their alpha would be ignored.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
    }
    ~Peer() {
        // The order matters: textures go before the renderer that owns them, fonts before
        // TTF_Quit, and the renderer before the surface or window it draws to.
        for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
        for (auto& [file, texture] : images_)
            if (texture) SDL_DestroyTexture(texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
        TTF_Quit();
        IMG_Quit();
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ready() const { return renderer_ && !engine::SdlFontFile().empty(); }

    // Loads what the frames use.
    void Prepare(const std::vector<Frame>& frames) {
        // Keeps file reading and decoding out of the timed loop. Texts are not made here, so even
        // with the cache on, the first drawing of each text is timed.
        for (const Frame& frame : frames)
            for (const Call& call : frame) {
                // The lookup comes first because emplace would evaluate the load even for a known
                // file and leak the second texture. A failed load is stored as null, which Image
                // skips.
                if (call.kind == Call::Image && !images_.contains(call.file))
                    images_.emplace(call.file, IMG_LoadTexture(renderer_, call.file.c_str()));
                if (call.kind == Call::Text) Font(call.pixels);
            }
    }

    void Draw(const Frame& frame) {
        for (const Call& call : frame) {
            SDL_Color c = ToSdl(call.color);
            switch (call.kind) {
                case Call::Begin:
                    // The clear is opaque whatever alpha was recorded.
                    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
                    SDL_RenderClear(renderer_);
                    break;
                case Call::Fill: {
                    SDL_Vertex v[4];
                    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{call.corners[i].x, call.corners[i].y}, c, {0, 0}};
                    // Two triangles share the diagonal from corner 0 to corner 2, so the corners
                    // must run round the quad in order.
                    const int indices[6] = {0, 1, 2, 0, 2, 3};
                    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
                    break;
                }
                case Call::Outline: {
                    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                    SDL_FPoint p[5];
                    // The fifth point is corner 0 again (4 % 4), which closes the outline.
                    for (int i = 0; i < 5; ++i) p[i] = {call.corners[i % 4].x, call.corners[i % 4].y};
                    SDL_RenderDrawLinesF(renderer_, p, 5);
                    break;
                }
                case Call::Image: Image(call, c); break;
                case Call::Text: Text(call, c); break;
                case Call::Clip:
                    if (!call.clip) {
                        SDL_RenderSetClipRect(renderer_, nullptr);
                    } else {
                        // Position is rounded down and size up, each on its own: x 10.6 with width
                        // 20.2 becomes 10 and 21, so the clip ends at 31.
                        SDL_Rect r{static_cast<int>(std::floor(call.clip->x)), static_cast<int>(std::floor(call.clip->y)),
                                   static_cast<int>(std::ceil(call.clip->width)), static_cast<int>(std::ceil(call.clip->height))};
                        SDL_RenderSetClipRect(renderer_, &r);
                    }
                    break;
            }
        }
        if (window_) SDL_RenderPresent(renderer_);
    }

private:
    void Image(const Call& call, SDL_Color c) {
        SDL_Texture* texture = images_[call.file];
        if (!texture) return;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        Rect s = call.source;
        // A source without a positive width and height stands for the whole picture.
        if (s.width <= 0 || s.height <= 0) s = {0, 0, static_cast<float>(tw), static_cast<float>(th)};
        const auto& q = call.corners;
        // SDL_RenderCopyF takes no colour, so the tint and alpha travel on the texture. They
        // persist there and the texture is shared between calls, so they are set anew each time.
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        // Corners run bottom left, bottom right, top right, top left, with y growing downwards.
        // The comparisons are exact, so a slightly turned or mirrored picture goes to the
        // triangles below. Corners (10,60), (50,60) and (10,20) pass and give a target at (10,20)
        // of 40 by 40.
        if (q[0].y == q[1].y && q[0].x == q[3].x && q[1].x > q[0].x && q[3].y < q[0].y) {
            // The blit takes its source in whole pixels, so fractions are cut off here; the
            // triangles keep them.
            SDL_Rect from{static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.width), static_cast<int>(s.height)};
            SDL_FRect to{q[3].x, q[3].y, q[1].x - q[0].x, q[0].y - q[3].y};
            SDL_RenderCopyF(renderer_, texture, &from, &to);
            return;
        }
        // Texture coordinates are fractions of the picture, and v0 is the source's lower edge
        // because corners 0 and 1 are the bottom ones. Source (20, 50, 40, 30) in a 100 by 200
        // picture gives u 0.2 to 0.6, v0 0.4 and v1 0.25.
        const float u0 = s.x / static_cast<float>(tw), u1 = (s.x + s.width) / static_cast<float>(tw);
        const float v0 = (s.y + s.height) / static_cast<float>(th), v1 = s.y / static_cast<float>(th);
        const SDL_Color white{255, 255, 255, 255};
        SDL_Vertex v[4] = {{{q[0].x, q[0].y}, white, {u0, v0}}, {{q[1].x, q[1].y}, white, {u1, v0}},
                           {{q[2].x, q[2].y}, white, {u1, v1}}, {{q[3].x, q[3].y}, white, {u0, v1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
    }

    void Text(const Call& call, SDL_Color c) {
        TTF_Font* font = Font(call.pixels);
        if (!font) return;
        // Alpha is left out of the key, as it is applied when drawing, so a fading text keeps
        // using one texture. The size goes in unrounded: 20.0 and 20.2 share a font but not an
        // entry.
        const auto key = std::make_tuple(call.pixels, c.r, c.g, c.b, call.file);
        auto it = texts_.find(key);
        if (it == texts_.end()) {
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, call.file.c_str(), {c.r, c.g, c.b, 255});
            if (!surface) return;
            it = texts_.emplace(key, Made{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h}).first;
            SDL_FreeSurface(surface);
        }
        // A copy, since erasing the entry would leave a reference dangling. With the cache off,
        // the texture then belongs to this call alone, which destroys it after drawing.
        const Made made = it->second;
        if (!cacheTexts_) texts_.erase(it);
        if (!made.texture) return;
        SDL_SetTextureAlphaMod(made.texture, c.a);
        SDL_FRect to{call.corners[0].x, call.corners[0].y, static_cast<float>(made.w), static_cast<float>(made.h)};
        SDL_RenderCopyF(renderer_, made.texture, nullptr, &to);
        if (!cacheTexts_) SDL_DestroyTexture(made.texture);
    }

    TTF_Font* Font(float pixels) {
        // Sizes round to whole points within 4 to 200: 17.6 opens 18, and 2 opens 4. A font that
        // fails to open is stored as null and not tried again.
        const int size = std::clamp(static_cast<int>(std::lround(pixels)), 4, 200);
        auto it = fonts_.find(size);
        if (it == fonts_.end()) it = fonts_.emplace(size, TTF_OpenFont(engine::SdlFontFile().c_str(), size)).first;
        return it->second;
    }

    struct Made {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    bool window_, cacheTexts_;
    bool video_ = false;
    SDL_Window* sdlWindow_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<std::string, SDL_Texture*> images_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<float, Uint8, Uint8, Uint8, std::string>, Made> texts_;
};

std::unique_ptr<engine::RenderBackend> Backend(MapGame& game, bool window) {
    auto& screen = engine::Screen::Of(game.GetPlatform());
    return window ? engine::MakeSdlWindow(game.GetPlatform(), screen.Width(), screen.Height())
                  : engine::MakeSdlOffscreen(game.GetPlatform(), screen.Width(), screen.Height());
}

void BM_MapDraw(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    MapGame game(kBalls);
    if (!game.Ready()) return state.SkipWithError("the map did not open with its ball at the launcher");
    auto backend = Backend(game, window);
    if (!backend) return state.SkipWithError("no SDL back end (a window needs a display)");
    auto& render = engine::RenderSystem::Of(game.GetPlatform());
    // Not recording, the wrapper serves for its Presents() answer, so frames are drawn by the
    // explicit Draw calls here.
    render.SetBackend(std::make_unique<Recorder>(std::move(backend), false));
    render.Draw();  // the pictures loaded
    {
        bench::CountedLoop counted(state, "BM_MapDraw/" + std::to_string(state.range(0)));
        for (auto _ : state) {
            {
                // The inner braces end this object's life before render.Draw(), so only the logic
                // falls under it.
                bench::Untimed logic(state);
                game.RunFrame();
            }
            render.Draw();
        }
    }
    render.SetBackend(nullptr);
    state.SetItemsProcessed(state.iterations());
}

void BM_MapDrawPeer(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    std::vector<Frame> frames;
    int width = 0, height = 0;
    {
        MapGame game(kBalls);
        if (!game.Ready()) return state.SkipWithError("the map did not open with its ball at the launcher");
        auto& screen = engine::Screen::Of(game.GetPlatform());
        width = screen.Width();
        height = screen.Height();
        auto& render = engine::RenderSystem::Of(game.GetPlatform());
        // Recording is done offscreen even for the window run, so both places replay calls
        // gathered the same way.
        auto recorder = std::make_unique<Recorder>(engine::MakeSdlOffscreen(game.GetPlatform(), width, height), true);
        // Ownership passes to the render system, so this pointer is good only until
        // SetBackend(nullptr); the frames must be moved out before that.
        Recorder* kept = recorder.get();
        render.SetBackend(std::move(recorder));
        for (int frame = 0; frame < kRecordedFrames; ++frame) {
            game.RunFrame();
            render.Draw();
        }
        frames = std::move(kept->frames);
        render.SetBackend(nullptr);
    }
    Peer peer(window, state.range(1) != 0, width, height);
    if (!peer.Ready()) return state.SkipWithError("no SDL renderer or font (a window needs a display)");
    peer.Prepare(frames);
    std::size_t next = 0;
    {
        bench::CountedLoop counted(state, "BM_MapDrawPeer/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)));
        // The remainder wraps the index: with 120 frames, iteration 121 draws frame 0 again.
        for (auto _ : state) peer.Draw(frames[next++ % frames.size()]);
    }
    state.SetItemsProcessed(state.iterations());
}

// Each place (offscreen, window) runs the game's drawing and its peers side by side.
[[maybe_unused]] const bool kRegistered = [] {
    // Runs while the program's statics are initialised and registers six benchmarks: per place,
    // the game's drawing, then the peer without and with cached texts.
    for (int window : {0, 1}) {
        benchmark::RegisterBenchmark("BM_MapDraw", BM_MapDraw)->Arg(window)->Unit(benchmark::kMicrosecond);
        for (int cache : {0, 1})
            benchmark::RegisterBenchmark("BM_MapDrawPeer", BM_MapDrawPeer)->Args({window, cache})->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
