#pragma once

#include "icons/KSApplicationIcon.h"
#include "base/KSDateTimeOverrideObserver.h"

#include <functional>
#include <memory>
#include <optional>

// The calendar application's icon: its home-screen image shows the day. It
// redraws when the time changes significantly (midnight, a new time zone)
// and when the locale changes; while the date-time controller has an
// override date it shows that date and stops following the time.
class KSCalendarApplicationIcon final : public KSApplicationIcon, public KSDateTimeOverrideObserver {
public:
    static std::shared_ptr<KSCalendarApplicationIcon>
    withApplication(const std::shared_ptr<KSApplication>& application);
    ~KSCalendarApplicationIcon() override;

    void controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                 std::optional<Date> previousOverrideDate) override;
    void localeChanged() override;

    // The plain application image, but for format 2, which shows the day.
    std::shared_ptr<TKImage> generateIconImage(int format) override;
    std::shared_ptr<TKImage> getUnmaskedIconImage(int format) override;

private:
    friend class KSApplicationIcon;
    using KSApplicationIcon::KSApplicationIcon;
    std::shared_ptr<KSApplicationIcon>
    _copyWithApplication(const std::shared_ptr<KSApplication>& application) const override {
        return withApplication(application);
    }

    void _didInitWithApplication(const std::shared_ptr<KSApplication>& application) override;

    void _startListeningForSignificantTimeChanges();
    void _stopListeningForSignificantTimeChanges();
    // The face of the day drawn over the base image for format 2 (over a
    // blank one of the default icon size when there is none); the base image
    // itself for every other format.
    std::shared_ptr<TKImage> _compositedIconImageForFormatWithBaseImageProvider(
        int format, const std::function<std::shared_ptr<TKImage>()>& provider);
};
