#pragma once

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class WKSDisplay;

// The launch a generated launch image is for: where, how large, with which
// status bar (0 hidden, 1 normal, 2 double height), in which orientation,
// for which URL scheme and launch interface (none: the default one). A value:
// copies are independent.
class VGLaunchStateRequest final {
public:
    const std::shared_ptr<const WKSDisplay>& display() const { return _display; }
    void setDisplay(std::shared_ptr<const WKSDisplay> display) { _display = std::move(display); }
    const std::string& groupID() const { return _groupID; }
    void setGroupID(std::string groupID) { _groupID = std::move(groupID); }
    const Size& referenceSize() const { return _referenceSize; }
    void setReferenceSize(const Size& size) { _referenceSize = size; }
    // The size the application's content is laid out at within the
    // reference size (a narrow side element); the reference size unless set.
    Size naturalSize() const { return _naturalSize.value_or(_referenceSize); }
    void setNaturalSize(const Size& size) { _naturalSize = size; }
    std::int64_t statusBarState() const { return _statusBarState; }
    void setStatusBarState(std::int64_t state) { _statusBarState = state; }
    std::int64_t interfaceOrientation() const { return _interfaceOrientation; }
    void setInterfaceOrientation(std::int64_t orientation) { _interfaceOrientation = orientation; }
    const std::optional<std::string>& urlSchemeName() const { return _urlSchemeName; }
    void setURLSchemeName(std::optional<std::string> scheme) { _urlSchemeName = std::move(scheme); }
    const std::optional<std::string>& launchInterfaceIdentifier() const { return _launchInterfaceIdentifier; }
    void setLaunchInterfaceIdentifier(std::optional<std::string> identifier) {
        _launchInterfaceIdentifier = std::move(identifier);
    }

private:
    std::shared_ptr<const WKSDisplay> _display;
    std::string _groupID;
    Size _referenceSize;
    std::optional<Size> _naturalSize;
    std::int64_t _statusBarState = 1;
    std::int64_t _interfaceOrientation = 1;
    std::optional<std::string> _urlSchemeName;
    std::optional<std::string> _launchInterfaceIdentifier;
};
