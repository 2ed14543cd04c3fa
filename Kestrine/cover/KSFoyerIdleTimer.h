#pragma once

#include <memory>
#include <string>

class KSFoyerBlockEventHandler;
class KSFoyerIdleTimerEventPublisher;
class KSFoyerViewController;

// The cover's idle timer: its event publisher, whose reports come back into
// the root controller's routing, and the reasons that hold it off (held once
// each). Made and owned by the cover's root controller once it has its
// shared handle. Main thread only.
class KSFoyerIdleTimer final {
public:
    explicit KSFoyerIdleTimer(const std::shared_ptr<KSFoyerViewController>& foyer);
    KSFoyerIdleTimer(const KSFoyerIdleTimer&) = delete;
    KSFoyerIdleTimer& operator=(const KSFoyerIdleTimer&) = delete;

    const std::shared_ptr<KSFoyerIdleTimerEventPublisher>& eventPublisher() const { return _eventPublisher; }
    void addDisabledAssertionReason(const std::string& reason);
    void removeDisabledAssertionReason(const std::string& reason);
    bool isDisabledForReason(const std::string& reason) const;
    bool isDisabled() const;
    // Restarts the timer while the cover is the main screen's active alert.
    void resetIfTopMost();

private:
    const KSFoyerViewController& _foyer;
    // The publisher reports back into the routing through the redirect handler.
    std::shared_ptr<KSFoyerBlockEventHandler> _redirectHandler;
    std::shared_ptr<KSFoyerIdleTimerEventPublisher> _eventPublisher;
};
