#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Which install alert is due, in the order the flows are stored.
enum class KSSoftwareUpdateInstallAlertFlow : std::uint64_t {
    None = 0,
    AutoDownloadNotify = 1,          // an update is ready; tell the user
    ManualUserDownload = 2,          // the user downloaded it; offer installing with a countdown
    InstallTonightWithCountdown = 3, // install tonight was chosen
    InstallWithoutCountdown = 4,     // deferred; offer installing without a countdown
};

// How the next install alert was scheduled.
enum class KSSoftwareUpdateRepopStrategy : std::uint64_t {
    None = 0,
    Default = 1,
    Immediate = 2,
    ImmediateWithSmallBuffer = 3,
    OneMinute = 4,
    OneWeek = 5,
    UntilAble = 6,
};

enum class KSSoftwareUpdateInstallType : std::uint64_t { Now = 0, Tonight = 1 };

// "None" ... "InstallWithoutCountdown"; "Unknown" for any other value.
std::string KSSoftwareUpdateAlertFlowName(KSSoftwareUpdateInstallAlertFlow flow);
// "None" ... "Until Able"; empty for any other value.
std::optional<std::string> KSSoftwareUpdateRepopStrategyName(KSSoftwareUpdateRepopStrategy strategy);
// "Install Now" or "Install Tonight"; empty for any other value.
std::optional<std::string> KSSoftwareUpdateInstallOptionTitle(KSSoftwareUpdateInstallType type);
