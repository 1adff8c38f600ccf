#pragma once
// The base of every player entity and run-time record: the PropertyChanged event of its change notices and
// the three kinds of setter. Entities are shared objects with an identity (held by std::shared_ptr, never
// copied), because views subscribe to them and data access objects map each one into one row object.
//
// Properties are declared with the macros below, by the generated entity columns (data/entities/
// PlayerColumns.h) and by the hand-written runtime members alike. A class that uses them declares
// `using Self = <its final class>;` first; the macros give, for a property P of type T:
//   T P() const;                  (text, date-times and links by const reference)
//   void SetP(T value);
//   static constexpr tavro::PropertyId<Self> PProperty{"P"};   (notifying properties only)
// KVX_PROPERTY: the setter only stores. KVX_NOTIFY_PROPERTY: stores and raises "P" when the value differs
// (== on the value: numbers, bools, texts, and pointer identity for links). KVX_NOTIFY_ALWAYS_PROPERTY:
// stores and raises "P" on every set. Views subscribe through tavro::PropertyWeakSubscription::Subscribe
// with the typed id, e.g. Subscribe(userNode, UserNode::LevelProperty, onChanged).

#include "data/orm/ColumnCodec.h"
#include "framework/PropertyChanged.h"

#include <string_view>
#include <utility>

namespace kvx {

class Entity : public tavro::NotifyPropertyChanged {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

protected:
    template <class T>
    void SetAndNotify(T& field, T value, std::string_view propertyName) {
        if (field == value) return;
        field = std::move(value);
        RaisePropertyChanged(propertyName);
    }
    template <class T>
    void SetAndNotifyAlways(T& field, T value, std::string_view propertyName) {
        field = std::move(value);
        RaisePropertyChanged(propertyName);
    }
    void RaisePropertyChanged(std::string_view propertyName) const {
        tavro::PropertyChangedExtensions::RaisePropertyChanged(*this, propertyName, PropertyChanged);
    }
};

}  // namespace kvx

#define KVX_PROPERTY_FIELD_(Type, Prop)                      \
public:                                                      \
    ::tavro::col::Get<Type> Prop() const { return Prop##_; } \
                                                             \
private:                                                     \
    Type Prop##_{};                                          \
                                                             \
public:

#define KVX_PROPERTY(Type, Prop)    \
    KVX_PROPERTY_FIELD_(Type, Prop) \
    void Set##Prop(Type value) { Prop##_ = std::move(value); }

#define KVX_NOTIFY_PROPERTY(Type, Prop)                               \
    KVX_PROPERTY_FIELD_(Type, Prop)                                   \
    static constexpr ::tavro::PropertyId<Self> Prop##Property{#Prop}; \
    void Set##Prop(Type value) { SetAndNotify(Prop##_, std::move(value), #Prop); }

#define KVX_NOTIFY_ALWAYS_PROPERTY(Type, Prop)                        \
    KVX_PROPERTY_FIELD_(Type, Prop)                                   \
    static constexpr ::tavro::PropertyId<Self> Prop##Property{#Prop}; \
    void Set##Prop(Type value) { SetAndNotifyAlways(Prop##_, std::move(value), #Prop); }
