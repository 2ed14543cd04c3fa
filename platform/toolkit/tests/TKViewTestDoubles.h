/*
 * Turns hook calls on views, windows and a view controller into lines of text, so a test can
 * compare a whole sequence of calls with one expected vector. Doubles that are handed the same log
 * write into it in call order, which shows how the calls to different objects interleave. The log
 * pointer is used without a check, so it must not be null.
 */
#pragma once

#include "toolkit/TKView.h"
#include "toolkit/TKViewDelegate.h"
#include "toolkit/TKWindow.h"

#include <memory>
#include <string>
#include <vector>

// What the test doubles below saw, in order, as "name: event" lines.
using TKEventLog = std::vector<std::string>;

// Declared ahead because the inline hooks of TKRecordingView call it, while its body needs both
// recording classes to be complete for its casts.
inline std::string TKNameOf(const std::shared_ptr<TKView>& view);

// A view that writes every hook it gets to a shared log.
class TKRecordingView : public TKView {
public:
    // The hooks below replace those of TKView without calling them, so a subclass that wants the
    // log line must call this class's version itself.
    TKRecordingView(std::string name, std::shared_ptr<TKEventLog> log, const Rect& frame = {})
        : TKView(frame), name(std::move(name)), log(std::move(log)) {}

    void willMoveToSuperview(const std::shared_ptr<TKView>& newSuperview) override {
        record("willMoveToSuperview " + TKNameOf(newSuperview));
    }
    void didMoveToSuperview() override { record("didMoveToSuperview"); }
    void willMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) override {
        record("willMoveToWindow " + TKNameOf(newWindow));
    }
    void didMoveToWindow() override { record("didMoveToWindow"); }
    void didAddSubview(const std::shared_ptr<TKView>& subview) override {
        record("didAddSubview " + TKNameOf(subview));
    }
    void willRemoveSubview(const std::shared_ptr<TKView>& subview) override {
        record("willRemoveSubview " + TKNameOf(subview));
    }
    void layoutSubviews() override { record("layoutSubviews"); }

    void record(const std::string& event) const { log->push_back(name + ": " + event); }

    std::string name;
    std::shared_ptr<TKEventLog> log;
};

// A window that records the key-window hooks.
class TKRecordingWindow : public TKWindow {
public:
    TKRecordingWindow(std::string name, std::shared_ptr<TKEventLog> log)
        : name(std::move(name)), log(std::move(log)) {}

    void becomeKeyWindow() override { log->push_back(name + ": becomeKeyWindow"); }
    void resignKeyWindow() override { log->push_back(name + ": resignKeyWindow"); }
    bool canBecomeKeyWindow() const override { return canBecomeKey; }

    std::string name;
    std::shared_ptr<TKEventLog> log;
    // Read on each call of canBecomeKeyWindow, so a test can change the answer after the window is
    // built.
    bool canBecomeKey = true;
};

// The side of a view controller that views and windows see.
class TKFakeViewController : public TKResponder, public TKViewDelegate {
public:
    explicit TKFakeViewController(std::shared_ptr<TKEventLog> log = std::make_shared<TKEventLog>())
        : log(std::move(log)) {}

    // Builds the view on first use, not in the constructor, because shared_from_this needs a
    // controller that a shared_ptr already owns.
    std::shared_ptr<TKView> view() override {
        if (!_view) {
            _view = std::make_shared<TKView>();
            _view->_setViewDelegate(std::dynamic_pointer_cast<TKViewDelegate>(shared_from_this()));
        }
        return _view;
    }
    void viewWillLayoutSubviews() override { log->push_back("controller: viewWillLayoutSubviews"); }
    void viewDidLayoutSubviews() override { log->push_back("controller: viewDidLayoutSubviews"); }
    // Logs only whether there is a window, so a plain TKWindow without a name will do.
    void _viewWillMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) override {
        log->push_back(std::string("controller: _viewWillMoveToWindow ") + (newWindow ? "window" : "none"));
    }
    void _viewDidMoveToWindow() override { log->push_back("controller: _viewDidMoveToWindow"); }

    std::shared_ptr<TKEventLog> log;

private:
    std::shared_ptr<TKView> _view;
};

// Gives "none" for null, the test's own name for a recording double, and the class name for other
// views.
inline std::string TKNameOf(const std::shared_ptr<TKView>& view) {
    if (!view) {
        return "none";
    }
    if (auto recording = std::dynamic_pointer_cast<TKRecordingView>(view)) {
        return recording->name;
    }
    if (auto window = std::dynamic_pointer_cast<TKRecordingWindow>(view)) {
        return window->name;
    }
    return view->className();
}
