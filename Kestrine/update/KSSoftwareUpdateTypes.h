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

// The style of the install alert: telling of an automatic download, offering
// installation with a countdown, or without one.
enum class KSSoftwareUpdateInstallAlertStyle : std::uint64_t {
    AutoDownload = 0,
    InstallWithCountdown = 1,
    InstallWithoutCountdown = 2,
};
// "Auto-download", "Install with countdown", "Install without countdown"; empty for any other value.
std::optional<std::string> KSSoftwareUpdateInstallModeDescription(KSSoftwareUpdateInstallAlertStyle style);

// Why an update cannot be installed now, as bits. The low six are the
// manager's unmet installation constraints; the shell adds the rest.
using KSSoftwareUpdateNonInstallableReason = std::uint64_t;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonBatteryLow = 1ull << 0;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonNetworkRequired = 1ull << 1;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonInsufficientDiskSpace = 1ull << 2;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonCloudRestore = 1ull << 3;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonKeybagRequired = 1ull << 4;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonPasscodeLocked = 1ull << 5;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonHostRestore = 1ull << 19;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonPhoneCall = 1ull << 20;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonAppSync = 1ull << 21;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonAlreadyInstalling = 1ull << 22;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonTemporaryDelay = 1ull << 23;
inline constexpr KSSoftwareUpdateNonInstallableReason KSSoftwareUpdateReasonNotInstallable = 1ull << 24;

// Where an install-now request came from.
enum class KSSoftwareUpdateInstallSource : std::uint64_t { User = 0, CountdownTimer = 1 };

// How an installation the manager has started was asked for.
struct KSSoftwareUpdateInstallOptions {
    bool automaticInstallAttempt = false; // an unattended installation of the night window
    bool installDark = false;             // the device reboots with the screen off

    // "<KSSoftwareUpdateInstallOptions InstallDark=NO AutomaticInstallAttempt=NO>"
    std::string description() const;
};
