#pragma once

#include <string_view>

// Compares two version strings with digit runs read as numbers, so "10.2"
// is above "9.3" and "10.10" above "10.9"; other characters compare as text.
// -1, 0 or 1.
int VGCompareVersions(std::string_view a, std::string_view b);
