#include "backlight/KSScreenshotManagerDataSource.h"

#include "car/KSCorvidScreenManager.h"

#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"

std::vector<std::shared_ptr<TKScreen>>
KSScreenshotManagerDataSource::screenshotManagerDefaultScreensToScreenshot(const KSScreenshotManager&) {
    std::vector<std::shared_ptr<TKScreen>> screens{TKScreen::mainScreen()};
    const auto carScreenManager = KSCorvidScreenManager::sharedInstanceIfExists();
    if (carScreenManager && carScreenManager->corvidScreenIsAttached()) {
        const auto displays = WKDisplayManager::sharedInstance();
        if (auto carScreen = displays->screenForDisplay(displays->carDisplay())) {
            screens.push_back(std::move(carScreen));
        }
    }
    return screens;
}
