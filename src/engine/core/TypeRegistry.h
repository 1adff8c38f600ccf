#pragma once
// Reflection-lite: the component types that content may name, with their fields and bindable methods.
//
//     class Spinner : public engine::Behaviour {
//         QV_COMPONENT(Spinner)
//     public:
//         float speed = 90;
//         engine::Ref<engine::GameObject> target;
//         std::vector<LevelSpot> spots;          // a plain record with QV_RECORD
//         void OnSpinButtonClick();
//     };
//     // in the .cpp (same namespace):
//     QV_DEFINE_COMPONENT(Spinner) {
//         QV_FIELD(speed);
//         QV_FIELD(target);
//         QV_FIELD(spots);
//         QV_METHOD(OnSpinButtonClick);
//     }
//     platform.GetTypes().Register<Spinner>();
//
// A derived component lists its base first with QV_BASE(Base) (the base has its own QV_COMPONENT).
// Field kinds follow the member's type: bool, int, int64_t, float, std::string, enums (as integers),
// Vec2, Vec3, Color, Ref<GameObject>, Ref<component type>, std::vector of these, and records.
// In content, vectors and colours are arrays of numbers and references are object paths.
// The type's header needs only engine/core/Reflection.h (the macros); the file that defines the hook and
// the code that registers types include this one.

#include "engine/core/ContentProblem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class Transform;

enum class FieldKind { Bool, Int, Int64, Float, String, Enum, Vec2, Vec3, Color, ObjectRef, ComponentRef, List, Record };

// Resolves the object paths of content while fields are read.
struct ReadContext {
    std::function<GameObject*(std::string_view path)> resolve;
    // For messages: the file and the component, made only when a message needs them.
    std::function<std::string()> where;
    std::string Where() const { return where ? where() : std::string(); }
    // Strict reading: the problems go here instead of the log (ContentProblem.h).
    ContentProblemList* problems = nullptr;
    // The references of the field being read that did not resolve (kept by RecordInfo::Read).
    mutable std::vector<std::string>* unresolved = nullptr;
};
// Source objects and components of a clone, mapped to their copies.
struct CopyContext {
    const std::unordered_map<const Object*, Object*>* remap = nullptr;
    Object* Map(const Object* source) const;
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    // Sets the field of `owner` from `value`; false when the value has the wrong form.
    std::function<bool(void* owner, const nlohmann::json& value, const ReadContext&)> read;
    // Writes the field of `owner` into `out`.
    std::function<void(const void* owner, nlohmann::json& out)> write;
    std::function<void(const void* source, void* target, const CopyContext&)> copy;
};

struct RecordInfo {
    std::vector<FieldInfo> fields;
    const FieldInfo* Find(std::string_view name) const;
    // Reads every member of the JSON object `value` but those named in `skipped`; unknown names and bad
    // values are logged.
    void Read(void* owner, const nlohmann::json& value, const ReadContext& ctx,
              std::initializer_list<std::string_view> skipped = {}) const;
    // Every field as a member of the object `out` (a JSON object; the includer needs the JSON library).
    void Write(const void* owner, nlohmann::json& out) const;
    nlohmann::json Write(const void* owner) const;
    void Copy(const void* source, void* target, const CopyContext& ctx) const;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const MethodArgument&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component&)> self;  // the component as a pointer to its own type
    RecordInfo record;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const { return record.Find(field); }
    const MethodInfo* FindMethod(std::string_view method) const;
};

// ---- field traits ---------------------------------------------------------------------------------

template <class T> struct FieldTraits;  // no definition: a member of an unsupported type does not compile

namespace detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class R>
concept ReflectedRecord = requires(RecordBuilder<R>& b) { R::Reflect(b); };

template <class T, FieldKind K>
struct PlainTraits {
    static constexpr FieldKind kKind = K;
    static void Copy(const T& s, T& d, const CopyContext&) { d = s; }
};

// The JSON operations of the field traits, compiled once in TypeRegistry.cpp, so that the headers of
// reflected types need not compile the JSON library.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t min, std::size_t max, std::size_t& count);
bool ReadInteger(const nlohmann::json& j, std::int64_t& out);
void WriteInteger(std::int64_t value, nlohmann::json& out);
GameObject* ResolveObject(const nlohmann::json& j, const ReadContext& ctx, bool& ok);
// Notes a reference to `object` that needs a component `type` the object lacks.
void NoteMissingComponent(const ReadContext& ctx, const GameObject& object, std::string_view type);
// The object's path, or null for none.
void WritePath(const GameObject* object, nlohmann::json& out);
// The length of an array; false for any other value.
bool ArraySize(const nlohmann::json& j, std::size_t& size);
const nlohmann::json& ArrayItem(const nlohmann::json& j, std::size_t index);
// Makes `out` an empty array, and appends a null item to it to be written.
void MakeArray(nlohmann::json& out);
nlohmann::json& AppendItem(nlohmann::json& array);
bool IsObject(const nlohmann::json& j);

template <class R>
const RecordInfo& RecordOf();

}  // namespace detail

// The plain kinds, read and written in TypeRegistry.cpp.
#define QV_PLAIN_FIELD(Type, Kind)                                                \
    template <>                                                                   \
    struct FieldTraits<Type> : detail::PlainTraits<Type, FieldKind::Kind> {       \
        static bool Read(const nlohmann::json& j, Type& out, const ReadContext&); \
        static void Write(const Type& v, nlohmann::json& out);                    \
    };
QV_PLAIN_FIELD(bool, Bool)
QV_PLAIN_FIELD(int, Int)
QV_PLAIN_FIELD(std::int64_t, Int64)
QV_PLAIN_FIELD(float, Float)
QV_PLAIN_FIELD(std::string, String)
QV_PLAIN_FIELD(Vec2, Vec2)
QV_PLAIN_FIELD(Vec3, Vec3)
QV_PLAIN_FIELD(Color, Color)
#undef QV_PLAIN_FIELD

template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> : detail::PlainTraits<E, FieldKind::Enum> {
    static bool Read(const nlohmann::json& j, E& out, const ReadContext&) {
        std::int64_t v = 0;
        if (!detail::ReadInteger(j, v)) return false;
        out = static_cast<E>(v);
        return true;
    }
    static void Write(const E& v, nlohmann::json& out) { detail::WriteInteger(static_cast<std::int64_t>(v), out); }
};

template <> struct FieldTraits<Ref<GameObject>> {
    static constexpr FieldKind kKind = FieldKind::ObjectRef;
    static bool Read(const nlohmann::json& j, Ref<GameObject>& out, const ReadContext& ctx) {
        bool ok = true;
        out = detail::ResolveObject(j, ctx, ok);
        return ok;
    }
    static void Write(const Ref<GameObject>& v, nlohmann::json& out) { detail::WritePath(v.Get(), out); }
    static void Copy(const Ref<GameObject>& s, Ref<GameObject>& d, const CopyContext& ctx) {
        d = static_cast<GameObject*>(ctx.Map(s.Get()));
    }
};

template <class T>
    requires(!std::is_same_v<T, GameObject>)
struct FieldTraits<Ref<T>> {
    static constexpr FieldKind kKind = FieldKind::ComponentRef;
    static bool Read(const nlohmann::json& j, Ref<T>& out, const ReadContext& ctx) {
        bool ok = true;
        GameObject* object = detail::ResolveObject(j, ctx, ok);
        out = object ? object->template GetComponent<T>() : nullptr;
        if (object && !out) {
            if constexpr (requires { T::kTypeName; })
                detail::NoteMissingComponent(ctx, *object, T::kTypeName);
            else
                detail::NoteMissingComponent(ctx, *object, "the component");
            return false;
        }
        return ok;
    }
    static void Write(const Ref<T>& v, nlohmann::json& out) {
        detail::WritePath(v ? &v->GetGameObject() : nullptr, out);
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, const CopyContext& ctx) {
        d = dynamic_cast<T*>(ctx.Map(s.Get()));
    }
};

template <class E, class A>
struct FieldTraits<std::vector<E, A>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static bool Read(const nlohmann::json& j, std::vector<E, A>& out, const ReadContext& ctx) {
        std::size_t size = 0;
        if (!detail::ArraySize(j, size)) return false;
        std::vector<E, A> items(size);
        for (std::size_t i = 0; i < size; ++i)
            if (!FieldTraits<E>::Read(detail::ArrayItem(j, i), items[i], ctx)) return false;
        out = std::move(items);
        return true;
    }
    static void Write(const std::vector<E, A>& v, nlohmann::json& out) {
        detail::MakeArray(out);
        for (const E& e : v) FieldTraits<E>::Write(e, detail::AppendItem(out));
    }
    static void Copy(const std::vector<E, A>& s, std::vector<E, A>& d, const CopyContext& ctx) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<E>::Copy(s[i], d[i], ctx);
    }
};

template <detail::ReflectedRecord R>
struct FieldTraits<R> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static bool Read(const nlohmann::json& j, R& out, const ReadContext& ctx) {
        if (!detail::IsObject(j)) return false;
        detail::RecordOf<R>().Read(&out, j, ctx);
        return true;
    }
    static void Write(const R& v, nlohmann::json& out) { detail::RecordOf<R>().Write(&v, out); }
    static void Copy(const R& s, R& d, const CopyContext& ctx) { detail::RecordOf<R>().Copy(&s, &d, ctx); }
};

// ---- builders -------------------------------------------------------------------------------------

template <class R>
class RecordBuilder {
public:
    using Self = R;
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    template <class M, class C>
    RecordBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, R> || std::is_same_v<C, R>);
        using Traits = FieldTraits<M>;
        info_.fields.push_back(FieldInfo{
            std::move(name), Traits::kKind,
            [member](void* owner, const nlohmann::json& j, const ReadContext& ctx) {
                return Traits::Read(j, static_cast<R*>(owner)->*member, ctx);
            },
            [member](const void* owner, nlohmann::json& out) {
                Traits::Write(static_cast<const R*>(owner)->*member, out);
            },
            [member](const void* s, void* d, const CopyContext& ctx) {
                Traits::Copy(static_cast<const R*>(s)->*member, static_cast<R*>(d)->*member, ctx);
            }});
        return *this;
    }

protected:
    RecordInfo& info_;
};

namespace detail {
template <class R>
const RecordInfo& RecordOf() {
    // Type metadata, built once and never changed.
    static const RecordInfo info = [] {
        RecordInfo built;
        RecordBuilder<R> builder(built);
        R::Reflect(builder);
        return built;
    }();
    return info;
}

template <class P>
bool ConvertArgument(const MethodArgument& arg, std::decay_t<P>& out);
void LogBadArgument(std::string_view method);
}  // namespace detail

template <class T>
class TypeBuilder : public RecordBuilder<T> {
public:
    TypeBuilder(TypeInfo& type) : RecordBuilder<T>(type.record), type_(type) {}

    // Takes over the fields and methods of the reflected base class B.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeInfo base;
        TypeBuilder<B> builder(base);
        B::Reflect(builder);
        type_.record.fields.reserve(type_.record.fields.size() + base.record.fields.size());
        for (FieldInfo& f : base.record.fields) {
            auto read = std::move(f.read);
            auto write = std::move(f.write);
            auto copy = std::move(f.copy);
            f.read = [read = std::move(read)](void* o, const nlohmann::json& j, const ReadContext& c) {
                return read(static_cast<B*>(static_cast<T*>(o)), j, c);
            };
            f.write = [write = std::move(write)](const void* o, nlohmann::json& out) {
                write(static_cast<const B*>(static_cast<const T*>(o)), out);
            };
            f.copy = [copy = std::move(copy)](const void* s, void* d, const CopyContext& c) {
                copy(static_cast<const B*>(static_cast<const T*>(s)), static_cast<B*>(static_cast<T*>(d)), c);
            };
            type_.record.fields.push_back(std::move(f));
        }
        for (auto& m : base.methods) type_.methods.push_back(std::move(m));
        return *this;
    }

    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        type_.methods.push_back(MethodInfo{std::move(name), [method](Component& c, const MethodArgument&) {
                                               (static_cast<C&>(c).*method)();
                                           }});
        return *this;
    }
    template <class C, class P>
    TypeBuilder& Method(std::string name, void (C::*method)(P)) {
        type_.methods.push_back(MethodInfo{name, [method, name](Component& c, const MethodArgument& arg) {
                                               std::decay_t<P> value{};
                                               if (!detail::ConvertArgument<P>(arg, value)) {
                                                   detail::LogBadArgument(name);
                                                   return;
                                               }
                                               (static_cast<C&>(c).*method)(value);
                                           }});
        return *this;
    }

private:
    TypeInfo& type_;
};

namespace detail {
template <class P>
bool ConvertArgument(const MethodArgument& arg, std::decay_t<P>& out) {
    using V = std::decay_t<P>;
    if (std::holds_alternative<std::monostate>(arg)) return true;  // the parameter's default
    if (const V* v = std::get_if<V>(&arg)) {
        out = *v;
        return true;
    }
    if constexpr (std::is_arithmetic_v<V>) {
        if (auto* i = std::get_if<int>(&arg)) { out = static_cast<V>(*i); return true; }
        if (auto* f = std::get_if<float>(&arg)) { out = static_cast<V>(*f); return true; }
    }
    return false;
}
}  // namespace detail

// ---- the registry ---------------------------------------------------------------------------------

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers T under T::kTypeName (declared by QV_COMPONENT). Registering again replaces it.
    template <class T>
    const TypeInfo& Register() {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::string(T::kTypeName);
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info->self = [](Component& c) -> void* { return static_cast<T*>(&c); };
        TypeBuilder<T> builder(*info);
        T::Reflect(builder);
        return Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Find(const Component& component) const;

    std::unique_ptr<Component> Create(std::string_view name) const;
    // The transform an object of `kind` is made with: the engine's types register the interface's
    // rectangle; a kind nobody registered makes a plain Transform.
    template <class T>
    void RegisterTransform(TransformKind kind) {
        static_assert(std::is_base_of_v<Transform, T>);
        transformMakers_[kind] = [] { return std::unique_ptr<Transform>(std::make_unique<T>()); };
    }
    std::unique_ptr<Transform> MakeTransform(TransformKind kind) const;
    // Calls the bound method `method` of `component`; false (and a warning) when there is none.
    bool Invoke(Component& component, std::string_view method, const MethodArgument& argument = {}) const;

private:
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::map<TransformKind, std::function<std::unique_ptr<Transform>()>> transformMakers_;
};

}  // namespace engine
