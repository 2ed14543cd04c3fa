/*
 * Base behaviour of a car banner item: it tells its observers to reload, and turns the voice
 * assistant action into a dismissal during a call. Once _observeCallState has run, a change in the
 * call state calls reloadDisplayProperties, and observers can then ask for the effective action
 * again.
 */
#include "car/KSCorvidBannerItem.h"

#include "base/KSShellServices.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyManager.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"

namespace {

constexpr const char* kCallCountChangedNotification = "KSCallCountChangedNotification";
constexpr const char* kVidlinkStateChangedNotification = "KSVidlinkStateChangedNotification";

} // namespace

KSCorvidBannerItem::KSCorvidBannerItem(std::shared_ptr<KSCorvidSessionConfiguring> configuration)
    : _configuration(std::move(configuration)) {
    // The member is tested because the parameter has already been moved from.
    if (!_configuration) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: configuration");
    }
}

KSCorvidBannerItem::~KSCorvidBannerItem() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void KSCorvidBannerItem::_observeCallState() {
    const auto center = NotificationCenter::defaultCenter();
    // shared_from_this needs an existing owner, so this cannot be called from a constructor.
    const std::weak_ptr<Object> weakSelf = shared_from_this();
    // Both notifications are taken from any sender and lead to the same reload.
    for (const char* name : {kCallCountChangedNotification, kVidlinkStateChangedNotification}) {
        center->addObserver(weakSelf, name, nullptr,
                            [this](const Notification&) { reloadDisplayProperties(); });
    }
}

bool KSCorvidBannerItem::_inCallOrVidlink() {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    return (telephony && telephony->inCall()) || KSShellServices::current().telephony().conferenceManager()->inVidlink();
}

// Worked out on each call, so the answer follows the call state. With a call in progress Assistant
// becomes Dismiss, while Open stays Open.
KSCorvidBannerDefaultActionType KSCorvidBannerItem::effectiveDefaultActionType() const {
    const KSCorvidBannerDefaultActionType type = defaultActionType();
    return type == KSCorvidBannerDefaultActionType::Assistant && _inCallOrVidlink()
               ? KSCorvidBannerDefaultActionType::Dismiss
               : type;
}

void KSCorvidBannerItem::reloadDisplayProperties() {
    _observers.enumerate([&](KSCorvidBannerItemObserver& observer) {
        observer.corvidBannerItemDidReloadDisplayProperties(*this);
    });
}

bool KSIsCorvidBannerItem(const KSUIBannerItem& item) {
    return dynamic_cast<const KSCorvidBannerItem*>(&item) != nullptr;
}
