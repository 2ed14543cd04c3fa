#pragma once

#include <string>

class NumberFormatter;

// A fraction (0.57) as a percent in the current locale, wrapped in a
// left-to-right embedding when the text has a "%", else in a right-to-left one.
std::string KSFormattedPercentStringForNumber(double number);
// The same with a percent formatter of the caller's.
std::string KSFormattedPercentStringWithFormatter(const NumberFormatter& formatter, double number);
