/*
 * Tells the hardware buttons whether the notification centre or a banner is showing, by asking the
 * shell's notification objects afresh at each call. KSInstallHardwareHosts registers the one
 * stateless adapter that does so. A missing object counts as nothing showing, so the answer is
 * then false.
 */
#include "core/KSHardwareHosts.h"

#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "hardware/KSNotificationsOnScreen.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterController.h"

#include <memory>

namespace {

class KSShellNotificationsOnScreen final : public KSNotificationsOnScreen {
public:
    bool isNotificationCenterVisible(bool makingIt) override {
        // Just `makingIt` asks for the centre outright; otherwise one not made yet gives nullptr,
        // hence false.
        const auto notificationCenter =
            makingIt ? KSShellServices::current().notifications().notificationCenterController()
                     : KSShellServices::current().notifications().notificationCenterControllerIfExists();
        return notificationCenter && notificationCenter->isVisible();
    }

    bool notificationCenterHandlesMenuButtonTap() override {
        const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
        // This delivers the tap rather than only asking about it, so calling twice delivers it
        // twice.
        return notificationCenter && notificationCenter->handleMenuButtonTap();
    }

    bool isPresentingNotificationBanner() override {
        const std::shared_ptr<Kestrine> application = KSApp();
        // The conditional yields a temporary, which the const reference keeps until the function
        // returns.
        const auto& dispatcher = application ? application->notificationDispatcher() : nullptr;
        return dispatcher && dispatcher->bannerDestination() && dispatcher->bannerDestination()->isPresentingBanner();
    }
};

} // namespace

void KSInstallHardwareHosts() {
    KSShellServices::current().hardware().setNotificationsOnScreen(std::make_shared<KSShellNotificationsOnScreen>());
}
