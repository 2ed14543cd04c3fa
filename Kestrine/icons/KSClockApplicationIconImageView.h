#pragma once

#include "foundation/Calendar.h"
#include "icons/KSLiveIconImageView.h"
#include "base/KSDateTimeOverrideObserver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TKLayer;

// The clock application's icon: hour, minute and second hands drawn as layers
// over a clock-face image, moved by one timer shared by every clock on screen,
// ten times a second (once a second while the home screen is editing). The
// hands stand still while a pause cause is set or the date-time controller
// has an override date, which they then show. Main thread only.
class KSClockApplicationIconImageView final : public KSLiveIconImageView, public KSDateTimeOverrideObserver {
public:
    // The date components the timer hands over.
    static constexpr std::uint32_t kSecondUnit = 128;
    static constexpr std::uint32_t kMinuteUnit = 64;
    static constexpr std::uint32_t kHourUnit = 32;
    static constexpr double kTimerInterval = 0.1;

    KSClockApplicationIconImageView();
    explicit KSClockApplicationIconImageView(const Rect& frame);
    ~KSClockApplicationIconImageView() override;

    void setIconLocationAnimated(const std::shared_ptr<KSIcon>& icon, KSIconLocation location, bool animated) override;
    void controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                 std::optional<Date> previousOverrideDate) override;
    void layoutSubviews() override;
    // The process-wide clock face.
    std::shared_ptr<TKImage> contentsImage() override;
    void updateAnimatingState() override;
    void _setAnimating(bool animating);
    // No pause cause and no override date.
    bool isAnimationAllowed() const override;
    void updateUnanimated() override;
    void localeDidChange();
    const std::optional<std::string>& currentNumberingSystem() const { return _currentNumberingSystem; }
    void setCurrentNumberingSystem(std::optional<std::string> numberingSystem) {
        _currentNumberingSystem = std::move(numberingSystem);
    }

    // Whether this view is among those the shared timer moves.
    bool isAnimating() const;
    // The hands' layers, in the order they are drawn.
    const std::shared_ptr<TKLayer>& hoursLayer() const { return _hours; }
    const std::shared_ptr<TKLayer>& minutesLayer() const { return _minutes; }
    const std::shared_ptr<TKLayer>& secondsLayer() const { return _seconds; }

    // The timer's tick: every tenth of a second while a clock animates.
    static void _timerFired();
    static void handleTimeChange();
    static void iconEditingStateChanged();
    // The named artwork made into a memory-mapped icon image of format 2; none
    // when there is no such artwork.
    static std::shared_ptr<TKImage> generateProcessedMappedIconImageWithNameIconOptions(const std::string& name,
                                                                                         std::uint32_t options);
    static std::string systemNumberingSystem();
    // Whether the shared timer runs.
    static bool isTimerRunning();
    std::string backgroundImageName() const;

protected:
    std::shared_ptr<TKImage> _generateSquareContentsImage() override;

private:
    void _setHands(const DateComponents& components, bool seconds, bool minutes, bool hours);

    std::shared_ptr<TKLayer> _seconds;
    std::shared_ptr<TKLayer> _minutes;
    std::shared_ptr<TKLayer> _hours;
    std::shared_ptr<TKLayer> _blackDot;
    std::shared_ptr<TKLayer> _redDot;
    std::optional<std::string> _currentNumberingSystem;
    bool _observingDateTime = false;

    void _updateUnanimatedWithComponents(const DateComponents& components);
    // Moves the hands the flags name.
    void _timerFiredWithComponentsFlags(const DateComponents& components, std::uint32_t flags);
};
