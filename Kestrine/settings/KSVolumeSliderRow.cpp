/*
 * Reads and writes the host's volume on each call, ignoring the settings object passed in and
 * keeping no copy of its own. Without a host the slider reads 0.
 */
#include "settings/KSVolumeSliderRow.h"

#include "base/KSShellServices.h"
#include "settings/KSSettingsHost.h"

std::shared_ptr<KSVolumeSliderRow> KSVolumeSliderRow::rowWithTitle(std::string title) {
    auto row = std::make_shared<KSVolumeSliderRow>(std::move(title), std::string());
    row->minValueMaxValue(0, 1);
    return row;
}

Value KSVolumeSliderRow::value(const std::shared_ptr<TKSettings>&) const {
    const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
    return Value(host ? static_cast<double>(host->volume()) : 0.0);
}

bool KSVolumeSliderRow::setValue(const Value& value, const std::shared_ptr<TKSettings>&) {
    if (!value.isNumber()) {
        return false;
    }
    // A number is reported as accepted with or without a host; only other kinds of value are
    // refused.
    if (const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost()) {
        host->setVolume(static_cast<float>(value.doubleValue()));
    }
    return true;
}
