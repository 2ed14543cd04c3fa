/*
 * Builds an immutable record of how an application launches by reducing the launch storyboard name
 * in its info dictionary to a bare identifier.
 */
#include "vistage/VGApplicationLaunchCompatibilityInfo.h"

#include "vistage/VGApplicationSnapshot.h"

#include "welkin/WKApplicationInfo.h"

#include <filesystem>

std::shared_ptr<const VGApplicationLaunchCompatibilityInfo>
VGApplicationLaunchCompatibilityInfo::compatibilityInfoForAppInfo(
    const std::shared_ptr<const WKApplicationInfo>& info) {
    if (!info) {
        return nullptr;
    }
    std::optional<LaunchInterface> launchInterface;
    if (const std::optional<std::string> name = info->infoDictionary()[VGLaunchStoryboardNameKey].asString()) {
        // Interface files are named with or without their extension.
        const std::string stem = std::filesystem::path(*name).stem().string();
        // stem() has dropped any directory and the last extension, and normalizing trims spaces
        // and a ".png" ending, so "Launch.storyboard" gives "Launch". A missing or blank name
        // leaves the interface unset, but a record is still returned; the controller then passes
        // over that application.
        if (std::optional<std::string> identifier = VGApplicationSnapshot::normalizeSnapshotName(stem)) {
            launchInterface = LaunchInterface{std::move(*identifier)};
        }
    }
    return std::make_shared<const VGApplicationLaunchCompatibilityInfo>(info->bundleIdentifier(),
                                                                        std::move(launchInterface));
}

VGApplicationLaunchCompatibilityInfo::VGApplicationLaunchCompatibilityInfo(
    std::string bundleIdentifier, std::optional<LaunchInterface> defaultLaunchInterface)
    : _bundleIdentifier(std::move(bundleIdentifier)),
      _defaultLaunchInterface(std::move(defaultLaunchInterface)) {}
