#pragma once

#include "kestrineuiservices/KSSUICarDisplayNowPlaying.h"

#include "viewservices/TKRemoteViewController.h"

#include <memory>

class KSCorvidNowPlayingService;
class TKViewServiceError;

// Told when the now-playing service's connection ends.
class KSCorvidNowPlayingServiceDelegate {
public:
    virtual ~KSCorvidNowPlayingServiceDelegate() = default;
    virtual void
    nowPlayingServiceDidTerminateWithError(KSCorvidNowPlayingService& service,
                                           const std::shared_ptr<const TKViewServiceError>& error) = 0;
};

// The music UI service's car-display browsable-content screen, hosted in the
// shell. Main thread only.
class KSCorvidNowPlayingService final : public TKRemoteViewController,
                                        public KSSUICarDisplayNowPlayingHostInterface,
                                        public KSSUICarDisplayNowPlayingInterface {
public:
    std::shared_ptr<KSCorvidNowPlayingServiceDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSCorvidNowPlayingServiceDelegate> delegate) {
        _delegate = std::move(delegate);
    }

    // Passed on to the service, drawn in step with the shell.
    void switchToState(const std::shared_ptr<const KSSUICarNowPlayingStateContext>& context) override;
    void viewServiceDidTerminateWithError(const std::shared_ptr<const TKViewServiceError>& error) override;

private:
    std::weak_ptr<KSCorvidNowPlayingServiceDelegate> _delegate;
};
