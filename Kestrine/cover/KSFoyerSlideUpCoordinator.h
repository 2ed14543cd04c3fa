#pragma once

#include "cover/KSFoyerSlideUpToAppController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSFoyerViewController;
class KSSlideUpAppGrabberView;

// What the cover's slide-up to an application from the bottom edge asks of
// the cover: whether a slide may begin, the main page's grabber, the unlock
// it needs and how the launch leaves the cover. Made and owned by the
// cover's root controller, which hands it to its slide-up controller as the
// delegate. Main thread only.
class KSFoyerSlideUpCoordinator final : public KSFoyerSlideUpToAppControllerDelegate {
public:
    explicit KSFoyerSlideUpCoordinator(KSFoyerViewController& foyer);

    // true unless a cover transition runs.
    bool slideControllerShouldBeginSliding(KSFoyerSlideUpToAppController& controller) override;
    // The main page's grabber shows the application.
    void slideControllerDidUpdateWithApplicationWithBundleIdentifier(
        KSFoyerSlideUpToAppController& controller, const std::optional<std::string>& bundleIdentifier) override;
    // An unlock request of the slide-up (a device-unlock request, intent 2) to the cover's delegate.
    void slideControllerRequestedUnlockWithActionBlock(KSFoyerSlideUpToAppController& controller,
                                                       std::function<void(bool unlocked)> block) override;
    // A launch without animation marks the cover to go after the next
    // launch, without animating.
    void slideControllerPrepareForSlideUpAppLaunchAnimated(KSFoyerSlideUpToAppController& controller,
                                                           bool animated) override;
    // The main page's grabber, for the cover's own slide-up controller only.
    std::shared_ptr<KSSlideUpAppGrabberView>
    slideControllerRequestedGrabberView(KSFoyerSlideUpToAppController& controller) override;

private:
    KSFoyerViewController& _foyer;
};
