#pragma once

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class KSMultiplexedHostingObserver;
class TKView;
class TKViewController;

// Keeps the view controllers whose content is hosted in isolation, one per
// isolation identifier, and shows each through one hosting view to the
// requester that hosts it now. A registered controller is held weakly: it
// stays registered as long as whoever made it keeps it. Main thread only.
class KSIsolationTankController final : public Object {
public:
    static std::shared_ptr<KSIsolationTankController> sharedInstance();
    static std::shared_ptr<KSIsolationTankController> sharedInstanceIfExists();

    KSIsolationTankController() = default;

    // The controller registered for the identifier, while it lives.
    std::shared_ptr<TKViewController>
    viewControllerForIsolationIdentifier(const std::string& identifier) const;
    // Replaces the controller registered for the identifier.
    void registerViewControllerForIsolationIdentifier(const std::shared_ptr<TKViewController>& viewController,
                                                      const std::string& identifier);

    // Makes `requester` the one that hosts the identifier's content;
    // `observer` (held weakly) hears of presentations inside it.
    void registerRequesterHostingObserverForIsolationIdentifier(
        std::string requester, const std::shared_ptr<KSMultiplexedHostingObserver>& observer,
        const std::string& identifier);
    std::optional<std::string> activeRequesterForIsolationIdentifier(const std::string& identifier) const;
    std::shared_ptr<KSMultiplexedHostingObserver>
    hostingObserverForIsolationIdentifier(const std::string& identifier) const;

    // The view that shows the identifier's controller, which fills it; made on first use.
    std::shared_ptr<TKView> hostingViewForIsolationIdentifier(const std::string& identifier);

private:
    struct Isolation {
        std::weak_ptr<TKViewController> viewController;
        std::optional<std::string> activeRequester;
        std::weak_ptr<KSMultiplexedHostingObserver> hostingObserver;
        std::shared_ptr<TKView> hostingView;
    };

    const Isolation* isolationForIdentifier(const std::string& identifier) const;

    std::map<std::string, Isolation> _isolations;
};
