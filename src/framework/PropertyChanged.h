#pragma once
// Change notices of player entities. An entity derives from NotifyPropertyChanged and declares one
// typed PropertyId per notifying property; a setter stores the value and raises the notice by the
// property's name. Views listen to one property of one entity through PropertyWeakSubscription.

#include "engine/core/Event.h"

#include <memory>
#include <string_view>

namespace tavro {

class NotifyPropertyChanged;

// The argument of a notice: the name of the changed property.
struct PropertyChangedEventArgs {
    std::string_view PropertyName;
};

using PropertyChangedEvent = engine::Event<const NotifyPropertyChanged&, const PropertyChangedEventArgs&>;

// Names one property of entity class `Owner`. Declared by the entity class itself, so a subscription
// can only name a property that class declares.
template <class Owner>
struct PropertyId {
    std::string_view Name;
    constexpr bool operator==(const PropertyId&) const = default;
};

class NotifyPropertyChanged {
public:
    virtual ~NotifyPropertyChanged() = default;

    PropertyChangedEvent PropertyChanged;
};

namespace PropertyChangedExtensions {

// Raises the notice for `propertyName` on every handler of `handlers`, in the order they were added.
inline void RaisePropertyChanged(const NotifyPropertyChanged& obj, std::string_view propertyName,
                                 const PropertyChangedEvent& handlers) {
    if (handlers.Empty()) return;
    PropertyChangedEventArgs args{propertyName};
    handlers.Invoke(obj, args);
}

}  // namespace PropertyChangedExtensions

}  // namespace tavro
