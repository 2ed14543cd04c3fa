/*
 * Builds the calendar's home-screen image by drawing the weekday and the day number on white,
 * clipped to the shape of the application's own image. Both image getters hand a provider of the
 * base class's image to one compositing step, which replaces that image for the home-screen format
 * alone. A drawn image does not follow the date by itself, so each trigger ends in
 * reloadIconImage. The significant-time notification is one such trigger and is observed only
 * while no override date is set; the controller's callback switches it on and off.
 */
#include "icons/KSCalendarApplicationIcon.h"

#include "base/KSDateTimeController.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "foundation/Calendar.h"
#include "foundation/DateFormatter.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKTextLayout.h"
#include "icons/KSIconView.h"

#include <string>
#include <string_view>

namespace {

// Posted in-process by the application object when the time changed
// significantly (midnight, a change of time zone or of the clock).

constexpr double kWeekdayFontRatio = 0.15;
// All four ratios are multiplied by the image height. For a 60-point icon the weekday is 9 points
// high at y = 6, and the day 28.8 points at y = 15.6.
constexpr double kWeekdayTopRatio = 0.1;
constexpr double kDayFontRatio = 0.48;
constexpr double kDayTopRatio = 0.26;

// Only the horizontal position depends on the measured text: a layout 40 points wide in a 60-point
// image starts at x = 10.
void drawCentredText(TKGraphicsContext& context, const std::string& text, std::shared_ptr<const TKFont> font,
                     std::shared_ptr<const TKColor> color, const Size& size, double top) {
    const TKAttributedString string(text, TKTextAttributes{std::move(font), std::move(color), {}, {}});
    const TKTextLayout layout(string, size, 1);
    layout.drawInContextAtPoint(context, {(size.width - layout.size().width) / 2, top});
}

// The calendar's face for `date`: white in the base image's shape (the whole
// image without one), the weekday in red above the day of the month.
std::shared_ptr<TKImage> calendarFace(const Size& size, double scale, const std::shared_ptr<TKImage>& base,
                                      Date date) {
    // The block captures the arguments by reference, so it is valid only while this call lasts.
    return KSIcon::memoryMappedIconImageOfSizeScaleWithDrawing(size, scale, [&](TKGraphicsContext& context) {
        const Rect bounds{{0, 0}, size};
        // The clip has to be set before the fill, so that the white and both texts stay inside the
        // shape. The base serves as a mask only; its own picture is not drawn.
        if (base) {
            context.clipToMask(bounds, *base);
        }
        context.setFillColor(TKColor(1, 1));
        context.fillRect(bounds);

        // Read at each drawing, so a reload after a change of locale or time zone picks up the new
        // one.
        const Calendar calendar = Calendar::currentCalendar();
        DateFormatter weekdayFormatter;
        // The formatter shares the calendar's time zone, or near midnight the weekday could belong
        // to a different day than the number.
        weekdayFormatter.setTimeZone(calendar.timeZone());
        weekdayFormatter.setLocale(calendar.locale());
        // The full weekday name, such as "Wednesday" and not "Wed".
        weekdayFormatter.setDateFormat("EEEE");
        const int day = calendar.componentsFromDate(date).day.value_or(1);
        drawCentredText(context, weekdayFormatter.stringFromDate(date),
                        TKFont::systemFontOfSizeWeight(size.height * kWeekdayFontRatio, TKFontWeightMedium),
                        TKColor::withRedGreenBlueAlpha(0.96, 0.23, 0.19, 1), size,
                        size.height * kWeekdayTopRatio);
        drawCentredText(context, std::to_string(day),
                        TKFont::systemFontOfSizeWeight(size.height * kDayFontRatio, TKFontWeightLight),
                        TKColor::withWhiteAlpha(0.1, 1), size, size.height * kDayTopRatio);
    });
}

} // namespace

std::shared_ptr<KSCalendarApplicationIcon>
KSCalendarApplicationIcon::withApplication(const std::shared_ptr<KSApplication>& application) {
    return _makeWithApplication<KSCalendarApplicationIcon>(application);
}

// Registration waits for this step because sharedFromThis needs an object that a shared pointer
// already owns.
void KSCalendarApplicationIcon::_didInitWithApplication(const std::shared_ptr<KSApplication>& application) {
    KSApplicationIcon::_didInitWithApplication(application);
    const auto controller = KSShellServices::current().base().dateTimeController();
    controller->addObserver(sharedFromThis<KSCalendarApplicationIcon>());
    // An override date that is already set is treated as one that has just appeared: nothing is
    // listening yet, so the callback's stop finds no registration, and its reload draws the
    // overridden day.
    if (controller->overrideDate()) {
        controllerDidChangeOverrideDateFromDate(*controller, std::nullopt);
    } else {
        _startListeningForSignificantTimeChanges();
    }
}

KSCalendarApplicationIcon::~KSCalendarApplicationIcon() {
    // The controller may already be gone when the icon is destroyed, hence the lookup that can
    // give null.
    if (const auto controller = KSShellServices::current().base().dateTimeControllerIfExists()) {
        controller->removeObserver(this);
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void KSCalendarApplicationIcon::_startListeningForSignificantTimeChanges() {
    // The handler holds the icon weakly. A strong reference kept by the notification centre would
    // keep the icon alive, and the destructor that removes the registration would never run.
    std::weak_ptr<KSCalendarApplicationIcon> weakSelf = sharedFromThis<KSCalendarApplicationIcon>();
    NotificationCenter::defaultCenter()->addObserver(weakSelf,
                                                     std::string(KSSignificantTimeChangedNotification),
                                                     nullptr, [weakSelf](const Notification&) {
                                                         if (auto self = weakSelf.lock()) {
                                                             self->reloadIconImage();
                                                         }
                                                     });
}

void KSCalendarApplicationIcon::_stopListeningForSignificantTimeChanges() {
    NotificationCenter::defaultCenter()->removeObserver(this, KSSignificantTimeChangedNotification, nullptr);
}

// Listening changes only when an override appears or disappears. A move from one override date to
// another just redraws, so the notification is never registered a second time on top of the first.
void KSCalendarApplicationIcon::controllerDidChangeOverrideDateFromDate(
    KSDateTimeController& controller, std::optional<Date> previousOverrideDate) {
    const bool overridden = controller.overrideDate().has_value();
    if (!previousOverrideDate && overridden) {
        _stopListeningForSignificantTimeChanges();
    } else if (previousOverrideDate && !overridden) {
        _startListeningForSignificantTimeChanges();
    }
    reloadIconImage();
}

void KSCalendarApplicationIcon::localeChanged() {
    reloadIconImage();
    KSApplicationIcon::localeChanged();
}

// The qualified call inside the block reaches the base class's version; an unqualified one would
// come back here without end.
std::shared_ptr<TKImage> KSCalendarApplicationIcon::generateIconImage(int format) {
    return _compositedIconImageForFormatWithBaseImageProvider(
        format, [&] { return KSApplicationIcon::generateIconImage(format); });
}

std::shared_ptr<TKImage> KSCalendarApplicationIcon::getUnmaskedIconImage(int format) {
    return _compositedIconImageForFormatWithBaseImageProvider(
        format, [&] { return KSApplicationIcon::getUnmaskedIconImage(format); });
}

std::shared_ptr<TKImage> KSCalendarApplicationIcon::_compositedIconImageForFormatWithBaseImageProvider(
    int format, const std::function<std::shared_ptr<TKImage>()>& provider) {
    // The provider runs for every format, since its image is either the result itself or the mask
    // for the face.
    std::shared_ptr<TKImage> base = provider();
    if (format != iconFormatForLocation(KSIconLocation::HomeScreen)) {
        return base;
    }
    // Size and scale come from the base when there is one, so that the mask and the face cover the
    // same pixels.
    const Size size = base ? base->size() : KSIconView::defaultIconImageSize();
    const double scale = base ? base->scale() : KSScaleForIconImageFormat(format);
    // Asking the controller for the date, and not the system clock, is what lets an override date
    // show.
    return calendarFace(size, scale, base, KSShellServices::current().base().dateTimeController()->currentDate());
}
