/*
 * Builds an ICU formatter from the current settings and uses it to turn dates into text. Every
 * setter stores its value and rebuilds at once, so the formatter matches the settings whenever a
 * setter returns. A failed build leaves no formatter, which the reading methods report as an empty
 * string. Formatting locks the formatter's mutex, but the setters replace the pointer without a
 * lock, so settings must not change while another thread uses the same object.
 */
#include "foundation/DateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <mutex>

struct DateFormatter::Formatter {
    // ICU formatters change as they format, so one call at a time.
    mutable std::mutex mutex;
    // Owners hold a const Formatter, yet the pointer still gives them a changeable format, so the
    // compiler does not enforce the rule: take the mutex before touching it.
    std::unique_ptr<icu::DateFormat> format;
};

namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
    switch (style) {
    case DateFormatter::Style::None:
        return icu::DateFormat::kNone;
    case DateFormatter::Style::Short:
        return icu::DateFormat::kShort;
    case DateFormatter::Style::Medium:
        return icu::DateFormat::kMedium;
    case DateFormatter::Style::Long:
        return icu::DateFormat::kLong;
    case DateFormatter::Style::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

} // namespace

DateFormatter::DateFormatter() : _timeZone(TimeZone::systemTimeZone()), _locale(Locale::currentLocale()) {
    rebuild();
}

void DateFormatter::setDateStyle(Style style) {
    _dateStyle = style;
    rebuild();
}

void DateFormatter::setTimeStyle(Style style) {
    _timeStyle = style;
    rebuild();
}

void DateFormatter::setDateFormat(std::string pattern) {
    _dateFormat = std::move(pattern);
    rebuild();
}

void DateFormatter::setTimeZone(TimeZone timeZone) {
    _timeZone = std::move(timeZone);
    rebuild();
}

void DateFormatter::setLocale(Locale locale) {
    _locale = std::move(locale);
    rebuild();
}

void DateFormatter::rebuild() {
    // A copy made before keeps the ICU formatter it shares, which still matches its settings.
    _formatter = nullptr;
    const icu::Locale locale(_locale.localeIdentifier().c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> format;
    // The pattern wins over the styles. Clearing it brings them back, since they are kept while it
    // is in use.
    if (!_dateFormat.empty()) {
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(_dateFormat), locale,
                                                         status);
    } else if (_dateStyle != Style::None || _timeStyle != Style::None) {
        // One style may be None: a None date with a Short time gives the time alone. This factory
        // takes no status and reports failure by returning null, hence both checks below.
        format.reset(
            icu::DateFormat::createDateTimeInstance(icuStyle(_dateStyle), icuStyle(_timeStyle), locale));
    }
    if (format == nullptr || U_FAILURE(status)) {
        return;
    }
    // The format takes ownership of the new time zone, so nothing here deletes it. Without this
    // call it would use ICU's default zone.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(_timeZone.name())));
    auto formatter = std::make_shared<Formatter>();
    formatter->format = std::move(format);
    _formatter = std::move(formatter);
}

std::string DateFormatter::stringFromDate(Date date) const {
    if (_formatter == nullptr) {
        return {};
    }
    icu::UnicodeString text;
    {
        std::lock_guard lock(_formatter->mutex);
        // ICU counts time in milliseconds since 1970, while Date gives seconds.
        _formatter->format->format(date.timeIntervalSince1970() * 1000.0, text);
    }
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string DateFormatter::effectiveDateFormat() const {
    if (_formatter == nullptr) {
        return {};
    }
    icu::UnicodeString pattern;
    {
        std::lock_guard lock(_formatter->mutex);
        // Only a SimpleDateFormat can tell its pattern; another kind of ICU format gives an empty
        // string.
        const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(_formatter->format.get());
        if (simple == nullptr) {
            return {};
        }
        simple->toPattern(pattern);
    }
    std::string result;
    pattern.toUTF8String(result);
    return result;
}

std::string DateFormatter::dateFormatFromTemplate(const std::string& skeleton, const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(locale.localeIdentifier().c_str()), status));
    if (U_FAILURE(status) || generator == nullptr) {
        return {};
    }
    // The generator picks the order, separators and hour cycle from the locale, so the result can
    // differ from the skeleton in more than spacing. Being a pattern, it can go straight to
    // setDateFormat.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status)) {
        return {};
    }
    std::string result;
    pattern.toUTF8String(result);
    return result;
}
