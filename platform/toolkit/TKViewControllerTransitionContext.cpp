/*
 * Keeps the record of one view controller transition and ends it exactly once. Whoever starts the
 * transition fills in controllers, views and frames by key, and the animation controller reads
 * them back through lookups that tolerate absent entries. The interactive calls only change flags
 * and the recorded fraction; none of them ends the transition. That takes completeTransition,
 * which also shuts out later interactive calls.
 */
#include "toolkit/TKViewControllerTransitionContext.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "toolkit/TKViewController.h"

#include <algorithm>
#include <utility>

namespace {

Logger& transitionLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "ViewControllerTransition");
    return logger;
}

// Returns a copy, or a value-initialized result when the key is absent: an empty pointer or a
// default Rect. The string maps compare with std::less<>, so a string_view is looked up without
// building a std::string.
template <class Map, class Key> typename Map::mapped_type valueForKey(const Map& map, const Key& key) {
    auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

} // namespace

TKViewControllerTransitionContext::TKViewControllerTransitionContext() = default;

std::shared_ptr<TKViewController>
TKViewControllerTransitionContext::viewControllerForKey(std::string_view key) const {
    // An expired controller and an unknown key both give nullptr here.
    return valueForKey(_viewControllers, key).lock();
}

std::shared_ptr<TKView> TKViewControllerTransitionContext::viewForKey(std::string_view key) const {
    return valueForKey(_views, key);
}

Rect TKViewControllerTransitionContext::initialFrameForViewController(
    const std::shared_ptr<TKViewController>& viewController) const {
    // The raw pointer serves only as an identity: it is never dereferenced and does not keep the
    // controller alive.
    return valueForKey(_initialFrames, viewController.get());
}

Rect TKViewControllerTransitionContext::finalFrameForViewController(
    const std::shared_ptr<TKViewController>& viewController) const {
    return valueForKey(_finalFrames, viewController.get());
}

void TKViewControllerTransitionContext::setViewControllerForKey(
    std::shared_ptr<TKViewController> viewController, std::string_view key) {
    _viewControllers.insert_or_assign(std::string(key), std::move(viewController));
}

void TKViewControllerTransitionContext::setViewForKey(std::shared_ptr<TKView> view, std::string_view key) {
    _views.insert_or_assign(std::string(key), std::move(view));
}

void TKViewControllerTransitionContext::setInitialFrameForViewController(
    const Rect& frame, const std::shared_ptr<TKViewController>& viewController) {
    KS_PARAMETER_ASSERT(viewController != nullptr);
    _initialFrames.insert_or_assign(viewController.get(), frame);
}

void TKViewControllerTransitionContext::setFinalFrameForViewController(
    const Rect& frame, const std::shared_ptr<TKViewController>& viewController) {
    KS_PARAMETER_ASSERT(viewController != nullptr);
    _finalFrames.insert_or_assign(viewController.get(), frame);
}

// Returns true when the caller must stop. After finish or cancel the interactive flag is down, so
// a second finish, or a cancel after a finish, is refused too.
bool TKViewControllerTransitionContext::_refuseUnlessInteractive(std::string_view operation) const {
    if (_interactive && !_completed) {
        return false;
    }
    transitionLog().error("%s: %@ is not an interactive transition in flight", operation, description());
    return true;
}

void TKViewControllerTransitionContext::updateInteractiveTransition(double percentComplete) {
    if (_refuseUnlessInteractive("updateInteractiveTransition")) {
        return;
    }
    // 1.2 is stored as 1.0 and -0.1 as 0.0.
    _percentComplete = std::clamp(percentComplete, 0.0, 1.0);
}

void TKViewControllerTransitionContext::finishInteractiveTransition() {
    if (_refuseUnlessInteractive("finishInteractiveTransition")) {
        return;
    }
    _interactive = false;
}

void TKViewControllerTransitionContext::cancelInteractiveTransition() {
    if (_refuseUnlessInteractive("cancelInteractiveTransition")) {
        return;
    }
    _interactive = false;
    // Completion leaves this flag alone, so animationEnded can still read it.
    _cancelled = true;
}

void TKViewControllerTransitionContext::completeTransition(bool didComplete) {
    KS_ASSERT_MAIN_THREAD();
    if (_completed) {
        transitionLog().error("completeTransition: %@ has already completed", description());
        return;
    }
    // Set before any callback runs, so a handler that calls completeTransition again is refused
    // instead of recursing.
    _completed = true;
    _interactive = false;
    // Both may let go of this context (and of what holds it); keep it for the calls.
    const std::shared_ptr<Object> keepAlive = weak_from_this().lock();
    // The member is emptied before the call, so whatever the handler captured is released when
    // this block ends.
    if (std::function<void(bool)> handler = std::exchange(_completionHandler, nullptr)) {
        handler(didComplete);
    }
    // An animation controller often keeps its context: let go of it, and so of the cycle.
    if (std::shared_ptr<TKViewControllerAnimatedTransitioning> animator = std::exchange(_animator, nullptr)) {
        animator->animationEnded(didComplete);
    }
}
