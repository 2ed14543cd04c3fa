/*
 * Holds the call's short status-bar text and posts a notification, with itself as the object, when
 * the text differs from the last one.
 */
#include "telephony/RadlCallStatusManager.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<RadlCallStatusManager> RadlCallStatusManager::sharedInstance() {
    return SharedInstance<RadlCallStatusManager>::get(
        [] { return std::make_shared<RadlCallStatusManager>(); });
}

std::shared_ptr<RadlCallStatusManager> RadlCallStatusManager::sharedInstanceIfExists() {
    return SharedInstance<RadlCallStatusManager>::ifExists();
}

void RadlCallStatusManager::setAbbreviatedStatusBarText(std::string text) {
    if (text == _abbreviatedStatusBarText) {
        return;
    }
    // Stored before posting, so a handler that reads the manager gets the new text.
    _abbreviatedStatusBarText = std::move(text);
    NotificationCenter::defaultCenter()->post(std::string(RadlCallStatusBarTextChangedNotification),
                                              sharedFromThis<RadlCallStatusManager>());
}
