#pragma once

#include <cstdint>
#include <limits>

// A three-state flag of a settings record: yes, no, or not set at all. "Not
// set" is what a record answers for a key that holds no flag, and storing it
// removes the key, so a merge never overwrites a flag with "not set".
using SWSettingFlag = std::int64_t;

constexpr SWSettingFlag SWSettingFlagNo = 0;
constexpr SWSettingFlag SWSettingFlagYes = 1;
constexpr SWSettingFlag SWSettingFlagNotSet = std::numeric_limits<std::int64_t>::max();

// Yes or no.
constexpr SWSettingFlag SWSettingFlagForBool(bool value) {
    return value ? SWSettingFlagYes : SWSettingFlagNo;
}

// Yes, or not set: for flags that only ever add a behaviour, so that a NO
// leaves whatever another record says in place.
constexpr SWSettingFlag SWSettingFlagIfYes(bool value) {
    return value ? SWSettingFlagYes : SWSettingFlagNotSet;
}

// True only for yes; not set is not yes.
constexpr bool SWSettingFlagIsYes(SWSettingFlag flag) {
    return flag == SWSettingFlagYes;
}

// True only for an explicit no; not set is not no.
constexpr bool SWSettingFlagIsExplicitNo(SWSettingFlag flag) {
    return flag == SWSettingFlagNo;
}
