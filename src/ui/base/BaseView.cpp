/*
 * Gives views their services and releases what they own. Every release path ends in
 * ClearDisposables: OnDestroy calls Dispose(), which calls the virtual Dispose(true), so overrides
 * in subclasses take part.
 */
#include "ui/base/BaseView.h"

#include "engine/core/TypeRegistry.h"
#include "rules/UserService.h"
#include "ui/base/ResolveComponent.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>

namespace kvx {

QV_DEFINE_COMPONENT(BaseView) {}

std::shared_ptr<::kvx::UserService> BaseView::UserService() { return _UserService.Get(); }
::kvx::ViewManager* BaseView::ViewManager() { return ResolveComponent(_ViewManager); }
::kvx::SoundManager* BaseView::SoundManager() { return ResolveComponent(_SoundManager); }

void BaseView::AddDisposable(std::shared_ptr<engine::Disposable> disposable) {
    _disposables.push_back(std::move(disposable));
}

void BaseView::RemoveDisposable(const std::shared_ptr<engine::Disposable>& disposable) {
    if (!disposable) return;
    disposable->Dispose();
    // The search comes after the disposal because a disposal may change the list, which would
    // invalidate an iterator found earlier.
    auto it = std::find(_disposables.begin(), _disposables.end(), disposable);
    if (it != _disposables.end()) _disposables.erase(it);
}

void BaseView::ClearDisposables() {
    // By index: a disposal may add handles, which are disposed in turn.
    for (std::size_t i = 0; i < _disposables.size(); ++i) {
        // A copy, not a reference: the list may reallocate if the disposal adds a handle, and the
        // copy keeps this one alive meanwhile.
        auto held = _disposables[i];
        if (held) held->Dispose();
    }
    _disposables.clear();
}

void BaseView::Dispose() { Dispose(true); }

void BaseView::Dispose(bool disposing) {
    if (disposing) ClearDisposables();
}

void BaseView::OnDestroy() {
    // Tasks stop first so that none resumes with its subscriptions already released.
    StopAllTasks();
    Dispose();
}

}  // namespace kvx
