/*
 * Asks the workspace to launch the music application when the rentals list has entries. The check
 * runs once when the controller is constructed and again on each rental notification, which is
 * delivered on the main queue because the check asserts the main thread. No record is kept of
 * rentals already seen, so every check that finds a list with entries makes the request again.
 */
#include "statusbar/KSVODController.h"

#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083496;
constexpr std::uint32_t kTracePointMade = 730083500;

} // namespace

std::shared_ptr<KSVODController> KSVODController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointWillBeMade);
    auto controller = std::make_shared<KSVODController>();
    KSTracePoint(kTracePointMade);
    return controller;
}

std::shared_ptr<KSVODController> KSStatusBarServices::vodController() {
    return _made(_vodController, &KSVODController::create);
}

KSVODController::KSVODController() {
    _rentalAddedToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        kRentalAddedNotification, DispatchQueue::main(), [](int) {
            // The handler captures nothing and looks the controller up by an accessor that does
            // not create one, so a notification arriving while none is registered does nothing.
            if (const auto controller = KSShellServices::current().statusBar().vodControllerIfExists()) {
                controller->_launchTunaraIfNecessary();
            }
        });
    // Checking after registering means a rental added between the two steps is still noticed.
    _launchTunaraIfNecessary();
}

KSVODController::~KSVODController() {
    // The notification center may already be gone at shutdown, and asking for it must not create
    // it again.
    if (const auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
        center->cancel(_rentalAddedToken);
    }
}

std::string KSVODController::rentalsPath() {
    std::string path = FileManager::homeDirectory();
    for (const char* component : {"Media", "Tunevale_Control", "Tunevale", "Rentals.plist"}) {
        path = FileManager::join(path, component);
    }
    return path;
}

// A missing or unreadable file, or one without rentals, changes nothing.
void KSVODController::_launchTunaraIfNecessary() {
    KS_ASSERT_MAIN_THREAD();
    const Value rentals = PropertyList::readFile(rentalsPath(), StoredFileKind::PreferenceDomain).value;
    // One branch is a fresh Value, so the conditional yields a temporary; binding it to a const
    // reference keeps it alive until the function ends.
    const Value& list = rentals.isDictionary() ? rentals["Rentals"] : Value();
    const bool hasRentals = (list.isArray() && !list.arrayValue().empty()) ||
                            (list.isDictionary() && !list.dictionaryValue().empty());
    if (hasRentals) {
        KSLogCommon().info("Launching Tunara for rentals");
        KSWorkspaceRelaunchMusicApplicationIfNeeded();
    }
}
