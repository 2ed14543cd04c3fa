/*
 * Builds the list of screens for a screenshot request, main screen first.
 */
#include "backlight/KSScreenshotManagerDataSource.h"

#include "base/KSCorvidScreenAttachment.h"

#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"

std::vector<std::shared_ptr<TKScreen>>
KSScreenshotManagerDataSource::screenshotManagerDefaultScreensToScreenshot(const KSScreenshotManager&) {
    std::vector<std::shared_ptr<TKScreen>> screens{TKScreen::mainScreen()};
    if (KSCorvidScreenIsAttachedAnyThread()) {
        const auto displays = WKDisplayManager::sharedInstance();
        // Attachment and screen are looked up separately, so a car display that has no screen adds
        // nothing.
        if (auto carScreen = displays->screenForDisplay(displays->carDisplay())) {
            screens.push_back(std::move(carScreen));
        }
    }
    return screens;
}
