#pragma once

#include "foundation/Locale.h"

#include <memory>
#include <string>

// Turns numbers into text for people, in a locale: decimal ("1,234.568", at
// most three fraction digits) or percent (0.25 is "25%", whole percents).
// Starts as decimal in the current locale as it is when it is made.
class NumberFormatter {
public:
    enum class Style { Decimal = 1, Percent = 3 };

    NumberFormatter();

    Style numberStyle() const { return _numberStyle; }
    void setNumberStyle(Style style);
    const Locale& locale() const { return _locale; }
    void setLocale(Locale locale);

    std::string stringFromNumber(double number) const;

private:
    struct Formatter;
    void rebuild();

    Style _numberStyle = Style::Decimal;
    Locale _locale;
    std::shared_ptr<const Formatter> _formatter;
};
