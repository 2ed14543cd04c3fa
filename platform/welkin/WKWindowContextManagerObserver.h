#pragma once

#include <memory>

class WKWindowContextManager;

// Hears, on the main thread, when a scene's client orders its first window
// context in: the manager has no contexts at this call and has them right
// after it. It comes while the client draws the frame that brings the
// context, before the scene manager's did-commit of that frame. Held weakly;
// every operation is optional.
class WKWindowContextManagerObserver {
public:
    virtual ~WKWindowContextManagerObserver() = default;

    virtual void windowContextManagerWillStartTrackingContexts(
        const std::shared_ptr<WKWindowContextManager>& /*manager*/) {}
};
