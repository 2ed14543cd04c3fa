#pragma once

#include "workspace/KSWorkspaceSlaving.h"

#include "foundation/Object.h"
#include "welkin/WKDisplayManagerObserver.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KSApplication;
class KSWorkspaceTransaction;
class Notification;
class WKSDisplay;

// Lets applications use a display other than the main and the car screen:
// an external screen for the front application, a display one process owns,
// the media-output accessory's display or the music display. It takes one
// such display at a time into use once its application can show there,
// turns its connect, disconnect and mode changes into main-workspace
// transitions, and, as a slave of the main workspace, adds to every
// main-display transaction one that keeps the display in step. Made once at
// start-up and kept; main thread only.
class KSExternalDisplayController final : public Object,
                                          public WKDisplayManagerObserver,
                                          public KSWorkspaceSlaving {
public:
    enum class Event { Connect = 0, Disconnect = 1, Update = 2 };

    static constexpr std::string_view kConnectEventLabel = "KSExternalDisplayConnect";
    static constexpr std::string_view kDisconnectEventLabel = "KSExternalDisplayDisconnect";
    static constexpr std::string_view kUpdateEventLabel = "KSExternalDisplayUpdate";

    // Made on first use: it becomes a slave of the main workspace and an
    // observer of the display manager and of screen-mode changes, and takes
    // the displays already there on a later turn of the main queue.
    static std::shared_ptr<KSExternalDisplayController> create();

    KSExternalDisplayController() = default;
    ~KSExternalDisplayController() override;

    void displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                         const std::shared_ptr<WKSDisplay>& display) override;
    void displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                            const std::shared_ptr<WKSDisplay>& display) override;

    // None for a request with an alert, a background transition or no
    // current display; otherwise the one transaction for the current display.
    std::vector<std::shared_ptr<KSWorkspaceTransaction>>
    masterSlaveTransactionsForTransitionRequest(KSMainWorkspace& master,
                                                const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) override;

    // The application that should be in front on the display: none or one.
    std::vector<std::shared_ptr<KSApplication>> expectedForegroundAppsOnDisplay(
        const std::shared_ptr<WKSDisplay>& display) const;

    bool _isListeningForApplicationStateChanges() const { return _listeningForApplicationStateChanges; }
    const std::shared_ptr<WKSDisplay>& _currentDisplay() const { return _currentDisplayInUse; }

    bool _application(const std::shared_ptr<KSApplication>& application,
                      const std::shared_ptr<WKSDisplay>& display) const;

private:
    void _startObserving();
    void _handleDisplayConnectIfPossible(const std::shared_ptr<WKSDisplay>& display);
    void _connectDisplay(const std::shared_ptr<WKSDisplay>& display);
    void _noteScreenDidChangeMode(const Notification& notification);
    void _appStateDidChange(const Notification& notification);
    void _startListeningForApplicationLaunch();
    void _stopListeningForApplicationLaunch();
    void _requestTransitionForEvent(Event event);
    std::shared_ptr<KSWorkspaceTransaction>
    _slaveTransactionForMainDisplayTransitionRequest(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request,
                                                     const std::shared_ptr<WKSDisplay>& display);
    // The main and the car display are never this controller's to answer for.
    static bool _isHandledDisplay(const std::shared_ptr<WKSDisplay>& display);

    bool _listeningForApplicationStateChanges = false;
    // Displays gone whose disconnect transition has not been made yet, oldest
    // first: a tear-down is for the display that went, even when another has
    // been connected since.
    std::vector<std::shared_ptr<WKSDisplay>> _displaysAwaitingTearDown;
    std::shared_ptr<WKSDisplay> _currentDisplayInUse;

    friend class KSExternalDisplayControllerTestApi;

    bool _shouldConnectDisplayNow(const std::shared_ptr<WKSDisplay>& display) const;
    bool _displayConnectShouldWaitForAppRunning(const std::shared_ptr<WKSDisplay>& display) const;
    static Event _eventForMainDisplayTransitionRequest(const KSMainWorkspaceTransitionRequest& request);
    static std::optional<std::string> _eventLabelForEvent(Event event);
};
