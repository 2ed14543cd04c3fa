#pragma once

#include <functional>
#include <memory>
#include <vector>

class TKAnimation;
class TKView;
class TKViewController;
class TKViewControllerContextTransitioning;
class TKWindow;

// Breadth-first searches of view and view-controller trees: the first of
// `level` that passes `test`, else the first of the next level down (every
// element's subviews, or child view controllers, in order), and so on;
// nullptr when a level is empty. The searches from one view or controller
// start from a level holding just it, so it may be its own answer.
std::shared_ptr<TKView> ks_firstDescendantOfViewsPassingTest(
    const std::vector<std::shared_ptr<TKView>>& level, const std::function<bool(const std::shared_ptr<TKView>&)>& test);
std::shared_ptr<TKView> ks_firstDescendantPassingTest(const std::shared_ptr<TKView>& view,
                                                      const std::function<bool(const std::shared_ptr<TKView>&)>& test);
std::shared_ptr<TKViewController> ks_firstDescendantOfViewControllersPassingTest(
    const std::vector<std::shared_ptr<TKViewController>>& level,
    const std::function<bool(const std::shared_ptr<TKViewController>&)>& test);
std::shared_ptr<TKViewController>
ks_firstDescendantPassingTest(const std::shared_ptr<TKViewController>& controller,
                              const std::function<bool(const std::shared_ptr<TKViewController>&)>& test);

// The first descendant that is a `T` (or derives from it).
template <typename T, typename Node> std::shared_ptr<T> ks_firstDescendantOfClass(const std::shared_ptr<Node>& node) {
    return std::dynamic_pointer_cast<T>(
        ks_firstDescendantPassingTest(node, [](const std::shared_ptr<Node>& candidate) {
            return std::dynamic_pointer_cast<T>(candidate) != nullptr;
        }));
}

// Begins the appearance transition only when it changes something: the view
// is loaded, and it is appearing from disappeared or disappearing, or
// disappearing from appearing or appeared. Whether it began one.
bool ks_beginAppearanceTransitionIfNecessaryAnimated(const std::shared_ptr<TKViewController>& controller,
                                                     bool appearing, bool animated);
// Ends an appearance transition in progress (the view loaded, appearing or
// disappearing). Whether it ended one.
bool ks_endAppearanceTransitionIfNecessary(const std::shared_ptr<TKViewController>& controller);

void ks_removeAllSubviews(const std::shared_ptr<TKView>& view);
// Whether the software keyboard is up for the first responder of the view's
// window (the view itself when it is one; a view that is not a window counts
// only while it has a superview), and that responder is a text field.
bool ks_hasActiveKeyboardOnScreen(const std::shared_ptr<TKView>& view);
// Removes every animation of the view's layer that `predicate` picks, and
// with `includingSubviews` those of every view below it.
void ks_removeAnimationsIncludingSubviewsPredicate(const std::shared_ptr<TKView>& view, bool includingSubviews,
                                                   const std::function<bool(const TKAnimation&)>& predicate);
// Logs the view's layer tree, depth first, one line per layer.
void ks_printLayerHierarchy(const std::shared_ptr<TKView>& view);

// The window a transition happens in: its container view when that is a
// window, else the container view's window.
std::shared_ptr<TKWindow> KSTransitionContainerWindow(const TKViewControllerContextTransitioning& context);
