#pragma once

#include "base/KSDateTimeOverrideObserver.h"

#include "toolkit/TKViewController.h"

#include "foundation/Date.h"

#include <memory>
#include <optional>

class KSFLockScreenAlternateDateLabel;
class KSUILegibilityLabel;
class TKLegibilitySettings;
class TKView;

// The date header of the today page: the day of the week, month and day on
// one or two lines and, while the user has an overlay calendar, the date in
// that calendar under them; the text is centred vertically from the cap top of
// the first line to the last baseline and aligned to the trailing edge. The
// date is the date-time controller's override date, else now; it follows
// significant time changes. Main thread.
class KSSearchEtceteraDateViewController final : public TKViewController, public KSDateTimeOverrideObserver {
public:
    // The label shrinks its font down to this scale to fit its width.
    static constexpr double kMinimumScaleFactor = 0.5;
    static constexpr double kLowLegibilityStrength = 0.2;

    // Use withController: it also starts the observers.
    KSSearchEtceteraDateViewController() = default;
    static std::shared_ptr<KSSearchEtceteraDateViewController> withController();
    ~KSSearchEtceteraDateViewController() override;

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    // Settings equal to the current ones change nothing.
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    bool useMultiLineDate() const { return _useMultiLineDate; }
    void setUseMultiLineDate(bool useMultiLineDate);
    const std::shared_ptr<KSUILegibilityLabel>& dateLabel() const { return _dateLabel; }
    void setDateLabel(std::shared_ptr<KSUILegibilityLabel> label) { _dateLabel = std::move(label); }
    const std::shared_ptr<TKView>& containerView() const { return _containerView; }
    // Present only while the overlay calendar is set.
    const std::shared_ptr<KSFLockScreenAlternateDateLabel>& alternateDateLabel() const { return _alternateDateLabel; }
    // Adds or removes the alternate date as the overlay calendar says.
    void setupAlternateDateLabelIfNecessary();
    const std::optional<Date>& overrideDate() const { return _overrideDate; }

    void significantTimeChanged();

    void loadView() override;
    void viewWillLayoutSubviews() override;

    // KSDateTimeOverrideObserver
    void controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                 std::optional<Date> previousOverrideDate) override;

private:
    void _startObserving();
    void _updateDateLabel();
    void _layoutDateLabel();
    bool _laysOutRightToLeft() const;

    std::shared_ptr<TKView> _containerView;
    std::shared_ptr<KSUILegibilityLabel> _dateLabel;
    std::shared_ptr<KSFLockScreenAlternateDateLabel> _alternateDateLabel;
    std::optional<Date> _overrideDate;
    bool _useMultiLineDate = false;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
