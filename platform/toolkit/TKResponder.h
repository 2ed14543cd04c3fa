#pragma once

#include "foundation/Object.h"

#include <memory>
#include <vector>

class TKEvent;
class TKPress;
class TKTouch;
class TKWindow;
struct TKKeyEvent;

// The touches or presses of one event phase, in the order the event lists them.
using TKTouchSet = std::vector<std::shared_ptr<TKTouch>>;
using TKPressSet = std::vector<std::shared_ptr<TKPress>>;

// An object that can take part in event handling: views, windows and view
// controllers. Events a responder does not handle travel up the responder chain
// (nextResponder()); the first responder is tracked by the window it is in.
//
// Main-thread only, like everything that touches views.
class TKResponder : public Object {
public:
    // The responder after this one in the chain, or nullptr at its end.
    virtual std::shared_ptr<TKResponder> nextResponder() const;

    // Whether this responder accepts being made first responder (NO by default).
    virtual bool canBecomeFirstResponder() const;
    // Whether it lets go when another responder asks for first responder (YES by default).
    virtual bool canResignFirstResponder() const;
    // Makes this responder its window's first responder, after the current
    // one resigns. Answers NO when it cannot become first responder, is in no
    // window, or the current first responder refuses to resign.
    virtual bool becomeFirstResponder();
    // Gives up first-responder status; answers NO when canResignFirstResponder
    // refuses. A responder that is not first responder answers YES.
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // Touch and press phases. The defaults pass them to the next responder.
    virtual void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event);
    virtual void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event);
    virtual void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event);
    virtual void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event);
    virtual void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event);
    virtual void pressesChangedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event);
    virtual void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event);
    virtual void pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event);
    // A key of a hardware keyboard, going down or up, as the application
    // hands it to the key window's first responder: answers whether this
    // responder used it. The default passes it to the next responder; at the
    // end of the chain nobody has used it.
    virtual bool handleKeyEvent(const TKKeyEvent& event);

    // The window whose first responder this responder would be: a view's
    // window, a window itself, a view controller's view's window. nullptr
    // (the default) for a responder in no window.
    virtual std::shared_ptr<TKWindow> _responderWindow() const;
};
