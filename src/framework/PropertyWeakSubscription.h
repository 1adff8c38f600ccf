#pragma once
// Subscribes a callback to one property of one entity. The result is a disposable that detaches the
// handler; it holds the entity weakly, so disposing after the entity is gone does nothing, and it
// disposes itself when destroyed.

#include "framework/Exceptions.h"
#include "framework/PropertyChanged.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tavro {

class DisposeAction final : public engine::Disposable {
public:
    DisposeAction() = default;
    DisposeAction(std::weak_ptr<NotifyPropertyChanged> source, PropertyChangedEvent::HandlerId id)
        : source_(std::move(source)), id_(id) {}
    DisposeAction(DisposeAction&& other) noexcept
        : source_(std::move(other.source_)), id_(std::exchange(other.id_, 0)) {}
    DisposeAction& operator=(DisposeAction&& other) noexcept {
        if (this != &other) {
            Dispose();
            source_ = std::move(other.source_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    DisposeAction(const DisposeAction&) = delete;
    DisposeAction& operator=(const DisposeAction&) = delete;
    ~DisposeAction() override { Dispose(); }

    void Dispose() override {
        if (id_ == 0) return;
        if (auto source = source_.lock()) source->PropertyChanged.Remove(id_);
        id_ = 0;
        source_.reset();
    }

private:
    std::weak_ptr<NotifyPropertyChanged> source_;
    PropertyChangedEvent::HandlerId id_ = 0;
};

namespace PropertyWeakSubscription {

namespace detail {
inline DisposeAction Attach(const std::shared_ptr<NotifyPropertyChanged>& source, std::string_view propertyName,
                            std::function<void()> onChanged) {
    std::string name(propertyName);
    auto id = source->PropertyChanged.Add(
        [name = std::move(name), onChanged = std::move(onChanged)](const NotifyPropertyChanged&,
                                                                   const PropertyChangedEventArgs& e) {
            if (e.PropertyName == name) onChanged();
        });
    return DisposeAction(source, id);
}
}  // namespace detail

// Calls `onChanged` on every notice of `property` from `source`; other properties are ignored.
template <class T>
[[nodiscard]] DisposeAction Subscribe(const std::shared_ptr<T>& source, PropertyId<T> property,
                                      std::function<void()> onChanged) {
    if (!source) throw ArgumentNullException("source");
    if (property.Name.empty()) throw ArgumentNullException("propertySelector");
    if (!onChanged) throw ArgumentNullException("onChanged");
    return detail::Attach(source, property.Name, std::move(onChanged));
}

// The same, passing `param` to the callback. The callback may be any callable taking the parameter
// (a lambda, a function pointer, a std::function); a null pointer or an empty function is refused.
template <class T, class F, class P>
[[nodiscard]] DisposeAction Subscribe(const std::shared_ptr<T>& source, PropertyId<T> property, F onChanged,
                                      P param) {
    std::function<void(const P&)> callback(std::move(onChanged));
    if (!source) throw ArgumentNullException("source");
    if (property.Name.empty()) throw ArgumentNullException("propertySelector");
    if (!callback) throw ArgumentNullException("onChanged");
    return detail::Attach(source, property.Name,
                          [callback = std::move(callback), param = std::move(param)] { callback(param); });
}

}  // namespace PropertyWeakSubscription

}  // namespace tavro
