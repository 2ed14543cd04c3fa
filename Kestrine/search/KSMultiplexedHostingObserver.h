#pragma once

#include <memory>

class TKViewController;

// What a host of isolated content hears from the isolation tank; every
// operation is optional.
class KSMultiplexedHostingObserver {
public:
    virtual ~KSMultiplexedHostingObserver() = default;

    // Whether touches on the host also reach the isolated content (YES by default).
    virtual bool wantsToShareTouches() const { return true; }

    // A view controller is presented or dismissed the toolkit's way inside the isolated content.
    virtual void presentationControllerWillBeginPresenting(const std::shared_ptr<TKViewController>&) {}
    virtual void presentationControllerDidEndPresenting(const std::shared_ptr<TKViewController>&) {}
    virtual void presentationControllerWillBeginDismissing(const std::shared_ptr<TKViewController>&) {}
    virtual void presentationControllerDidEndDismissing(const std::shared_ptr<TKViewController>&) {}
};
