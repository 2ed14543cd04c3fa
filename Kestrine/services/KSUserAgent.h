#pragma once

#include "foundation/Object.h"

#include <memory>

class KSAlertItem;
class KSBulletinAlertHandlerRegistry;

// How code that runs inside the shell but is not part of it reaches the
// shell. This far it holds the registry through which plug-ins claim the
// modal alerts of a bulletin section, and shows modal bulletin alerts. A
// registry singleton; main thread only.
class KSUserAgent final : public Object {
public:
    static std::shared_ptr<KSUserAgent> sharedUserAgent();

    // Use sharedUserAgent: it also makes the registry.
    KSUserAgent() = default;

    const std::shared_ptr<KSBulletinAlertHandlerRegistry>& modalBulletinAlertHandlerRegistry() const;
    // Never on the car display.
    void activateModalBulletinAlert(const std::shared_ptr<KSAlertItem>& alert);

private:
    std::shared_ptr<KSBulletinAlertHandlerRegistry> _modalAlertRegistry;
};
