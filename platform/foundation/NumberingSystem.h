#pragma once

#include "foundation/Locale.h"

#include <string>

// The international preferences' numbering system of a locale: the digits it
// writes numbers with, by name. The one the identifier names
// ("ar-EG-u-nu-latn", "hi@numbers=deva"), else the usual one of its language
// ("arab" for Arabic, "arabext" for Persian, "latn" otherwise).
std::string NumberingSystemForLocale(const Locale& locale);
