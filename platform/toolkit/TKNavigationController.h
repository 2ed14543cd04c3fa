#pragma once

#include "toolkit/TKRectEdge.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKGestureRecognizer;
class TKNavigationController;
class TKView;

class TKNavigationControllerDelegate {
public:
    virtual ~TKNavigationControllerDelegate() = default;
    // `viewController` is about to become the top of the stack.
    virtual void navigationControllerWillShowViewControllerAnimated(TKNavigationController& navigationController,
                                                                    const std::shared_ptr<TKViewController>& viewController,
                                                                    bool animated) {
        (void)navigationController;
        (void)viewController;
        (void)animated;
    }
};

// A stack of view controllers under a navigation bar. The top one's view fills
// the controller's view, under the bar when its extended-layout edges hold the
// top edge, else below it. The stack keeps each view controller's edges (all
// four until set). Pushing and popping change the stack at once; `animated`
// is passed to the delegate. Main thread.
class TKNavigationController : public TKViewController {
public:
    enum class Operation { None, Push, Pop };

    using NavigationBarFactory = std::function<std::shared_ptr<TKView>()>;
    static constexpr double kDefaultNavigationBarHeight = 44.0;

    // The bar is made by `makeNavigationBar`, a plain view without one.
    explicit TKNavigationController(const NavigationBarFactory& makeNavigationBar = {});

    const std::shared_ptr<TKView>& navigationBar() const { return _navigationBar; }

    std::vector<std::shared_ptr<TKViewController>> viewControllers() const;
    std::shared_ptr<TKViewController> topViewController() const;
    // Pushing a view controller already in the stack is a programming error.
    void pushViewControllerAnimated(const std::shared_ptr<TKViewController>& viewController, bool animated);
    // The root is never popped: answers nullptr then.
    std::shared_ptr<TKViewController> popViewControllerAnimated(bool animated);
    // The push or pop under way (the view controllers' appearance calls come
    // inside it); None outside them.
    Operation lastOperation() const { return _lastOperation; }
    // The back gesture (TKInteractivePopGestureRecognizer), made with the
    // view; nullptr before. While it drives a pop, from its start to its
    // completion or cancellation, the transition is interactive and the
    // operation is Pop.
    const std::shared_ptr<TKGestureRecognizer>& interactivePopGestureRecognizer() const;
    bool isInteractiveTransition() const { return _interactivePop.has_value(); }
    void _beginInteractivePop();
    // How far the top has gone, 0 to 1 of the width.
    void _updateInteractivePop(double fraction);
    void _endInteractivePop(bool complete);

    // Edges of a view controller of the stack (TKRectEdgeNone for one not in it).
    unsigned edgesForExtendedLayoutOfViewController(const std::shared_ptr<TKViewController>& viewController) const;
    void setEdgesForExtendedLayoutOfViewController(const std::shared_ptr<TKViewController>& viewController,
                                                   unsigned edges);

    // The built-in style of push and pop transitions (0 the default slide).
    int builtinTransitionStyle() const { return _builtinTransitionStyle; }
    void setBuiltinTransitionStyle(int style) { _builtinTransitionStyle = style; }

    // Held weakly.
    std::shared_ptr<TKNavigationControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<TKNavigationControllerDelegate>& delegate) { _delegate = delegate; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    struct Entry {
        std::shared_ptr<TKViewController> viewController;
        unsigned edges = TKRectEdgeAll;
    };
    void _layoutTopViewController();
    void _installInteractivePopGestureRecognizer();
    double _navigationBarHeight() const;
    // Where a view controller of the stack shows: the bounds, below the bar
    // unless its extended-layout edges hold the top edge.
    Rect _frameForViewController(const std::shared_ptr<TKViewController>& viewController);

    struct InteractivePop {
        std::shared_ptr<TKViewController> popped;
        std::shared_ptr<TKViewController> shown;
        Operation operationBefore = Operation::None;
    };
    std::shared_ptr<TKGestureRecognizer> _interactivePopGestureRecognizer;
    std::optional<InteractivePop> _interactivePop;
    std::shared_ptr<TKView> _navigationBar;
    std::vector<Entry> _stack;
    std::weak_ptr<TKNavigationControllerDelegate> _delegate;
    int _builtinTransitionStyle = 0;
    Operation _lastOperation = Operation::None;
};
