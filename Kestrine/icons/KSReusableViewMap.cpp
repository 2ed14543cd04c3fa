/*
 * Keeps recycled views in stacks keyed by class: recycleView stores a view, and viewOfClass hands
 * back the latest stored or makes a new one. The weakly held delegate sets each class's limit and
 * names the window for parked views. Once it is gone nothing more is stored, but views already
 * held can still be handed out.
 */
#include "icons/KSReusableViewMap.h"
#include "base/KSWindow.h"

#include "base/KSRecycledViewsContainer.h"
#include "foundation/InternalInconsistencyException.h"
#include "icons/KSReusableView.h"
#include "toolkit/TKView.h"

KSReusableViewMap::KSReusableViewMap(const std::shared_ptr<KSReusableViewMapDelegate>& delegate)
    : _delegate(delegate) {}

KSReusableViewMap::~KSReusableViewMap() { purgeAllViews(); }

std::shared_ptr<TKView> KSReusableViewMap::viewOfClass(const KSViewClass& viewClass) {
    const auto found = _recycledViewsByClass.find(viewClass.type);
    if (found == _recycledViewsByClass.end() || found->second.empty()) return newViewOfClass(viewClass);
    // The view is not detached here, so it may still sit in the recycled views container when the
    // caller gets it.
    auto view = std::move(found->second.back());
    found->second.pop_back();
    return view;
}

std::shared_ptr<TKView> KSReusableViewMap::newViewOfClass(const KSViewClass& viewClass) { return viewClass.make(); }

void KSReusableViewMap::recycleView(const std::shared_ptr<TKView>& view) {
    if (!view) return;
    const auto delegate = _delegate.lock();
    bool recycled = false;
    if (!_invalidated && delegate) {
        // The dynamic type is the key, so viewOfClass finds the view only when asked for that
        // exact class.
        const std::type_index viewClass = typeid(*view);
        auto& views = _recycledViewsByClass[viewClass];
        // With a limit of 2 and 2 views held, a third is only taken off its superview.
        if (views.size() < delegate->viewMapMaxRecycledViewsOfClass(*this, viewClass)) {
            auto* reusable = dynamic_cast<KSReusableView*>(view.get());
            KS_PARAMETER_ASSERT(reusable != nullptr);
            // The delegate is told first, while the view still has the state of its last use.
            delegate->viewMapWillRecycleView(*this, view);
            reusable->prepareForReuse();
            views.push_back(view);
            recycled = true;
        }
    }
    const auto window = recycled ? delegate->windowForRecycledViewsInViewMap(*this) : nullptr;
    // A stored view already in the delegate's window moves to the container there and stays in
    // that window; others are detached, though still kept if stored.
    if (window && view->window() == window) {
        window->recycledViewsContainer()->addSubview(view);
    } else {
        view->removeFromSuperview();
    }
}

void KSReusableViewMap::purgeViewsForClass(std::type_index viewClass) {
    const auto found = _recycledViewsByClass.find(viewClass);
    if (found == _recycledViewsByClass.end()) return;
    for (const auto& view : found->second) view->removeFromSuperview();
    _recycledViewsByClass.erase(found);
}

void KSReusableViewMap::purgeAllViews() {
    for (const auto& [viewClass, views] : _recycledViewsByClass) {
        for (const auto& view : views) view->removeFromSuperview();
    }
    _recycledViewsByClass.clear();
}

void KSReusableViewMap::invalidate() {
    _delegate.reset();
    _invalidated = true;
}

std::size_t KSReusableViewMap::recycledViewCountOfClass(std::type_index viewClass) const {
    const auto found = _recycledViewsByClass.find(viewClass);
    return found == _recycledViewsByClass.end() ? 0 : found->second.size();
}
