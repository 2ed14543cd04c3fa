#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <vector>

class KSSecureWindow;
class RunLoopTimer;
class TKColor;
class TKScreen;
class TKView;

// Covers one screen with a colour for a moment and fades it out: the
// feedback of a screenshot (white) and of a few debugging aids. Requests made
// while the cover shows extend the hold (the fade starts 0.1 s after the last
// one) and keep its colour; every completion queued runs, in order, once the
// fade has ended. Main thread only.
class KSScreenFlash final : public Object {
public:
    using Completion = std::function<void()>;

    static constexpr double kHoldDuration = 0.1;
    static constexpr double kFadeDuration = 1.0;

    // nullptr is the main screen. No window is made until the first flash.
    explicit KSScreenFlash(std::shared_ptr<TKScreen> screen);

    // The shared flasher of the toolkit's main screen, made on first use.
    static std::shared_ptr<KSScreenFlash> create();

    const std::shared_ptr<TKScreen>& screen() const { return _screen; }

    void flashWhiteWithCompletion(Completion completion);
    void flashColorWithCompletion(std::shared_ptr<const TKColor> color, Completion completion);

    // The cover's window while it shows; nullptr otherwise.
    const std::shared_ptr<KSSecureWindow>& window() const { return _flashWindow; }

private:
    void _orderWindowFrontAndThenOutWithColor(const std::shared_ptr<const TKColor>& color);
    void _createUIWithColor(const std::shared_ptr<const TKColor>& color);
    // Starts the fade 0.1 s from now (in every run-loop mode), replacing a
    // pending start.
    void _scheduleOrderOut();
    void _cancelOrderOut();
    void _orderWindowOut();
    void _tearDown();

    std::vector<Completion> _flashCompletionBlocks;
    const std::shared_ptr<TKScreen> _screen;
    std::shared_ptr<KSSecureWindow> _flashWindow;
    std::shared_ptr<TKView> _flashView;
    std::shared_ptr<RunLoopTimer> _orderOutTimer;
    bool _windowVisible = false;
};
