#include "update/KSSoftwareUpdateTypes.h"

#include <array>

std::string KSSoftwareUpdateAlertFlowName(KSSoftwareUpdateInstallAlertFlow flow) {
    static constexpr std::array<const char*, 5> kNames = {
        "None", "AutoDownloadNotify", "ManualUserDownload", "InstallTonightWithCountdown", "InstallWithoutCountdown"};
    const auto index = static_cast<std::uint64_t>(flow);
    return index < kNames.size() ? kNames[index] : "Unknown";
}

std::optional<std::string> KSSoftwareUpdateRepopStrategyName(KSSoftwareUpdateRepopStrategy strategy) {
    static constexpr std::array<const char*, 7> kNames = {
        "None", "Default", "Immediate", "Immediate with small buffer", "1 Minute", "1 Week", "Until Able"};
    const auto index = static_cast<std::uint64_t>(strategy);
    if (index >= kNames.size()) {
        return std::nullopt;
    }
    return kNames[index];
}

std::optional<std::string> KSSoftwareUpdateInstallOptionTitle(KSSoftwareUpdateInstallType type) {
    switch (type) {
    case KSSoftwareUpdateInstallType::Now:
        return "Install Now";
    case KSSoftwareUpdateInstallType::Tonight:
        return "Install Tonight";
    }
    return std::nullopt;
}

std::optional<std::string> KSSoftwareUpdateInstallModeDescription(KSSoftwareUpdateInstallAlertStyle style) {
    switch (style) {
    case KSSoftwareUpdateInstallAlertStyle::AutoDownload:
        return "Auto-download";
    case KSSoftwareUpdateInstallAlertStyle::InstallWithCountdown:
        return "Install with countdown";
    case KSSoftwareUpdateInstallAlertStyle::InstallWithoutCountdown:
        return "Install without countdown";
    }
    return std::nullopt;
}

std::string KSSoftwareUpdateInstallOptions::description() const {
    return std::string("<KSSoftwareUpdateInstallOptions InstallDark=") + (installDark ? "YES" : "NO") +
           " AutomaticInstallAttempt=" + (automaticInstallAttempt ? "YES" : "NO") + ">";
}
