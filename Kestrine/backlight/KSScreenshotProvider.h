#pragma once

#include "foundation/Object.h"

#include <memory>

class KSScreenFlash;
class TKImage;
class TKScreen;

// One screen's part of one screenshot request: its picture and the flasher
// that shows it was taken.
class KSScreenshotProvider {
public:
    virtual ~KSScreenshotProvider() = default;

    // nullptr when the screen cannot be captured.
    virtual std::shared_ptr<TKImage> captureScreenshot() = 0;
    virtual const std::shared_ptr<TKScreen>& screen() const = 0;
    virtual const std::shared_ptr<KSScreenFlash>& flasher() const = 0;
};

// Any screen: the visible windows composited at the screen's scale, upright
// in the screen's portrait space, with a flasher of its own. Main thread only.
class KSDefaultScreenshotProvider : public Object, public KSScreenshotProvider {
public:
    explicit KSDefaultScreenshotProvider(std::shared_ptr<TKScreen> screen);

    std::shared_ptr<TKImage> captureScreenshot() override;
    const std::shared_ptr<TKScreen>& screen() const override { return _screen; }
    const std::shared_ptr<KSScreenFlash>& flasher() const override { return _flasher; }

protected:
    KSDefaultScreenshotProvider(std::shared_ptr<TKScreen> screen, std::shared_ptr<KSScreenFlash> flasher);

private:
    const std::shared_ptr<TKScreen> _screen;
    const std::shared_ptr<KSScreenFlash> _flasher;
};

// The main screen: the picture is turned to the shell's interface
// orientation, so a landscape interface gives a landscape picture, and the
// flash is the main screen's shared one.
class KSMainScreenScreenshotProvider final : public KSDefaultScreenshotProvider {
public:
    explicit KSMainScreenScreenshotProvider(std::shared_ptr<TKScreen> screen);

    std::shared_ptr<TKImage> captureScreenshot() override;
};
