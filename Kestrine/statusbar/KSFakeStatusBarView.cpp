#include "statusbar/KSFakeStatusBarView.h"

#include "base/KSShellServices.h"
#include "statusbar/KSStatusBarDataFields.h"
#include "telephony/KSTelephonyManager.h"

#include "foundation/Date.h"
#include "foundation/DateFormatter.h"
#include "toolkit/TKStatusBarStyleRequest.h"

namespace {

using Field = TKStatusBarOverrideData::Field;

// One formatter for every fake bar, made at first use: the short time of
// the locale in use, in the snapshot time zone.
const DateFormatter& snapshotTimeFormatter() {
    static const DateFormatter formatter = [] {
        DateFormatter made;
        made.setDateStyle(DateFormatter::Style::None);
        made.setTimeStyle(DateFormatter::Style::Short);
        if (auto zone = TimeZone::withName(KSFakeStatusBarView::kSnapshotTimeZoneName)) {
            made.setTimeZone(*zone);
        }
        return made;
    }();
    return formatter;
}

} // namespace

KSFakeStatusBarView::KSFakeStatusBarView(const Rect& frame, bool showForegroundView)
    : TKStatusBarView(frame, showForegroundView) {}

void KSFakeStatusBarView::setStyleRequestAnimationParameters(
    std::shared_ptr<const TKStatusBarStyleRequest> request, const std::optional<TKStatusBarAnimationParameters>& parameters) {
    _styleRequest = std::move(request);
    _styleAnimationParameters = parameters;
    requestStyle(_styleRequest ? _styleRequest->style() : kDefaultStyle);
    _updateForegroundColor();
}

void KSFakeStatusBarView::setTintColor(std::shared_ptr<const TKColor> color) {
    _tintColor = std::move(color);
    _updateForegroundColor();
}

void KSFakeStatusBarView::_updateForegroundColor() {
    setForegroundColor(_tintColor ? _tintColor : _styleRequest ? _styleRequest->foregroundColor() : nullptr);
}

std::string KSFakeStatusBarView::snapshotTimeString() {
    DateFormatter formatter = snapshotTimeFormatter();
    // The locale follows the user's choice, as it is now.
    formatter.setLocale(Locale::currentLocale());
    return formatter.stringFromDate(Date::withTimeIntervalSinceReferenceDate(kSnapshotTimeIntervalSinceReferenceDate));
}

void KSFakeStatusBarView::setSnapshotOverridesWithTimeEnabled(bool timeEnabled) {
    TKStatusBarOverrideData overrides;
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    const bool cellularRadioActive = telephony && telephony->cellularRadioCapabilityIsActive();
    for (int item = 0; item < TKStatusBarData::kItemCount; ++item) {
        if (item == kSignalStrengthItem || item == kDataNetworkItem || (item == kServiceItem && !cellularRadioActive)) {
            continue;
        }
        overrides.overrideItem(item, item == kBatteryItem || (item == kTimeItem && timeEnabled));
    }
    if (timeEnabled) {
        KSCopyIntoStatusBarDataField(snapshotTimeString(), overrides.values.timeString);
        overrides.setOverridesField(Field::TimeString, true);
    }
    overrides.values.gsmSignalStrengthBars = kSnapshotSignalStrengthBars;
    overrides.setOverridesField(Field::GSMSignalStrengthBars, true);
    overrides.values.wifiSignalStrengthBars = kSnapshotWiFiSignalStrengthBars;
    overrides.setOverridesField(Field::WiFiSignalStrengthBars, true);
    overrides.values.batteryCapacity = kSnapshotBatteryCapacity;
    overrides.setOverridesField(Field::BatteryCapacity, true);
    // Draining.
    overrides.values.batteryState = 0;
    overrides.setOverridesField(Field::BatteryState, true);
    setLocalDataOverrides(overrides);
}

void KSFakeStatusBarView::setOverrideBreadcrumbTitleSecondaryTitle(const std::string& title,
                                                                   const std::string& secondaryTitle) {
    if (title.empty() && secondaryTitle.empty()) {
        return;
    }
    TKStatusBarOverrideData overrides;
    KSCopyIntoStatusBarDataField(title, overrides.values.breadcrumbTitle);
    KSCopyIntoStatusBarDataField(secondaryTitle, overrides.values.breadcrumbSecondaryTitle);
    overrides.setOverridesField(Field::BreadcrumbTitle, true);
    overrides.setOverridesField(Field::BreadcrumbSecondaryTitle, true);
    setLocalDataOverrides(overrides);
}

std::string KSFakeStatusBarView::overrideBreadcrumbTitle() const {
    const auto& overrides = localDataOverrides();
    return overrides.overridesField(Field::BreadcrumbTitle) ? TKStatusBarDataFieldText(overrides.values.breadcrumbTitle)
                                                            : std::string();
}

std::string KSFakeStatusBarView::overrideBreadcrumbSecondaryTitle() const {
    const auto& overrides = localDataOverrides();
    return overrides.overridesField(Field::BreadcrumbSecondaryTitle)
               ? TKStatusBarDataFieldText(overrides.values.breadcrumbSecondaryTitle)
               : std::string();
}
