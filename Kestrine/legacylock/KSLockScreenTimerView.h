#pragma once

#include "kestrinefoundation/KSFLockScreenDateSubtitleView.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include "foundation/Date.h"

#include <memory>
#include <optional>

class TKFont;

// The lock screen's countdown line: the time left until the end date in
// the abbreviated timer form, with monospaced digits so that the line does
// not jitter, and a small dial beside it. Its legibility strength follows
// the legibility settings. Main thread.
class KSLockScreenTimerView final : public KSFLockScreenDateSubtitleView, public TKSettingsKeyObserver {
public:
    // Use make: it also puts the line in and registers with the settings it follows.
    KSLockScreenTimerView();
    static std::shared_ptr<KSLockScreenTimerView> make();
    ~KSLockScreenTimerView() override;

    const std::optional<Date>& endDate() const { return _endDate; }
    void setEndDate(std::optional<Date> endDate);
    // The string becomes the time from now to the end date (negative once it has passed).
    void updateTimerLabel();
    // From the bottom of the view up to the baseline of its text.
    double baselineOffsetFromBottom() const;

    // A new dial for the settings, and the strength of their style.
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) override;

    // TKSettingsKeyObserver: the legibility settings change the strength.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                    const std::string& key) override;

private:
    void _updateLegibilityStrength();
    std::shared_ptr<TKView>
    _newTimerDialForSettings(const std::shared_ptr<const TKLegibilitySettings>& settings) const;
    std::shared_ptr<const TKFont> _timerFont() const;

    std::optional<Date> _endDate;
    bool _observesSettings = false;
};
