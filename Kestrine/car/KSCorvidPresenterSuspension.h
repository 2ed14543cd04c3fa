#pragma once

#include <string>

// What the car screen asks of its banner presenter: while any reason is
// held no new car banner is shown; the presenter resumes when the last
// reason is given back. Cancelling takes the banner on screen down when
// the request is the one that suspends the presenter.
class KSCorvidPresenterSuspension {
public:
    virtual ~KSCorvidPresenterSuspension() = default;

    virtual void setSuspendedCancellingCurrentForReason(bool suspended, bool cancellingCurrent,
                                                        const std::string& reason) = 0;
    void setSuspendedForReason(bool suspended, const std::string& reason) {
        setSuspendedCancellingCurrentForReason(suspended, false, reason);
    }
};
