#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

// An application that can continue its video in a floating window, as the
// library knows it: its process, its bundle, the size of its video, and
// whether it asks to start on its own when it goes to the background. An
// immutable record.
class HGPictureInPictureApplication final : public Object {
public:
    HGPictureInPictureApplication(std::int32_t processIdentifier, std::string bundleIdentifier,
                                  const Size& videoSize, bool startsAutomatically);

    std::int32_t processIdentifier() const { return _processIdentifier; }
    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    // The natural size of the video; only its aspect matters to a host.
    const Size& videoSize() const { return _videoSize; }
    // The application lets its video go into a floating window when it leaves the screen.
    bool startsAutomatically() const { return _startsAutomatically; }

    // "<HGPictureInPictureApplication: 0x...; pid = 42; bundleIdentifier = com.example.video>"
    std::string description() const override;

private:
    std::int32_t _processIdentifier;
    std::string _bundleIdentifier;
    Size _videoSize;
    bool _startsAutomatically;
};
