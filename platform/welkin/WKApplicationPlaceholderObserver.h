#pragma once

#include <memory>

class WKApplicationPlaceholder;

// Told of the changes of one download, on the application library's queue
// (never the main queue). Held weakly; observers must be Objects. Every
// operation is optional.
class WKApplicationPlaceholderObserver {
public:
    virtual ~WKApplicationPlaceholderObserver() = default;

    virtual void
    placeholderPercentCompleteDidChange(const std::shared_ptr<WKApplicationPlaceholder>& /*placeholder*/) {}
    virtual void
    placeholderPrioritizableDidChange(const std::shared_ptr<WKApplicationPlaceholder>& /*placeholder*/) {}
    virtual void
    placeholderCancellabilityDidChange(const std::shared_ptr<WKApplicationPlaceholder>& /*placeholder*/) {}
    virtual void
    placeholderPausabilityDidChange(const std::shared_ptr<WKApplicationPlaceholder>& /*placeholder*/) {}
    virtual void
    placeholderInstallStateDidChange(const std::shared_ptr<WKApplicationPlaceholder>& /*placeholder*/) {}
    virtual void
    placeholderInstallPhaseDidChange(const std::shared_ptr<WKApplicationPlaceholder>& /*placeholder*/) {}
    // What the download shows of itself (its name) changed: the download was added again with new
    // information.
    virtual void
    placeholderDidChangeSignificantly(const std::shared_ptr<WKApplicationPlaceholder>& /*placeholder*/) {}
};
