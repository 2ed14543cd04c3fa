#pragma once

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>

class KSTesselUnlockTrigger;

// Told when a trigger decides by itself, later, that the device should open.
class KSTesselUnlockTriggerDelegate {
public:
    virtual ~KSTesselUnlockTriggerDelegate() = default;
    virtual void tesselUnlockTriggerFired(KSTesselUnlockTrigger& trigger) = 0;
};

// Tells apart, from the home button's presses and the finger's presence,
// whether a fingerprint match only authenticates the owner or also dismisses
// the lock screen. The base answers false and ignores every signal.
// Main thread only.
class KSTesselUnlockTrigger : public Object, public SWDescriptionProviding {
public:
    // true: the match that just unlocked the key bag also dismisses.
    virtual bool bioUnlock() { return false; }
    virtual void screenOff() {}
    virtual void significantUserInteractionOccurred() {}
    virtual void menuButtonDown() {}
    virtual void menuButtonUp() {}
    virtual void fingerOn() {}
    virtual void fingerOff() {}

    // Held weakly.
    std::shared_ptr<KSTesselUnlockTriggerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSTesselUnlockTriggerDelegate>& delegate) { _delegate = delegate; }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    void _fire();

private:
    std::weak_ptr<KSTesselUnlockTriggerDelegate> _delegate;
};
