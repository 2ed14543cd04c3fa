/*
 * Counts taps on the status bar and announces each one through the default notification center.
 */
#include "display/ScreenSharingServer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <string>

std::shared_ptr<ScreenSharingServer> ScreenSharingServer::sharedInstance() {
    return SharedInstance<ScreenSharingServer>::get([] { return std::make_shared<ScreenSharingServer>(); });
}

void ScreenSharingServer::statusBarTapped() {
    KS_ASSERT_MAIN_THREAD();
    // Raised before the post, so an observer that reads the count while handling the notification
    // finds this tap included.
    ++_statusBarTapCount;
    NotificationCenter::defaultCenter()->post(std::string(ScreenSharingServerStatusBarTappedNotification),
                                              sharedFromThis<ScreenSharingServer>());
}
