/*
 * Carries the fields of components and records to and from JSON and between objects, and keeps the
 * component types that can be made or called by name. A registered type holds a list of fields,
 * each with its own read, write and copy function; RecordInfo runs through that list, and the
 * functions end in the field traits, those of the plain kinds being defined here. A read that
 * fails returns false, and an unresolved reference also leaves a note in the context, from which
 * RecordInfo::Read words its report. The registry owns the type descriptions and indexes them by
 * name and by C++ type.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <utility>

namespace engine {

std::unique_ptr<Transform> TypeRegistry::MakeTransform(TransformKind kind) const {
    auto maker = transformMakers_.find(kind);
    return maker != transformMakers_.end() ? maker->second() : std::make_unique<Transform>();
}

// A reference to something inside the cloned set moves to its copy, while one that points outside
// it keeps its target.
Object* CopyContext::Map(const Object* source) const {
    if (!source) return nullptr;
    if (remap) {
        auto it = remap->find(source);
        if (it != remap->end()) return it->second;
    }
    return const_cast<Object*>(source);
}

// The first entry of a name wins here, while FindMethod takes the last.
const FieldInfo* RecordInfo::Find(std::string_view name) const {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// `value` must be a JSON object, as the iterator has keys only then. Fields it does not name keep
// what they held, and a bad field is reported without stopping the rest.
void RecordInfo::Read(void* owner, const nlohmann::json& value, const ReadContext& ctx,
                      std::initializer_list<std::string_view> skipped) const {
    std::vector<std::string> misses;
    // Records nest and share one context: reading a record field comes back into this method. Each
    // level therefore puts in its own list and restores the outer one at the end, so an inner
    // clear cannot wipe the notes of the outer field.
    std::vector<std::string>* outer = std::exchange(ctx.unresolved, &misses);
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (std::find(skipped.begin(), skipped.end(), it.key()) != skipped.end()) continue;
        const FieldInfo* field = Find(it.key());
        if (!field) {
            ReportContentProblem(ctx.problems, LogLevel::Warning,
                                 fmt::format("{}: unknown field \"{}\"", ctx.Where(), it.key()));
            continue;
        }
        // Emptied for each field, so that a miss is reported under the field it belongs to.
        misses.clear();
        if (field->read(owner, it.value(), ctx)) continue;
        // Single references are named only when problems are being collected; otherwise an
        // unresolved path is reported like any other unsuitable value, with its JSON text.
        if (ctx.problems && !misses.empty()) {
            for (const auto& miss : misses)
                ReportContentProblem(ctx.problems, LogLevel::Warning,
                                     fmt::format("{}: field \"{}\": reference {}", ctx.Where(), it.key(), miss));
        } else {
            ReportContentProblem(
                ctx.problems, LogLevel::Warning,
                fmt::format("{}: field \"{}\" cannot take the value {}", ctx.Where(), it.key(), it.value().dump()));
        }
    }
    ctx.unresolved = outer;
}

void RecordInfo::Write(const void* owner, nlohmann::json& out) const {
    // Set first, so a record without fields writes {} and not null.
    out = nlohmann::json::object();
    for (const auto& f : fields) f.write(owner, out[f.name]);
}

nlohmann::json RecordInfo::Write(const void* owner) const {
    nlohmann::json out;
    Write(owner, out);
    return out;
}

// Both pointers must be of the type the fields were built for, since the copy functions cast them
// from void* unchecked.
void RecordInfo::Copy(const void* source, void* target, const CopyContext& ctx) const {
    for (const auto& f : fields) f.copy(source, target, ctx);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    // Later entries (the derived class) win over those taken from a base.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == method) return &*it;
    return nullptr;
}

namespace detail {

// `out` needs room for `max` floats. Entries beyond the array's length are left alone, which lets
// callers preset defaults. A bad element can leave `out` partly written, so callers read into a
// local array and assign only on success.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t min, std::size_t max, std::size_t& count) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    count = j.size();
    return true;
}

// A null result has two meanings, told apart by `ok`: JSON null is a valid empty reference, while
// a path that finds nothing is a failure.
GameObject* ResolveObject(const nlohmann::json& j, const ReadContext& ctx, bool& ok) {
    ok = true;
    if (j.is_null()) return nullptr;
    if (!j.is_string()) {
        // Not noted as unresolved: a number or list is a value of the wrong form, not a missing
        // object.
        ok = false;
        return nullptr;
    }
    auto path = j.get<std::string>();
    // Without a resolver every path counts as unresolved.
    GameObject* found = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (!found) {
        ok = false;
        if (ctx.unresolved) ctx.unresolved->push_back(fmt::format("\"{}\" does not resolve", path));
    }
    return found;
}

void NoteMissingComponent(const ReadContext& ctx, const GameObject& object, std::string_view type) {
    if (ctx.unresolved)
        ctx.unresolved->push_back(fmt::format("\"{}\" does not resolve (the object has no {})", object.Path(), type));
}

bool ReadInteger(const nlohmann::json& j, std::int64_t& out) {
    // A number written with a fraction, even 1.0, is not an integer to the JSON library and is
    // refused.
    if (!j.is_number_integer()) return false;
    out = j.get<std::int64_t>();
    return true;
}

void WriteInteger(std::int64_t value, nlohmann::json& out) { out = value; }

void WritePath(const GameObject* object, nlohmann::json& out) {
    if (object)
        out = object->Path();
    else
        out = nullptr;
}

bool ArraySize(const nlohmann::json& j, std::size_t& size) {
    if (!j.is_array()) return false;
    size = j.size();
    return true;
}

// The index must be below the size from ArraySize, as this access is unchecked.
const nlohmann::json& ArrayItem(const nlohmann::json& j, std::size_t index) { return j[index]; }

void MakeArray(nlohmann::json& out) { out = nlohmann::json::array(); }

// The reference holds only until the next append, which may move the items; the list writer fills
// each item before adding another.
nlohmann::json& AppendItem(nlohmann::json& array) {
    array.push_back(nullptr);
    return array.back();
}

bool IsObject(const nlohmann::json& j) { return j.is_object(); }

void LogBadArgument(std::string_view method) { Log::Warning("bound method \"{}\" cannot take that argument", method); }

}  // namespace detail

bool FieldTraits<bool>::Read(const nlohmann::json& j, bool& out, const ReadContext&) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}
void FieldTraits<bool>::Write(const bool& v, nlohmann::json& out) { out = v; }

bool FieldTraits<int>::Read(const nlohmann::json& j, int& out, const ReadContext&) {
    std::int64_t v = 0;
    if (!detail::ReadInteger(j, v)) return false;
    // Refused rather than clamped: 3000000000 does not fit a 32-bit int, so the read fails and the
    // field keeps its value.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}
void FieldTraits<int>::Write(const int& v, nlohmann::json& out) { out = v; }

bool FieldTraits<std::int64_t>::Read(const nlohmann::json& j, std::int64_t& out, const ReadContext&) {
    return detail::ReadInteger(j, out);
}
void FieldTraits<std::int64_t>::Write(const std::int64_t& v, nlohmann::json& out) { out = v; }

bool FieldTraits<float>::Read(const nlohmann::json& j, float& out, const ReadContext&) {
    // Integers are accepted too, so content may give 90 for a float field.
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}
void FieldTraits<float>::Write(const float& v, nlohmann::json& out) { out = v; }

bool FieldTraits<std::string>::Read(const nlohmann::json& j, std::string& out, const ReadContext&) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}
void FieldTraits<std::string>::Write(const std::string& v, nlohmann::json& out) { out = v; }

bool FieldTraits<Vec2>::Read(const nlohmann::json& j, Vec2& out, const ReadContext&) {
    float f[2];
    std::size_t n;
    if (!detail::ReadFloats(j, f, 2, 2, n)) return false;
    out = {f[0], f[1]};
    return true;
}
void FieldTraits<Vec2>::Write(const Vec2& v, nlohmann::json& out) { out = nlohmann::json::array({v.x, v.y}); }

bool FieldTraits<Vec3>::Read(const nlohmann::json& j, Vec3& out, const ReadContext&) {
    // The preset z lets content leave it out: [1, 2] reads as (1, 2, 0).
    float f[3] = {0, 0, 0};
    std::size_t n;
    if (!detail::ReadFloats(j, f, 2, 3, n)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}
void FieldTraits<Vec3>::Write(const Vec3& v, nlohmann::json& out) { out = nlohmann::json::array({v.x, v.y, v.z}); }

bool FieldTraits<Color>::Read(const nlohmann::json& j, Color& out, const ReadContext&) {
    // Alpha is preset to 1, so three numbers give an opaque colour; writing puts out all four.
    float f[4] = {1, 1, 1, 1};
    std::size_t n;
    if (!detail::ReadFloats(j, f, 3, 4, n)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}
void FieldTraits<Color>::Write(const Color& c, nlohmann::json& out) {
    out = nlohmann::json::array({c.r, c.g, c.b, c.a});
}

// The descriptions are held by pointer, so a returned reference survives later additions, but not
// another registration of the same name, which destroys the old description.
const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
    if (auto it = byName_.find(ref.name); it != byName_.end()) {
        // Must come before the next line, which frees the description this key is read from.
        byType_.erase(it->second->type);
        std::erase_if(types_, [&](const auto& t) { return t.get() == it->second; });
    }
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// typeid gives the object's actual class, and the match is exact: a subclass that was not
// registered itself is not found through its base.
const TypeInfo* TypeRegistry::Find(const Component& component) const { return Find(std::type_index(typeid(component))); }

// An unknown name gives null without a message, so reporting it is up to the caller.
std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    return info ? info->create() : nullptr;
}

// True means the method was found. An argument that cannot be converted is logged by the bound
// function, which then skips the call, and the result is still true.
bool TypeRegistry::Invoke(Component& component, std::string_view method, const MethodArgument& argument) const {
    const TypeInfo* info = Find(component);
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        Log::Warning("no bound method \"{}\" on \"{}\"", method, component.GetGameObject().Name());
        return false;
    }
    m->invoke(component, argument);
    return true;
}

}  // namespace engine
