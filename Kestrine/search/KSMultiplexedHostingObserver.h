#pragma once

#include <memory>

class TKView;
class TKViewController;

// What a host of isolated content (a requester) hears from the identifier's
// isolation tank, and what the tank asks it; every operation is optional.
class KSMultiplexedHostingObserver {
public:
    virtual ~KSMultiplexedHostingObserver() = default;

    // The tank's scene is about to show live in this requester's host view, or to stop.
    virtual void willActivateHosting() {}
    virtual void willDeactivateHosting() {}

    // Whether touches on the host also reach the isolated content.
    virtual bool wantsToShareTouches() const { return true; }
    // Whether sharing waits until the isolated content has appeared, rather than begun to.
    virtual bool delaysSharingTouchesUntilAppeared() const { return true; }
    // The view whose touches are shared or cancelled; none: the requester cannot manage touch delivery.
    virtual std::shared_ptr<TKView> mainViewForTouchDelivery() const { return nullptr; }
    // Shown while another requester hosts the content; none: the host manager's snapshot.
    virtual std::shared_ptr<TKView> customSnapshotView() const { return nullptr; }

    // A view controller presented from inside the isolated content is being
    // presented or dismissed.
    virtual void presentationControllerWillBeginPresenting(const std::shared_ptr<TKViewController>&) {}
    virtual void presentationControllerDidEndPresenting(const std::shared_ptr<TKViewController>&) {}
    virtual void presentationControllerWillBeginDismissing(const std::shared_ptr<TKViewController>&) {}
    virtual void presentationControllerDidEndDismissing(const std::shared_ptr<TKViewController>&) {}

    // The user begins, or ends, selecting text inside the isolated content.
    virtual void textSelectionInteractionWillBegin() {}
    virtual void textSelectionInteractionDidEnd() {}
};
