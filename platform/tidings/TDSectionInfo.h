#pragma once

#include "tidings/TDBulletin.h"

#include <cstdint>
#include <string>
#include <vector>

// The push-settings bit that lets a section's application show a badge.
inline constexpr std::uint64_t TDSectionPushSettingsBadges = 1 << 3;

// The settings of one section (an application's bulletins) as the bulletin
// server keeps them. A data provider gives its section's defaults when it
// registers.
struct TDSectionInfo {
    // A fresh section of `sectionType` (0 for an application's own section).
    static TDSectionInfo defaultSectionInfoForType(std::int64_t sectionType) {
        TDSectionInfo info;
        info.sectionType = sectionType;
        return info;
    }

    std::int64_t sectionType = 0;
    std::string sectionID;
    // Hidden from the settings application's notification list.
    bool suppressFromSettings = false;
    bool showsInLockScreen = false;
    // A bit set of the ways bulletins of the section may alert.
    std::uint64_t pushSettings = 0;
    std::int64_t alertType = 0;
    // How the section's bulletins show on a car screen.
    std::int64_t roadlinkSetting = 0;
    // The icon its bulletins show, and whether they show as critical.
    std::optional<TDSectionIcon> icon;
    bool displaysCriticalBulletins = false;
    // Kinds within the section with settings of their own (a subsection's
    // own identifier is `subsectionID`).
    std::string subsectionID;
    std::vector<TDSectionInfo> subsections;

    bool operator==(const TDSectionInfo&) const = default;
};
