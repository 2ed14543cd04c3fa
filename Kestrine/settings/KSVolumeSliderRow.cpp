#include "settings/KSVolumeSliderRow.h"

#include "statusbar/KSMediaController.h"

std::shared_ptr<KSVolumeSliderRow> KSVolumeSliderRow::rowWithTitle(std::string title) {
    auto row = std::make_shared<KSVolumeSliderRow>(std::move(title), std::string());
    row->minValueMaxValue(0, 1);
    return row;
}

Value KSVolumeSliderRow::value(const std::shared_ptr<TKSettings>&) const {
    return Value(static_cast<double>(KSMediaController::sharedInstance()->volume()));
}

bool KSVolumeSliderRow::setValue(const Value& value, const std::shared_ptr<TKSettings>&) {
    if (!value.isNumber()) {
        return false;
    }
    KSMediaController::sharedInstance()->setVolume(static_cast<float>(value.doubleValue()));
    return true;
}
