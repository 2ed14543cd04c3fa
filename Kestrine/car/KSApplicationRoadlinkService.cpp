/*
 * Serves requests about a vehicle's car launcher. Each request takes the same path: its arguments
 * are checked on the calling thread, the client is authenticated, and a block on the main queue
 * then obtains a launcher, uses it and releases it. That launcher is either the one on the
 * connected car's screen or a temporary one; obtaining and releasing it in one block lets both
 * steps judge by the same active screen. Fetches answer through their completion whether refused
 * or not, while changes report nothing back.
 */
#include "car/KSApplicationRoadlinkService.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidIconView.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSRoadlinkIconModelStore.h"
#include "icons/KSIconStateArchiver.h"
#include "icons/KSIconStrings.h"
#include "icons/KSLeafIcon.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKImage.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSCorvidIdentifiers.h"
#include "welkin/WKServiceClientAuthenticator.h"
#include "welkin/WKSystemServiceClient.h"

namespace {

// An icon order is pages of bundle identifiers; a hidden list is bundle identifiers.
bool isListOfStrings(const Value& value) {
    if (!value.isArray()) {
        return false;
    }
    for (std::size_t i = 0; i < value.count(); ++i) {
        if (!value[i].isString()) {
            return false;
        }
    }
    return true;
}

// Checks two levels: [["a","b"],["c"]] passes, ["a"] fails because its first page is not an array.
// An empty order and empty pages pass.
bool isIconOrder(const Value& value) {
    if (!value.isArray()) {
        return false;
    }
    for (std::size_t i = 0; i < value.count(); ++i) {
        if (!isListOfStrings(value[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> displayNameForBundleIdentifier(const std::string& bundleIdentifier) {
    // These two identifiers take their name from the CarDisplay string table, under a key that
    // ends in the identifier, and not from an installed application.
    if (bundleIdentifier == KSCorvidNowPlayingIdentifier || bundleIdentifier == KSCorvidOEMIdentifier) {
        const std::string key = LogFormat::format("LAUNCHER_NAME-%@", {bundleIdentifier});
        return KSIconLocalizedStringFromTable(key, "CarDisplay");
    }
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application =
        applications ? applications->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    // Also reached when the application controller does not exist yet, so a missing name does not
    // prove that the application is not installed.
    if (!application) {
        return std::nullopt;
    }
    return application->displayName();
}

// A vehicle identifier from another process names files; one that may not is
// refused with a log line, before anything is made for it. A fetch only reads,
// so the cap of stored vehicles does not refuse it (nothing new is saved for it).
bool refusesVehicle(const std::string& vehicleId, const char* request, bool changesLayout) {
    std::optional<std::string> refusal;
    // For a fetch with a valid identifier the fuller check is skipped, and the empty refusal lets
    // the request through.
    if (changesLayout || !KSRoadlinkIconModelStore::isValidVehicleId(vehicleId)) {
        refusal = KSRoadlinkIconModelStore::refusalForVehicleId(vehicleId);
    }
    if (refusal) {
        KSLogCommon().error("Refusing to %{public}@ for vehicle %{public}@: %{public}@", request, vehicleId, *refusal);
    }
    return refusal.has_value();
}

} // namespace

// The request methods call sharedFromThis, so the service has to be owned by a shared_ptr;
// make_shared sees to that.
std::shared_ptr<KSApplicationRoadlinkService> KSApplicationRoadlinkService::create() {
    return std::make_shared<KSApplicationRoadlinkService>();
}

std::shared_ptr<KSApplicationRoadlinkService> KSCarServices::applicationRoadlinkService() {
    return _made(_applicationRoadlinkService, &KSApplicationRoadlinkService::create);
}

// The result may be shared with the car screen, so a caller must not invalidate it directly but
// hand it to _releaseIconController in the same main-queue block.
std::shared_ptr<KSCorvidIconController>
KSApplicationRoadlinkService::_iconControllerForVehicleId(const std::string& vehicleId) const {
    const auto manager = KSShellServices::current().car().corvidScreenManagerIfExists();
    const auto active = manager ? manager->activeScreenController() : nullptr;
    // With vehicle A connected, a request for A gets the live launcher; a request for B falls
    // through to a new one, as does any request while no car screen is active.
    if (const auto launcher = active ? active->iconController() : nullptr;
        launcher && launcher->configuration()->layoutId() == vehicleId) {
        return launcher;
    }
    auto launcher = KSCorvidIconController::make(
        KSCorvidSessionConfiguration::configurationForSettingsLayoutWithId(vehicleId), nullptr);
    launcher->relayout();
    return launcher;
}

void KSApplicationRoadlinkService::_releaseIconController(
    const std::shared_ptr<KSCorvidIconController>& launcher) {
    const auto manager = KSShellServices::current().car().corvidScreenManagerIfExists();
    const auto active = manager ? manager->activeScreenController() : nullptr;
    // Tells a temporary launcher from the live one by comparing it with the active screen's. A
    // null launcher is accepted, so callers can release whatever they got.
    if (launcher && (!active || active->iconController() != launcher)) {
        // Its built-in icons hold it as their data source until then.
        launcher->invalidate();
    }
}

void KSApplicationRoadlinkService::_authenticateClientThen(const Client& client, std::function<void()> work,
                                                           std::function<void()> refused) {
    // A missing client is not turned away here: it goes to the authenticator with a null token,
    // and the answer decides.
    const auto token = client ? client->auditToken() : nullptr;
    WKServiceClientAuthenticator::sharedUIAppClientAuthenticator()->authenticateAuditTokenWithResult(
        token,
        [work = std::move(work), refused = std::move(refused)](bool authenticated, const std::string&) {
            // The refusal runs on whatever thread the authenticator answers on; only accepted work
            // moves to the main queue, where launchers have to be used.
            if (!authenticated) {
                if (refused) {
                    refused();
                }
                return;
            }
            DispatchQueue::main()->async(work);
        });
}

void KSApplicationRoadlinkService::applicationServerClientFetchIconOrderForVehicleIdWithCompletion(
    KSApplicationServer&, const Client& client, const std::string& vehicleId,
    IconOrderCompletion completion) {
    // Without a completion nobody could receive the answer, so no check or launcher is spent on
    // it.
    if (!completion) {
        return;
    }
    if (refusesVehicle(vehicleId, "fetch the car icon order", false)) {
        completion(Value());
        return;
    }
    // Held weakly, so a request waiting for authentication does not keep the service alive. If the
    // service is gone by then, the fetch still completes, with an empty value.
    const std::weak_ptr<const KSApplicationRoadlinkService> weakSelf =
        sharedFromThis<KSApplicationRoadlinkService>();
    // Only one of the two blocks runs, so the completion is called once. The arguments are
    // captured by copy because the caller's references may end before the work starts.
    _authenticateClientThen(
        client,
        [weakSelf, vehicleId, completion] {
            const auto self = weakSelf.lock();
            const auto launcher = self ? self->_iconControllerForVehicleId(vehicleId) : nullptr;
            // The export comes before the release, which may invalidate the launcher. A launcher
            // that has not loaded answers with an empty value, not with a partial layout.
            completion(launcher && launcher->isLoaded() ? launcher->exportIconStateForDrivekit() : Value());
            _releaseIconController(launcher);
        },
        [completion] { completion(Value()); });
}

void KSApplicationRoadlinkService::applicationServerClientSetIconOrderHiddenIconsForVehicleId(
    KSApplicationServer&, const Client& client, const Value& iconOrder, const Value& hiddenIcons,
    const std::string& vehicleId) {
    // Null means an empty list and has to be replaced before the shape check, which accepts arrays
    // only.
    const Value order = iconOrder.isNull() ? Value(Value::Array()) : iconOrder;
    const Value hidden = hiddenIcons.isNull() ? Value(Value::Array()) : hiddenIcons;
    if (!isIconOrder(order) || !isListOfStrings(hidden)) {
        KSLogCommon().error(
            "Refusing a car icon order for vehicle %{public}@ that is not pages of bundle identifiers",
            vehicleId);
        return;
    }
    // Checked as a change, so the full refusal applies here, unlike in the fetches.
    if (refusesVehicle(vehicleId, "set the car icon order", true)) {
        return;
    }
    const std::weak_ptr<const KSApplicationRoadlinkService> weakSelf =
        sharedFromThis<KSApplicationRoadlinkService>();
    _authenticateClientThen(client, [weakSelf, order, hidden, vehicleId] {
        const auto self = weakSelf.lock();
        const auto launcher = self ? self->_iconControllerForVehicleId(vehicleId) : nullptr;
        if (launcher && launcher->isLoaded()) {
            // Both keys are passed even if the caller gave one list: a null order with hidden
            // ["a"] is imported as an empty order and hidden ["a"].
            launcher->importIconState(Value{{KSIconStateArchiver::kKSRoadlinkIconOrderKey, order},
                                            {KSIconStateArchiver::kKSRoadlinkHiddenIconKey, hidden}});
        }
        _releaseIconController(launcher);
    });
}

void KSApplicationRoadlinkService::applicationServerClientResetAppIdentifierOrderForVehicleId(
    KSApplicationServer&, const Client& client, const std::string& vehicleId) {
    if (refusesVehicle(vehicleId, "reset the car icon order", true)) {
        return;
    }
    const std::weak_ptr<const KSApplicationRoadlinkService> weakSelf =
        sharedFromThis<KSApplicationRoadlinkService>();
    _authenticateClientThen(client, [weakSelf, vehicleId] {
        const auto self = weakSelf.lock();
        const auto launcher = self ? self->_iconControllerForVehicleId(vehicleId) : nullptr;
        // The reset is dropped without notice when the launcher has not loaded or the service is
        // gone.
        if (launcher && launcher->isLoaded()) {
            launcher->resetIconModelState();
        }
        _releaseIconController(launcher);
    });
}

void KSApplicationRoadlinkService::
    applicationServerClientFetchApplicationForBundleIdentifierInVehicleWithCompletion(
        KSApplicationServer&, const Client& client, const std::string& bundleIdentifier,
        const std::string& vehicleId, ApplicationCompletion completion) {
    if (!completion) {
        return;
    }
    if (refusesVehicle(vehicleId, "describe an application", false)) {
        completion(std::nullopt, nullptr);
        return;
    }
    const std::weak_ptr<const KSApplicationRoadlinkService> weakSelf =
        sharedFromThis<KSApplicationRoadlinkService>();
    _authenticateClientThen(
        client,
        [weakSelf, bundleIdentifier, vehicleId, completion] {
            const auto self = weakSelf.lock();
            const auto launcher = self ? self->_iconControllerForVehicleId(vehicleId) : nullptr;
            // The launcher's own image for the identifier comes first. The leaf icon, drawn in the
            // default icon format, is the fallback, and it is asked for only once the icon model
            // has loaded.
            std::shared_ptr<const TKImage> image =
                launcher ? launcher->iconImageForBundleIdentifier(bundleIdentifier) : nullptr;
            if (!image && launcher && launcher->isLoaded()) {
                if (const auto icon = launcher->leafIconForIdentifier(bundleIdentifier)) {
                    image = icon->getIconImage(KSCorvidIconView::_defaultIconFormat());
                }
            }
            // The launcher can go before the answer is given, since the image is held by its own
            // shared pointer and the name does not depend on the launcher.
            _releaseIconController(launcher);
            // Name and image are found separately, so either can be missing while the other is
            // given.
            completion(displayNameForBundleIdentifier(bundleIdentifier), std::move(image));
        },
        [completion] { completion(std::nullopt, nullptr); });
}
