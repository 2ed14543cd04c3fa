#pragma once

#include "knobworks/KWSSliderRow.h"

#include <memory>
#include <string>

// The settings window's volume slider: bound to no setting, it shows and sets
// the media volume (through the shell's host), 0 to 1.
class KSVolumeSliderRow : public KWSSliderRow {
public:
    static std::shared_ptr<KSVolumeSliderRow> rowWithTitle(std::string title);
    using KWSSliderRow::KWSSliderRow;

    Value value(const std::shared_ptr<TKSettings>& settings) const override;
    bool setValue(const Value& value, const std::shared_ptr<TKSettings>& settings) override;
};
