#pragma once

#include <memory>

class TKView;
class TKWindow;

// What views and windows ask of the view controller that manages a view.
// TKViewController implements it (it is also a TKResponder); a view holds its
// controller weakly (TKView::_setViewDelegate) and a window holds its root
// view controller through it.
class TKViewDelegate {
public:
    virtual ~TKViewDelegate() = default;

    // The controller's view, made on first use.
    virtual std::shared_ptr<TKView> view() = 0;

    // Around the managed view's layoutSubviews, in every layout pass.
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    // The managed view is about to enter or leave a window (`newWindow` is
    // nullptr when it leaves), and has done so; where appearance forwarding
    // starts and ends.
    virtual void _viewWillMoveToWindow(const std::shared_ptr<TKWindow>& /*newWindow*/) {}
    virtual void _viewDidMoveToWindow() {}

    // The window holding this controller as its root view controller is about
    // to show (`visible` true) or hide, and has done so.
    virtual void _windowWillChangeVisibility(bool /*visible*/) {}
    virtual void _windowDidChangeVisibility() {}
};
