/*
 * Filters the shell-wide status-bar record down to the car's items and fills in the car's own
 * values. Notifications about toll state, significant time changes, locale and call text update
 * the fields here and then ask for the item concerned to be refreshed. For an item it visits, the
 * should-post method decides whether the change matters, and the compose method writes the stored
 * fields over the record. The time text links the two: the first method formats it and the second
 * only copies it. Instances come from providerWithConfiguration, since the constructor alone
 * observes nothing.
 */
#include "car/KSCorvidStatusBarStateProvider.h"

#include "applications/KSPlatformController.h"
#include "base/KSDefaults.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidSessionConfiguring.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Date.h"
#include "foundation/DateFormatter.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSStatusBarDefaults.h"
#include "roadlink/RLCarDevice.h"
#include "sillwork/SWDateFormatterCache.h"
#include "telephony/RadlCallStatusManager.h"

#include <cstring>

namespace {

constexpr const char* kCurrentLocaleDidChangeNotification = "KSCurrentLocaleDidChangeNotification";
// Bit 0 of linkFlags, read when deciding to post and written when composing.
constexpr std::uint8_t kElectronicTollCollectionAvailableBit = 1 << 0;

// The locale's short time pattern without its AM/PM marker: the car's strip
// is too narrow for it.
std::string timePatternWithoutAMPM() {
    const auto cache = SWDateFormatterCache::sharedInstance();
    const auto shortTime =
        cache->formatterWithDateStyleTimeStyle(DateFormatter::Style::None, DateFormatter::Style::Short);
    std::string pattern;
    bool quoted = false;
    // An 'a' between quotes is literal text and stays, as do the quotes themselves: "h 'at' a"
    // becomes "h 'at'" after the trim below.
    for (const char c : shortTime->effectiveDateFormat()) {
        if (c == '\'') {
            quoted = !quoted;
        }
        if (!quoted && c == 'a') {
            continue;
        }
        pattern += c;
    }
    // Dropping the marker leaves its space behind: "h:mm a" becomes "h:mm " and then "h:mm", and
    // "a h:mm" becomes " h:mm" and then "h:mm". A pattern with nothing left gives an empty string.
    const auto first = pattern.find_first_not_of(" \u00a0");
    const auto last = pattern.find_last_not_of(" ");
    return first == std::string::npos ? std::string() : pattern.substr(first, last - first + 1);
}

} // namespace

std::shared_ptr<KSCorvidStatusBarStateProvider> KSCorvidStatusBarStateProvider::providerWithConfiguration(
    std::shared_ptr<KSCorvidSessionConfiguring> configuration) {
    auto provider = std::make_shared<KSCorvidStatusBarStateProvider>(std::move(configuration));
    // Runs after construction because sharedFromThis needs the object to be owned by a shared_ptr
    // already.
    provider->_start();
    return provider;
}

KSCorvidStatusBarStateProvider::KSCorvidStatusBarStateProvider(
    std::shared_ptr<KSCorvidSessionConfiguring> configuration)
    : _sessionConfiguration(std::move(configuration)) {
    // The two defaults and the connection type are read once; later changes to them don't reach
    // this provider. A missing configuration counts as not wireless, so the battery is off.
    const auto defaults = KSShellServices::current().base().localDefaults()->statusBarDefaults();
    _showOptimalCellData = defaults->showOptimalCellDataForRoadlink();
    const auto platform = KSShellServices::current().applications().platformController();
    _showProblemReportItem = platform->isInternalInstall() && defaults->showProblemReportItemForRoadlink();
    _disableBattery = !_sessionConfiguration || !_sessionConfiguration->isConnectedWirelessly();
}

KSCorvidStatusBarStateProvider::~KSCorvidStatusBarStateProvider() {
    NotificationCenter::defaultCenter()->removeObserver(_observer.get());
}

void KSCorvidStatusBarStateProvider::_start() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSCorvidStatusBarStateProvider> weakSelf =
        sharedFromThis<KSCorvidStatusBarStateProvider>();
    // Wraps a member function as a notification handler. It holds the provider weakly, so the
    // notification centre doesn't keep it alive and a late notification does nothing.
    const auto call = [weakSelf](void (KSCorvidStatusBarStateProvider::*method)()) {
        return [weakSelf, method](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                ((*self).*method)();
            }
        };
    };
    center->addObserver(_observer, std::string(RLCarDeviceElectronicTollCollectionStateChangedNotification),
                        nullptr, call(&KSCorvidStatusBarStateProvider::_electronicTollCollectionChanged));
    center->addObserver(_observer, std::string(KSSignificantTimeChangedNotification), nullptr,
                        call(&KSCorvidStatusBarStateProvider::_resetStatusBarTime));
    center->addObserver(_observer, kCurrentLocaleDidChangeNotification, nullptr,
                        call(&KSCorvidStatusBarStateProvider::_resetStatusBarTime));
    center->addObserver(_observer, std::string(RadlCallStatusBarTextChangedNotification), nullptr,
                        call(&KSCorvidStatusBarStateProvider::_callDurationChanged));
    startObservingAggregator();
    beginCoalescentBlock();
    // The toll read is queued on the main queue, so the toll item keeps its starting value, off,
    // until that read has run. The call text is read at once.
    _electronicTollCollectionChanged();
    _callDurationChanged();
    endCoalescentBlock();
}

// A list of what to keep: an item not named here is neither posted nor left enabled by the compose
// method, so a new car item must be added here first.
bool KSCorvidStatusBarStateProvider::_itemIsIgnored(int item) {
    switch (item) {
    case kTimeItem:
    case kSignalStrengthItem:
    case kDataNetworkItem:
    case kBatteryItem:
    case kProblemReportItem:
    case kElectronicTollCollectionItem:
        return false;
    default:
        return true;
    }
}

std::optional<std::string>
KSCorvidStatusBarStateProvider::doubleHeightStatusStringForStyle(long style) const {
    if (style != kInCallStyle) {
        return std::nullopt;
    }
    // With the in-call style and no call text the answer is an empty string, not nullopt.
    return _inCallDetail;
}

// Decides whether a visited item is worth a post, and as a side effect renews the stored time text
// when the time item is visited.
bool KSCorvidStatusBarStateProvider::_shouldPostForVisitedItemWithUpdatesToAggregatorData(
    int item, bool updates, const TKStatusBarData& data) {
    if (_itemIsIgnored(item)) {
        return false;
    }
    switch (item) {
    case kElectronicTollCollectionItem: {
        // Compares the car's own state with the incoming record: if the toll item is to show but
        // the record has it off, a post is needed even when updates is false.
        if (_showElectronicTollCollection != (data.itemIsEnabled[item] != 0)) {
            return true;
        }
        const bool available = (data.linkFlags & kElectronicTollCollectionAvailableBit) != 0;
        return updates || available != _electronicTollCollectionAvailable;
    }
    case kProblemReportItem:
        return updates || (data.itemIsEnabled[item] != 0) != _showProblemReportItem;
    case kTimeItem: {
        // The aggregator's text only signals that time has moved on; it isn't shown. An unchanged
        // text is enough to stop here unless a reset has asked for a new one.
        if (std::strncmp(data.timeString, _oldAggregatorTimeCString, sizeof _oldAggregatorTimeCString) == 0 &&
            !_statusBarTimeRequiresUpdate) {
            return updates;
        }
        std::memcpy(_oldAggregatorTimeCString, data.timeString, sizeof _oldAggregatorTimeCString);
        const auto formatter =
            SWDateFormatterCache::sharedInstance()->formatterWithDateFormat(timePatternWithoutAMPM());
        const std::string text = formatter->stringFromDate(Date::now());
        std::memset(_timeCString, 0, sizeof _timeCString);
        // The text must leave room for its terminating zero: 63 bytes fit, while 64 or more leave
        // the time blank.
        if (text.size() < sizeof _timeCString) {
            std::memcpy(_timeCString, text.data(), text.size());
        }
        // Left set, the flag would make each later visit format the time again and post.
        _statusBarTimeRequiresUpdate = false;
        return true;
    }
    default:
        return updates;
    }
}

void KSCorvidStatusBarStateProvider::_composePostDataFromAggregatorData(TKStatusBarData& data) const {
    // Copies the whole buffer, so timeString must be the same 64 bytes long as _timeCString. The
    // text is blank until the time item has been visited with a changed time.
    std::memcpy(data.timeString, _timeCString, sizeof data.timeString);
    if (_showOptimalCellData) {
        data.dataNetworkType = kOptimalDataNetworkType;
        data.gsmSignalStrengthBars = kOptimalSignalBars;
        data.itemIsEnabled[kDataNetworkItem] = 1;
    }
    // The battery is only ever switched off here; on a wireless connection the record's own value
    // stands.
    if (_disableBattery) {
        data.itemIsEnabled[kBatteryItem] = 0;
    }
    data.itemIsEnabled[kProblemReportItem] = _showProblemReportItem ? 1 : 0;
    data.itemIsEnabled[kElectronicTollCollectionItem] = _showElectronicTollCollection ? 1 : 0;
    if (_electronicTollCollectionAvailable) {
        data.linkFlags |= kElectronicTollCollectionAvailableBit;
    } else {
        // Clears bit 0 alone and leaves the other link flags as the record had them.
        data.linkFlags &= static_cast<std::uint8_t>(~kElectronicTollCollectionAvailableBit);
    }
    for (int item = 0; item < TKStatusBarData::kItemCount; ++item) {
        if (_itemIsIgnored(item)) {
            data.itemIsEnabled[item] = 0;
        }
    }
}

void KSCorvidStatusBarStateProvider::_electronicTollCollectionChanged() {
    const std::weak_ptr<KSCorvidStatusBarStateProvider> weakSelf =
        sharedFromThis<KSCorvidStatusBarStateProvider>();
    // Defers the read to the main queue, so the toll flags change there whichever thread the
    // notification arrives on.
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_readElectronicTollCollectionState();
        }
    });
}

void KSCorvidStatusBarStateProvider::_readElectronicTollCollectionState() {
    const auto device = _sessionConfiguration ? _sessionConfiguration->device() : nullptr;
    // State 1, also assumed without a device, hides the item. State 2 shows it as available;
    // another value, such as 0, shows it as unavailable. Both flags are set before the update
    // because the posting methods read them.
    const std::int64_t state = device ? device->electronicTollCollectionState() : 1;
    _showElectronicTollCollection = state != 1;
    _electronicTollCollectionAvailable = state == 2;
    updateStatusBarItem(kElectronicTollCollectionItem);
}

void KSCorvidStatusBarStateProvider::_resetStatusBarTime() {
    // A locale change can leave the aggregator's text as it was, and the comparison would then
    // keep the old format; the flag forces a new one.
    _statusBarTimeRequiresUpdate = true;
    updateStatusBarItem(kTimeItem);
}

void KSCorvidStatusBarStateProvider::_callDurationChanged() {
    const auto calls = RadlCallStatusManager::sharedInstance();
    const std::string& text = calls->abbreviatedStatusBarText();
    if (text == _inCallDetail) {
        return;
    }
    // Stored before the change is announced, so a listener that asks for the string in response
    // gets the new text.
    _inCallDetail = text;
    _didChangeDoubleHeightStatusStringForStyle(kInCallStyle);
}
