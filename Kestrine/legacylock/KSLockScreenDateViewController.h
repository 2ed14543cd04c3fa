#pragma once

#include "legacylock/KSPreciseClockTimer.h"
#include "base/KSDateTimeOverrideObserver.h"

#include "foundation/Date.h"
#include "toolkit/TKSettingsKeyObserver.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <memory>
#include <optional>

class KSUILegibilityLabel;
class TKLegibilitySettings;

// The lock screen's date and time: a view with the time in large type and
// the date below it (or a custom subtitle view in its place), drawn in the
// colour of the legibility settings. Main thread only.
class KSLockScreenDateView : public TKView {
public:
    // `forFoyer`: the cover pages' form of the view rather than the older lock screen's.
    static std::shared_ptr<KSLockScreenDateView> initForFoyerWithFrame(bool forFoyer, const Rect& frame);
    // Use initForFoyerWithFrame: it also puts the labels in.
    KSLockScreenDateView(bool forFoyer, const Rect& frame);

    // A copy drawn alike (form, frame, date, legibility, strengths, subtitle
    // state); a custom subtitle view is copied when it is a text subtitle.
    std::shared_ptr<KSLockScreenDateView> replicate() const;

    bool isForFoyer() const { return _forFoyer; }
    Date date() const { return _date; }
    void setDate(Date date);
    // Formats the date again, for a new locale, time format or time zone.
    void updateFormat();
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // How strong the shadows behind the time and the date line are (0 to 1).
    double timeLegibilityStrength() const;
    void setTimeLegibilityStrength(double strength);
    double subtitleLegibilityStrength() const;
    void setSubtitleLegibilityStrength(double strength);
    bool isSubtitleHidden() const { return _subtitleHidden; }
    void setSubtitleHidden(bool hidden);
    // The opacity of the texts (the view itself stays opaque to layout).
    double contentAlpha() const { return _contentAlpha; }
    bool isSubtitleVisible() const { return _subtitleVisible; }
    void setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible);
    const std::shared_ptr<TKView>& customSubtitleView() const { return _customSubtitleView; }
    void setCustomSubtitleView(std::shared_ptr<TKView> view);

    const std::shared_ptr<KSUILegibilityLabel>& timeLabel() const { return _timeLabel; }
    const std::shared_ptr<KSUILegibilityLabel>& dateLabel() const { return _dateLabel; }

    // The height the older lock screen gives the view, and where the time's
    // and the date line's baselines lie below its top.
    static double defaultHeight();
    double timeBaselineOffsetFromOrigin() const;
    double subtitleBaselineOffsetFromOrigin() const;

    void layoutSubviews() override;

private:
    void _updateTexts();
    void _updateAlphas();

    bool _forFoyer;
    Date _date;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _contentAlpha = 1;
    bool _subtitleVisible = true;
    bool _subtitleHidden = false;
    std::shared_ptr<TKView> _customSubtitleView;
    std::shared_ptr<KSUILegibilityLabel> _timeLabel;
    std::shared_ptr<KSUILegibilityLabel> _dateLabel;
};

// The controller of the lock screen's date view, on the cover pages and on
// the older lock screen. It shows the date-time controller's override date
// when there is one; otherwise the current time, kept to the minute by the
// shared clock timer while the screen is on. The operations pass through to
// the date view once the view is loaded and do nothing before. Main thread.
class KSLockScreenDateViewController final : public TKViewController,
                                             public KSDateTimeOverrideObserver,
                                             public TKSettingsKeyObserver {
public:
    // Use withController: it also subscribes to the notices the view follows.
    KSLockScreenDateViewController() = default;
    static std::shared_ptr<KSLockScreenDateViewController> withController();
    ~KSLockScreenDateViewController() override;

    // The view, loading it when needed.
    std::shared_ptr<KSLockScreenDateView> dateView();
    // The view when it is loaded, else nullptr.
    std::shared_ptr<KSLockScreenDateView> dateViewIfExists() const;

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // false while no view is loaded (asking does not load it).
    bool isSubtitleHidden() const;
    void setSubtitleHidden(bool hidden);
    void setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible);
    void setCustomSubtitleView(std::shared_ptr<TKView> view);

    // Minute updates run exactly while a clock-timer token is held.
    bool isPreciseTimeEnabled() const { return _timerToken.has_value(); }
    bool disablesUpdates() const { return _disablesUpdates; }

    void loadView() override;
    // Taken out of its parent, the controller drops its view and stops
    // ticking; the next time its view is asked for it builds a fresh one.
    void willMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) override;
    // Says whether it wants precise time (updates not disabled) and has it.
    std::string description() const override;

    // KSDateTimeOverrideObserver
    void controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                 std::optional<Date> previousOverrideDate) override;
    // TKSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

private:
    void _subscribe();
    void _startUpdateTimer();
    void _stopUpdateTimer();
    void _updateView();
    void _updateFormat();
    void _backlightChanged();
    void _setDisablesUpdates(bool disablesUpdates);
    void _updateLegibilityStrength();

    std::optional<KSPreciseClockTimer::Token> _timerToken;
    bool _disablesUpdates = false;
    bool _observesDateTimeController = false;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
