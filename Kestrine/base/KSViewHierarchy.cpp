/*
 * Searches view and view-controller trees, strips subviews and animations, logs layer trees, and
 * guards appearance transitions by the controller's current state. The public searches all end in
 * one template that is told how to list a node's children, and those that start from a single node
 * wrap it in a one-element level first. The appearance functions read the state before acting and
 * return whether they acted, so a caller can pair a begin with its end.
 */
#include "base/KSViewHierarchy.h"

#include "base/KSLog.h"

#include "toolkit/TKAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKSoftwareKeyboard.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"

#include <string>

namespace {

// Holds one whole level at a time, so a shallow match wins over a deeper one that sits earlier in
// the tree. With A holding B and C, and B holding D, the test sees A, B, C, then D. Null nodes are
// skipped without being tested, and a node's children are asked for only after the node itself has
// failed.
template <typename Node, typename Children>
std::shared_ptr<Node> firstDescendant(std::vector<std::shared_ptr<Node>> level,
                                      const std::function<bool(const std::shared_ptr<Node>&)>& test,
                                      const Children& children) {
    while (!level.empty()) {
        std::vector<std::shared_ptr<Node>> next;
        for (const auto& node : level) {
            if (!node) {
                continue;
            }
            if (test(node)) {
                return node;
            }
            // Kept in a local because `children` returns a new container at each call, and both
            // iterators must come from the same one.
            const auto below = children(node);
            next.insert(next.end(), below.begin(), below.end());
        }
        level = std::move(next);
    }
    return nullptr;
}

// Each level of depth adds five dashes, so a layer two levels below the start is printed behind
// ten. A layer's line comes before those of its sublayers.
void printLayer(const std::shared_ptr<TKLayer>& layer, int depth) {
    std::string indent;
    for (int i = 0; i < depth; ++i) {
        indent += "-----";
    }
    KSLogCommon().log("%{public}@ layer: %{public}@, clipsToBounds: %d, bounds: %{public}@", indent,
                      layer->description(), layer->masksToBounds() ? 1 : 0, layer->bounds().description());
    for (const auto& sublayer : layer->sublayers()) {
        printLayer(sublayer, depth + 1);
    }
}

} // namespace

std::shared_ptr<TKView> ks_firstDescendantOfViewsPassingTest(
    const std::vector<std::shared_ptr<TKView>>& level, const std::function<bool(const std::shared_ptr<TKView>&)>& test) {
    return firstDescendant<TKView>(level, test, [](const std::shared_ptr<TKView>& view) { return view->subviews(); });
}

std::shared_ptr<TKView> ks_firstDescendantPassingTest(const std::shared_ptr<TKView>& view,
                                                      const std::function<bool(const std::shared_ptr<TKView>&)>& test) {
    // A null view makes a level holding only null, which the search skips, so the answer is
    // nullptr.
    return ks_firstDescendantOfViewsPassingTest({view}, test);
}

std::shared_ptr<TKViewController> ks_firstDescendantOfViewControllersPassingTest(
    const std::vector<std::shared_ptr<TKViewController>>& level,
    const std::function<bool(const std::shared_ptr<TKViewController>&)>& test) {
    return firstDescendant<TKViewController>(level, test, [](const std::shared_ptr<TKViewController>& controller) {
        return controller->childViewControllers();
    });
}

std::shared_ptr<TKViewController>
ks_firstDescendantPassingTest(const std::shared_ptr<TKViewController>& controller,
                              const std::function<bool(const std::shared_ptr<TKViewController>&)>& test) {
    return ks_firstDescendantOfViewControllersPassingTest({controller}, test);
}

bool ks_beginAppearanceTransitionIfNecessaryAnimated(const std::shared_ptr<TKViewController>& controller,
                                                     bool appearing, bool animated) {
    if (!controller || !controller->isViewLoaded()) {
        return false;
    }
    const TKViewControllerAppearState state = controller->appearState();
    // A transition can be turned round midway: appearing is accepted while Disappearing, and
    // disappearing while Appearing. A request in the direction already taken or finished, such as
    // appearing while Appeared, is refused and returns false.
    const bool acts = appearing ? state == TKViewControllerAppearState::Disappeared ||
                                      state == TKViewControllerAppearState::Disappearing
                                : state == TKViewControllerAppearState::Appearing ||
                                      state == TKViewControllerAppearState::Appeared;
    if (acts) {
        controller->beginAppearanceTransitionAnimated(appearing, animated);
    }
    return acts;
}

bool ks_endAppearanceTransitionIfNecessary(const std::shared_ptr<TKViewController>& controller) {
    if (!controller || !controller->isViewLoaded()) {
        return false;
    }
    const TKViewControllerAppearState state = controller->appearState();
    // A controller that has settled as Appeared or Disappeared has no transition to close, so
    // endAppearanceTransition is not called on it.
    if (state != TKViewControllerAppearState::Appearing && state != TKViewControllerAppearState::Disappearing) {
        return false;
    }
    controller->endAppearanceTransition();
    return true;
}

bool ks_hasActiveKeyboardOnScreen(const std::shared_ptr<TKView>& view) {
    // The cast gives null for a null view as well as for one that is not a window. A null view
    // therefore ends with no window, no responder and the answer false.
    std::shared_ptr<TKWindow> window = std::dynamic_pointer_cast<TKWindow>(view);
    if (!window && view && view->superview()) {
        window = view->window();
    }
    const auto responder = window ? window->firstResponder() : nullptr;
    return responder && TKSoftwareKeyboard::sharedInstance()->isAutomaticKeyboardOnScreenForResponder(*responder) &&
           std::dynamic_pointer_cast<TKTextField>(responder) != nullptr;
}

void ks_removeAllSubviews(const std::shared_ptr<TKView>& view) {
    for (const auto& subview : view->subviews()) {
        subview->removeFromSuperview();
    }
}

// Goes from view to view, so a sublayer that is not the layer of one of the subviews is not
// visited.
void ks_removeAnimationsIncludingSubviewsPredicate(const std::shared_ptr<TKView>& view, bool includingSubviews,
                                                   const std::function<bool(const TKAnimation&)>& predicate) {
    const auto& layer = view->layer();
    for (const auto& key : layer->animationKeys()) {
        const auto animation = layer->animationForKey(key);
        // The predicate takes a reference, so a key that yields no animation is passed over before
        // the dereference.
        if (animation && predicate(*animation)) {
            layer->removeAnimationForKey(key);
        }
    }
    if (includingSubviews) {
        for (const auto& subview : view->subviews()) {
            // Passes true on so that the whole tree is covered: with A holding B and B holding C,
            // a call on A reaches C.
            ks_removeAnimationsIncludingSubviewsPredicate(subview, true, predicate);
        }
    }
}

void ks_printLayerHierarchy(const std::shared_ptr<TKView>& view) { printLayer(view->layer(), 0); }

std::shared_ptr<TKWindow> KSTransitionContainerWindow(const TKViewControllerContextTransitioning& context) {
    const auto container = context.containerView();
    if (!container) {
        return nullptr;
    }
    // A container that is itself a window is the answer. Otherwise the result of `window()` is
    // handed on as it is, null included.
    if (auto window = std::dynamic_pointer_cast<TKWindow>(container)) {
        return window;
    }
    return container->window();
}
