#pragma once

#include "foundation/Date.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"

#include <memory>
#include <string>

// Turns dates into text for people: by date and time styles, or by a fixed
// pattern ("yyyy-MM-dd HH:mm:ss zzz"), in a time zone and a locale. Starts
// with no styles, in the system time zone and the current locale as they are
// when it is made. Formatting may happen on several threads at once.
class DateFormatter {
public:
    enum class Style { None = 0, Short = 1, Medium = 2, Long = 3, Full = 4 };

    DateFormatter();

    Style dateStyle() const { return _dateStyle; }
    void setDateStyle(Style style);
    Style timeStyle() const { return _timeStyle; }
    void setTimeStyle(Style style);
    // A pattern in the Unicode date-field symbols; while it is not empty it
    // replaces the styles.
    const std::string& dateFormat() const { return _dateFormat; }
    void setDateFormat(std::string pattern);
    const TimeZone& timeZone() const { return _timeZone; }
    void setTimeZone(TimeZone timeZone);
    const Locale& locale() const { return _locale; }
    void setLocale(Locale locale);

    // Empty when both styles are None and there is no pattern, or when the
    // pattern is malformed.
    std::string stringFromDate(Date date) const;

    // The pattern in use: the fixed pattern, or the one the styles give in
    // this locale ("h:mm a"); empty when there is none.
    std::string effectiveDateFormat() const;
    // The locale's own pattern for the fields of `skeleton` ("j" gives the
    // locale's hour: "H時" or "h a"); empty when the skeleton is malformed.
    static std::string dateFormatFromTemplate(const std::string& skeleton, const Locale& locale);

private:
    struct Formatter;
    void rebuild();

    Style _dateStyle = Style::None;
    Style _timeStyle = Style::None;
    std::string _dateFormat;
    TimeZone _timeZone;
    Locale _locale;
    std::shared_ptr<const Formatter> _formatter;
};
