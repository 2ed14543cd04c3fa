#pragma once

#include "foundation/Value.h"

#include <cstdint>
#include <string>

// The software-update manager's error domain, and the codes and user-info keys
// the shell looks at.
inline constexpr const char* SUErrorDomain = "com.orvane.softwareupdateservices.errors";
inline constexpr std::int64_t SUErrorCodeNotEnoughSpace = 6;
inline constexpr std::int64_t SUErrorCodeUpdateNotInstallable = 3;
inline constexpr std::int64_t SUErrorCodeNoUpdateDownloaded = 11;
inline constexpr std::int64_t SUErrorCodeInstallationTemporarilyDelayed = 13;
inline constexpr std::int64_t SUErrorCodeAlreadyInstalling = 14;
inline constexpr std::int64_t SUErrorCodeDescriptorNotInstallable = 18;
inline constexpr std::int64_t SUErrorCodeVerificationFailed = 19;
inline constexpr std::int64_t SUErrorCodeInstallationConstraintsUnmet = 20;
inline constexpr std::int64_t SUErrorCodeUpdateUnavailable = 25;
// The bits of the constraints an installation is waiting for (an integer).
inline constexpr const char* SUInstallationConstraintsUnmetKey = "SUInstallationConstraintsUnmet";
// The user cancelled the download (a boolean).
inline constexpr const char* SUUserRequestedCancellationKey = "SUUserRequestedCancellation";
// An automatic download that failed will be tried again (a boolean).
inline constexpr const char* SUAutoDownloadWillRetryKey = "SUAutoDownloadWillRetry";

// An error of the manager, with its domain, code and user info (a dictionary).
struct SUError {
    std::string domain = SUErrorDomain;
    std::int64_t code = 0;
    Value userInfo;

    bool isUpdateError(std::int64_t wanted) const { return domain == SUErrorDomain && code == wanted; }
    std::string description() const;
};
