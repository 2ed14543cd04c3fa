#pragma once

#include <string>

// A fraction (0.57) as a percent in the current locale, wrapped in a
// left-to-right embedding when the text has a "%", else in a right-to-left one.
std::string KSFormattedPercentStringForNumber(double number);
