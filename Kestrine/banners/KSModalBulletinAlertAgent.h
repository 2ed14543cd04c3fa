#pragma once

#include <memory>

class KSAlertItem;
class KSBulletinAlertHandlerRegistry;

// What the modal bulletin controller asks of the shell's user agent, which
// lives above the banners (services/KSUserAgent): the registry through which
// plug-ins claim a section's alerts, and the activation of a modal bulletin
// alert. The shell registers it when it starts (KSInstallShellHosts). Main
// thread only.
class KSModalBulletinAlertAgent {
public:
    virtual ~KSModalBulletinAlertAgent() = default;

    virtual std::shared_ptr<KSBulletinAlertHandlerRegistry> modalBulletinAlertHandlerRegistry() = 0;
    // Never on the car display.
    virtual void activateModalBulletinAlert(const std::shared_ptr<KSAlertItem>& alert) = 0;
};
