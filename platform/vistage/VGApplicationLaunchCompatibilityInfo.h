#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class WKApplicationInfo;

// The info-dictionary keys of an application's launch interface: one file's
// name, or a dictionary of them.
inline constexpr std::string_view VGLaunchStoryboardNameKey = "TKLaunchStoryboardName";
inline constexpr std::string_view VGLaunchStoryboardsKey = "TKLaunchStoryboards";

// How an application that leaves its launch images to the library launches:
// the launch interface its info dictionary declares ("TKLaunchStoryboardName").
class VGApplicationLaunchCompatibilityInfo final : public Object {
public:
    // One launch interface: its identifier is the interface file's name
    // without an extension.
    struct LaunchInterface {
        std::string identifier;
    };

    // nullptr without information.
    static std::shared_ptr<const VGApplicationLaunchCompatibilityInfo>
    compatibilityInfoForAppInfo(const std::shared_ptr<const WKApplicationInfo>& info);

    VGApplicationLaunchCompatibilityInfo(std::string bundleIdentifier,
                                         std::optional<LaunchInterface> defaultLaunchInterface);

    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    // Nothing when the application declares no launch interface.
    const std::optional<LaunchInterface>& defaultLaunchInterface() const { return _defaultLaunchInterface; }

private:
    const std::string _bundleIdentifier;
    const std::optional<LaunchInterface> _defaultLaunchInterface;
};
