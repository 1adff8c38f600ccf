#pragma once
// What the header of a content-named type needs: QV_COMPONENT and QV_RECORD declare the reflection hook
// in the class body, QV_DEFINE_COMPONENT and QV_DEFINE_RECORD open its definition. The hook's body
// (QV_BASE, QV_FIELD, QV_METHOD) uses the builders of TypeRegistry.h, which the file that defines it
// includes; see there for the whole pattern.

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

template <class R> class RecordBuilder;
template <class T> class TypeBuilder;
class TypeRegistry;

// An argument handed to a bound method (a button passes none, an input field its text).
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;

}  // namespace engine

// In the class body of a component: its content name and its reflection hook.
#define QV_COMPONENT(Type)                                       \
public:                                                          \
    static constexpr std::string_view kTypeName = #Type;         \
    static void Reflect(::engine::TypeBuilder<Type>& qvBuilder); \
                                                                 \
private:

// In the body of a plain record used as a field.
#define QV_RECORD(Type) \
    static void Reflect(::engine::RecordBuilder<Type>& qvBuilder);

#define QV_DEFINE_COMPONENT(Type) void Type::Reflect([[maybe_unused]] ::engine::TypeBuilder<Type>& qvBuilder)
#define QV_DEFINE_RECORD(Type) void Type::Reflect([[maybe_unused]] ::engine::RecordBuilder<Type>& qvBuilder)
#define QV_BASE(BaseType) qvBuilder.template Base<BaseType>()
#define QV_FIELD(member) \
    qvBuilder.Field(#member, &std::remove_reference_t<decltype(qvBuilder)>::Self::member)
#define QV_METHOD(method) \
    qvBuilder.Method(#method, &std::remove_reference_t<decltype(qvBuilder)>::Self::method)
