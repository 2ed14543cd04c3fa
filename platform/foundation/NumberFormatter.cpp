/*
 * Keeps an ICU formatter ready for the current style and locale: the constructor and both setters
 * go through rebuild(), and formatting only reads the result.
 */
#include "foundation/NumberFormatter.h"

#include <unicode/numberformatter.h>

struct NumberFormatter::Formatter {
    icu::number::LocalizedNumberFormatter format;
};

NumberFormatter::NumberFormatter() : _locale(Locale::currentLocale()) {
    rebuild();
}

void NumberFormatter::setNumberStyle(Style style) {
    _numberStyle = style;
    rebuild();
}

void NumberFormatter::setLocale(Locale locale) {
    _locale = std::move(locale);
    rebuild();
}

void NumberFormatter::rebuild() {
    namespace number = icu::number;
    const auto base = number::NumberFormatter::withLocale(icu::Locale(_locale.localeIdentifier().c_str()));
    // The percent unit adds just the sign, so the scale supplies the factor of 100: 0.256 becomes
    // 25.6 and prints as "26%" in English. A new formatter replaces the old one, so copies sharing
    // the old one are unaffected.
    _formatter = std::make_shared<const Formatter>(
        Formatter{_numberStyle == Style::Percent ? base.unit(icu::MeasureUnit::getPercent())
                                                       .scale(number::Scale::powerOfTen(2))
                                                       .precision(number::Precision::integer())
                                                 : base.precision(number::Precision::maxFraction(3))});
}

std::string NumberFormatter::stringFromNumber(double number) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = _formatter->format.formatDouble(number, status).toString(status);
    std::string result;
    // A failure in either ICU step gives an empty string.
    if (U_SUCCESS(status)) {
        text.toUTF8String(result);
    }
    return result;
}
