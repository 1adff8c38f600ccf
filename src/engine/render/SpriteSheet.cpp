/*
 * Turns the JSON text of a sprite sheet into shared, read-only sprites and looks them up by name.
 * Parse first tries a quick reader that accepts only the plain form of a sheet; when that gives
 * up, the text is read again as full JSON, which also reports what is wrong. SceneSprite is the
 * way in for scene components: it picks a picture or an atlas sprite, and a failed lookup goes
 * through SpriteOrPlaceholder.
 */
#include "engine/render/SpriteSheet.h"

#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// A lower bound of minus infinity leaves the value itself unlimited.
bool IsNumber(const json& v) { return IsNumberFrom(v, -HUGE_VAL); }

// Reads an optional number at least `min` (above it when `strict`); false when present but bad.
bool ReadNumber(const json& item, const char* key, float& out, double min, bool strict) {
    // A missing key leaves `out` at its default and counts as success, so a caller that needs the
    // key must test for it first, as ReadSprite does for the size.
    if (!item.contains(key)) return true;
    const json& v = item[key];
    // With min = 0 and `strict`, a width of 0 is refused, while a position of 0 passes without it.
    if (!IsNumberFrom(v, min) || (strict && v.get<double>() == min)) return false;
    out = v.get<float>();
    return true;
}

// Answers the problem as a text, empty on success. After a problem `out` may be half filled and
// must be dropped.
std::string ReadSprite(const json& item, Sprite& out) {
    auto name = NonEmptyText(item, "name");
    if (!name) return "a sprite without a name";
    out.name = *name;
    if (!item.contains("width") || !item.contains("height") || !ReadNumber(item, "width", out.rect.width, 0, true) ||
        !ReadNumber(item, "height", out.rect.height, 0, true))
        return fmt::format("sprite \"{}\" has no valid size", out.name);
    if (!ReadNumber(item, "x", out.rect.x, 0, false) || !ReadNumber(item, "y", out.rect.y, 0, false))
        return fmt::format("sprite \"{}\" has a bad position", out.name);
    if (item.contains("border")) {
        const json& b = item["border"];
        bool ok = b.is_array() && b.size() == 4;
        // Stops at the first bad entry, and is not entered for a value that is no array of four,
        // so b[i] is always there.
        for (std::size_t i = 0; ok && i < 4; ++i) ok = IsNumberFrom(b[i], 0);
        if (ok) out.border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
        // Opposite edges may meet but not overlap: on a width of 100, left 60 and right 40 pass,
        // left 60 and right 50 are refused. The size has to be read before this point.
        if (!ok || out.border.left + out.border.right > out.rect.width || out.border.bottom + out.border.top > out.rect.height)
            return fmt::format("sprite \"{}\" has a bad border", out.name);
    }
    // The pivot may lie outside the rectangle, so its two numbers have no limits.
    if (item.contains("pivot")) {
        const json& p = item["pivot"];
        if (!p.is_array() || p.size() != 2 || !IsNumber(p[0]) || !IsNumber(p[1]))
            return fmt::format("sprite \"{}\" has a bad pivot", out.name);
        out.pivot = {p[0].get<float>(), p[1].get<float>()};
    }
    return {};
}


// A quick reader for sheets as the art kit writes them: one object of "texture", "pixelsPerUnit" and
// "sprites", each sprite a flat object of its known keys, with plain texts (no escapes) and numbers. It
// answers the sheet only when the text is such a sheet and every sprite in it is valid; for anything
// else (another shape, an escape, a key twice, a problem to report) it answers none and the full JSON
// reading below runs, which reads every such sheet to the same sprites and names the problem. The
// start of the game reads every sheet its first scenes use, and building a JSON document for each
// was most of that.
class QuickSheetReader {
public:
    // `texture` points into the text given to the reader and is valid only as long as that text.
    // The sprites do not have their texture or scale yet, as those keys may come after the list;
    // Parse fills them in.
    struct Result {
        std::string_view texture;
        float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
        std::vector<Sprite> sprites;
    };

    // Keeps a view, not a copy, so the text must outlive the reader.
    explicit QuickSheetReader(std::string_view text) : text_(text) {}

    // Takes the keys in any order. The methods below move at_ forward and do not put it back on
    // failure: one refusal ends the whole quick reading, so nothing has to be undone.
    std::optional<Result> Read() {
        Result result;
        // Each flag does two jobs: a key met twice falls through to the refusal, and at the end
        // the flags show whether the needed keys were there.
        bool texture = false, pixelsPerUnit = false, sprites = false;
        if (!Eat('{')) return std::nullopt;
        do {
            std::string_view key;
            if (!Text(key) || !Eat(':')) return std::nullopt;
            if (key == "texture" && !texture) {
                texture = true;
                if (!Text(result.texture) || result.texture.empty()) return std::nullopt;
            } else if (key == "pixelsPerUnit" && !pixelsPerUnit) {
                pixelsPerUnit = true;
                double v = 0;
                if (!Number(v) || !(v > 0)) return std::nullopt;
                result.pixelsPerUnit = static_cast<float>(v);
            } else if (key == "sprites" && !sprites) {
                sprites = true;
                if (!Sprites(result.sprites)) return std::nullopt;
            } else {
                return std::nullopt;
            }
        } while (Eat(','));
        // The scale may be missing and then keeps its default; the texture and the list may not. A
        // comma before the closing brace has already failed, since a key must follow it.
        if (!Eat('}') || !texture || !sprites) return std::nullopt;
        SkipSpace();
        // Anything but white space after the object is refused.
        if (at_ != text_.size()) return std::nullopt;
        return result;
    }

private:
    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Skips the four characters that JSON counts as white space and no others.
    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    // Steps over white space and then `c`. When another character stands there it is left in
    // place, so the caller can test for something else.
    bool Eat(char c) {
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool Next(char c) {
        SkipSpace();
        return at_ < text_.size() && text_[at_] == c;
    }
    bool Text(std::string_view& out) {
        if (!Eat('"')) return false;
        const std::size_t start = at_;
        for (; at_ < text_.size(); ++at_) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                // The length is taken before at_ moves past the closing quote: for "ball" with its
                // opening quote at 0, start is 1 and at_ is 5, so four characters are taken and
                // at_ becomes 6.
                out = text_.substr(start, at_++ - start);
                return true;
            }
            // Escapes, control characters and bytes beyond ASCII are left to the full reading.
            // What remains means exactly what it spells, so a view of the text will do.
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
        }
        return false;
    }
    void Digits() {
        while (at_ < text_.size() && Digit(text_[at_])) ++at_;
    }
    // A finite JSON number, as the JSON reading gives it as a double (an integer exactly, else the
    // nearest double).
    bool Number(double& out) {
        SkipSpace();
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        if (at_ >= text_.size() || !Digit(text_[at_])) return false;
        // JSON allows no leading zeros. In 012 the number ends after the 0, and the 1 then fails
        // as neither comma nor bracket.
        if (text_[at_] == '0') ++at_;
        else Digits();
        bool integer = true;
        if (at_ < text_.size() && text_[at_] == '.') {
            integer = false;
            if (++at_ >= text_.size() || !Digit(text_[at_])) return false;
            Digits();
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            integer = false;
            if (++at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (at_ >= text_.size() || !Digit(text_[at_])) return false;
            Digits();
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        if (integer) {
            // Up to 2^53 an integer is the same number as a double and as a float through it.
            long long v = 0;
            auto [end, ec] = std::from_chars(first, last, v);
            // A larger integer might not fit a double exactly, so it goes to the full reading.
            if (ec != std::errc{} || end != last || v > (1LL << 53) || v < -(1LL << 53)) return false;
            out = static_cast<double>(v);
            return true;
        }
        auto [end, ec] = std::from_chars(first, last, out);
        // Refuses a number outside the range of a double, such as 1e999.
        return ec == std::errc{} && end == last && std::isfinite(out);
    }
    // Reads an array of exactly `count` numbers, none below `min`; a further entry fails at the
    // closing bracket.
    bool Numbers(float* out, std::size_t count, double min) {
        if (!Eat('[')) return false;
        for (std::size_t i = 0; i < count; ++i) {
            double v = 0;
            if ((i > 0 && !Eat(',')) || !Number(v) || v < min) return false;
            out[i] = static_cast<float>(v);
        }
        return Eat(']');
    }
    bool Sprites(std::vector<Sprite>& out) {
        if (!Eat('[')) return false;
        // An empty list is valid.
        if (Eat(']')) return true;
        // The names are views into the sheet's text, not into the sprites: the vector moves its
        // sprites as it grows, and a view of a short string inside one would be left dangling.
        std::unordered_set<std::string_view> names;
        do {
            std::string_view name;
            // The new sprite is filled in before the next one is added, so the reference to it
            // holds. A name that is already in the set refuses the sheet.
            if (!ReadSprite(out.emplace_back(), name) || !names.insert(name).second) return false;
        } while (Eat(','));
        return Eat(']');
    }
    // One sprite; `name` is its name in the text.
    bool ReadSprite(Sprite& out, std::string_view& name) {
        // The position in this list is both the case number in the switch and the bit in `seen`,
        // so the list, the cases and kNeeded must change together.
        static constexpr std::string_view kKeys[] = {"name", "x", "y", "width", "height", "border", "pivot"};
        unsigned seen = 0;
        if (!Eat('{')) return false;
        do {
            std::string_view key;
            if (!Text(key) || !Eat(':')) return false;
            unsigned which = 0;
            while (which < std::size(kKeys) && kKeys[which] != key) ++which;
            // Refuses an unknown key or one met before. The shift binds tighter than the `&`: for
            // "height", position 4, the bit tested is 16.
            if (which == std::size(kKeys) || (seen & 1u << which)) return false;
            seen |= 1u << which;
            bool ok = true;
            switch (which) {
                case 0: {
                    ok = Text(name) && !name.empty();
                    out.name = name;
                    break;
                }
                case 1:
                case 2:
                case 3:
                case 4: {
                    double v = 0;
                    // Positions may be 0, sizes must be above it, as in the full reading.
                    ok = Number(v) && (which <= 2 ? v >= 0 : v > 0);
                    float& field = which == 1 ? out.rect.x : which == 2 ? out.rect.y : which == 3 ? out.rect.width : out.rect.height;
                    field = static_cast<float>(v);
                    break;
                }
                case 5: {
                    float b[4] = {};
                    ok = Numbers(b, 4, 0);
                    out.border = {b[0], b[1], b[2], b[3]};
                    break;
                }
                // Only "pivot" can arrive here, since unknown keys were refused above.
                default: {
                    float p[2] = {};
                    ok = Numbers(p, 2, -HUGE_VAL);
                    out.pivot = {p[0], p[1]};
                    break;
                }
            }
            if (!ok) return false;
        } while (Eat(','));
        // Name, width and height are needed: 1 + 8 + 16 = 25. The other keys keep their defaults.
        constexpr unsigned kNeeded = 1u << 0 | 1u << 3 | 1u << 4;
        // The border is compared with the size only after the closing brace, because the keys may
        // come in any order.
        return Eat('}') && (seen & kNeeded) == kNeeded &&
               out.border.left + out.border.right <= out.rect.width && out.border.bottom + out.border.top <= out.rect.height;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// Answers a complete sheet or null: one bad sprite refuses them all.
std::shared_ptr<const SpriteSheet> SpriteSheet::Parse(std::string_view text, const std::string& path) {
    if (auto quick = QuickSheetReader(text).Read()) {
        auto sheet = std::make_shared<SpriteSheet>();
        sheet->texture_ = quick->texture;
        sheet->sprites_.reserve(quick->sprites.size());
        for (Sprite& sprite : quick->sprites) {
            // Done before the sprite is moved into its shared const object, after which it can no
            // longer be changed.
            sprite.texture = sheet->texture_;
            sprite.pixelsPerUnit = quick->pixelsPerUnit;
            sheet->sprites_.push_back(std::make_shared<const Sprite>(std::move(sprite)));
        }
        return sheet;
    }
    auto doc = ParseCatalogueJson(text, "sprite sheet", path, "sprites");
    if (!doc) return nullptr;
    // Reports the problem with the sheet's path and gives null, so each check below can end with
    // one return.
    auto fail = [&](const std::string& problem) {
        CatalogueError("sprite sheet", path, problem);
        return nullptr;
    };
    auto texture = NonEmptyText(*doc, "texture");
    if (!texture) return fail("no texture name");
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->texture_ = *texture;
    float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
    if (!ReadNumber(*doc, "pixelsPerUnit", pixelsPerUnit, 0, true)) return fail("bad pixels per unit");
    for (const auto& item : (*doc)["sprites"]) {
        Sprite sprite;
        if (auto problem = ReadSprite(item, sprite); !problem.empty()) return fail(problem);
        // Asked before the sprite is added, as Find looks through the ones already in the sheet.
        if (sheet->Find(sprite.name)) return fail(fmt::format("sprite \"{}\" listed twice", sprite.name));
        sprite.texture = sheet->texture_;
        sprite.pixelsPerUnit = pixelsPerUnit;
        sheet->sprites_.push_back(std::make_shared<const Sprite>(std::move(sprite)));
    }
    return sheet;
}

// Hands Parse to the shared catalogue loading, so a loaded sheet passes the same checks as one
// parsed from a text.
std::shared_ptr<const SpriteSheet> SpriteSheet::Load(const std::string& path, const CatalogueLoader& loader) {
    return LoadCatalogue(path, loader, "sprite sheet", Parse);
}

// Compares names exactly, going through the sheet in order. The answer shares ownership, so a
// sprite stays alive even after its sheet is gone.
std::shared_ptr<const Sprite> SpriteSheet::Find(std::string_view name) const {
    for (const auto& sprite : sprites_)
        if (sprite->name == name) return sprite;
    return nullptr;
}

std::shared_ptr<const Sprite> SpriteSheet::GetSprite(std::string_view name, bool lenient) const {
    return SpriteOrPlaceholder(Find(name), name, lenient);
}

std::shared_ptr<const Sprite> SceneSprite(Platform& platform, std::string_view atlas, std::string_view picture,
                                          std::string_view name) {
    const bool lenient = platform.Options().lenientContent;
    Resources& resources = platform.GetResources();
    // A picture wins over an atlas when a scene names both, and its path serves as the name in the
    // warning and on the placeholder.
    if (!picture.empty()) return SpriteOrPlaceholder(resources.LoadTexture(picture), picture, lenient);
    // Naming neither is no error: the answer is null, without a warning.
    if (atlas.empty()) return nullptr;
    auto sheet = resources.LoadSpriteSheet(atlas);
    // An atlas that did not load is treated like a missing sprite, so lenient runs still get a
    // placeholder.
    return SpriteOrPlaceholder(sheet ? sheet->Find(name) : nullptr, name, lenient);
}

std::shared_ptr<const Sprite> SpriteOrPlaceholder(std::shared_ptr<const Sprite> found, std::string_view name,
                                                  bool lenient) {
    if (found) return found;
    // The warning comes in both modes, so a placeholder does not hide the gap.
    Log::Warning("sprite not found: {}", name);
    return lenient ? std::make_shared<const Sprite>(MakePlaceholderSprite(std::string(name))) : nullptr;
}

}  // namespace engine
