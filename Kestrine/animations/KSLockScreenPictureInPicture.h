#pragma once

#include <memory>

class KSWindow;

// The floating picture-in-picture window, which the zoom from the lock screen
// into an application carries along and then shows again (the lock screen
// hid it). The shell registers it when it starts (the shell's tests before
// each test); without one nothing floats.
class KSLockScreenPictureInPicture {
public:
    virtual ~KSLockScreenPictureInPicture() = default;

    // nullptr while nothing floats.
    virtual std::shared_ptr<KSWindow> pictureInPictureWindow() = 0;
    virtual void showPictureInPictureWindowHiddenByLockScreen() = 0;
};
