#pragma once
// The root of every view: a component of a scene object with lazy access to the three process-wide
// services and the disposables it owns.
//
// - UserService is asked of the service container while none is cached, then kept.
// - ViewManager and SoundManager are scene components: they are asked for again whenever none is
//   cached or the cached one has been destroyed (they are held through weak handles).
// - The disposables (as a rule the handles of property subscriptions) are released in the order they
//   were added by ClearDisposables / Dispose(true), and when the view's object is destroyed: the
//   destruction hook first stops every task of the view, then disposes. A disposal that throws leaves
//   the list as it is and reaches the caller.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "framework/SC.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kvx {

class SoundManager;
class UserService;
class ViewManager;

class BaseView : public engine::Behaviour, public engine::Disposable {
    QV_COMPONENT(BaseView)

public:
    // The rules service, or null while none is registered.
    std::shared_ptr<::kvx::UserService> UserService();
    // The view manager and the sound manager, or null while none lives.
    ::kvx::ViewManager* ViewManager();
    ::kvx::SoundManager* SoundManager();

    void AddDisposable(std::shared_ptr<engine::Disposable> disposable);
    // Takes over a disposable value (a subscription, a property handle) and answers its handle.
    template <class D>
        requires std::is_base_of_v<engine::Disposable, D> && (!std::is_reference_v<D>)
    std::shared_ptr<engine::Disposable> AddDisposable(D&& disposable) {
        auto held = std::make_shared<D>(std::move(disposable));
        AddDisposable(held);
        return held;
    }
    // Disposes that handle, then takes it out of the list.
    void RemoveDisposable(const std::shared_ptr<engine::Disposable>& disposable);
    // Disposes every held handle in order, then empties the list.
    virtual void ClearDisposables();
    // Dispose(true).
    void Dispose() override;
    // With `disposing`, ClearDisposables(); otherwise nothing.
    virtual void Dispose(bool disposing);

    std::size_t DisposableCount() const { return _disposables.size(); }

    // Stops every task of the view, then Dispose().
    void OnDestroy() override;

protected:
    BaseView() = default;

private:
    tavro::LazyService<::kvx::UserService> _UserService;
    engine::Ref<::kvx::ViewManager> _ViewManager;
    engine::Ref<::kvx::SoundManager> _SoundManager;
    std::vector<std::shared_ptr<engine::Disposable>> _disposables;
};

}  // namespace kvx
