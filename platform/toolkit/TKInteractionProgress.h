#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <memory>

class TKInteractionProgress;

// Hears how an interaction goes on.
class TKInteractionProgressObserver {
public:
    virtual ~TKInteractionProgressObserver() = default;

    virtual void interactionProgressDidUpdate(TKInteractionProgress& /*progress*/) {}
    virtual void interactionProgressDidEnd(TKInteractionProgress& /*progress*/, bool /*completed*/) {}
};

// How far an interaction (a gesture, a press) has gone, from 0 to 1, and
// whether it completed when it ended. Every change of the value, and the end,
// is told to the observers. Main-thread only.
class TKInteractionProgress : public Object {
public:
    double percentComplete() const { return _percentComplete; }
    void setPercentComplete(double percentComplete);

    void addProgressObserver(const std::shared_ptr<TKInteractionProgressObserver>& observer) { _observers.add(observer); }
    void removeProgressObserver(const std::shared_ptr<TKInteractionProgressObserver>& observer) {
        _observers.remove(observer);
    }

    // Tells the observers that the interaction is over.
    void endInteraction(bool completed);

private:
    double _percentComplete = 0;
    ObserverList<TKInteractionProgressObserver> _observers;
};
