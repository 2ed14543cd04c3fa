#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The shell's own strings: table "Kestrine" of the shell's bundle, the folder
// "Kestrine" in the program's resources. A key the table lacks answers itself.
// Safe from any thread.
inline constexpr std::string_view KSIconStringTable = "Kestrine";
std::string KSIconLocalizedString(std::string_view key);
// The same from another table of the shell's bundle.
std::string KSIconLocalizedStringFromTable(std::string_view key, std::string_view table);

// The text of `format` with `name` in its one placeholder: the first "%@" (or
// "%1$@"). Nothing else in the format is taken as a placeholder: "%%" reads
// as "%", and every other "%" sequence (a second "%@", "%s", "%n", ...) stays
// as written, so that a format from outside the shell (an application's
// strings) can never make the formatting read what it was not given.
std::string KSIconStringWithName(std::string_view format, std::string_view name);
// The same with several names, filling the placeholders in order ("%@", or
// "%1$@", "%2$@", ... numbered in the names' order).
std::string KSIconStringWithNames(std::string_view format, std::initializer_list<std::string_view> names);
