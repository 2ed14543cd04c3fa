#pragma once

#include "toolkit/TKViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TKColor;
class KSUIPasscodeLockView;
class KSUIPasscodeLockViewDelegate;

// Hosts the emergency-call dialer, which the dialer service draws: the number
// typed so far, a keypad and a cancel button. Its owner subclasses it to hear
// the dialer's close request and the service's end, and to tint the dialer's
// background. Main thread only.
class KSUIEmergencyCallHostViewController : public TKViewController {
public:
    using HostFactory = std::function<std::shared_ptr<KSUIEmergencyCallHostViewController>()>;
    using RequestCompletion = std::function<void(std::shared_ptr<KSUIEmergencyCallHostViewController>)>;

    // Whether the dialer service hands out dialers (the simulated device's
    // switch; on by default).
    static void setAvailable(bool available);

    KSUIEmergencyCallHostViewController() = default;

    // The dialer's own close request (its cancel button): nothing here.
    virtual void dismiss() {}
    // The dialer service ended, with its error if any: nothing here.
    virtual void viewServiceDidTerminateWithError(const std::optional<std::string>& error);
    // The host's view left the screen for a while (the lock screen paged
    // away from it): the dialer's keypad lets the keyboard go until it is
    // tapped again.
    void noteViewMovedOffscreenTemporarily();
    // The service ends (a crash, or the device's service going away); the host hears of it.
    void terminateViewServiceWithError(const std::optional<std::string>& error);

    // The toolkit background style the dialer asked to be drawn over; the
    // background takes the colour tintColorForBackgroundStyle answers for it
    // (white until a style is set, or when there is no tint).
    const std::optional<std::int64_t>& backgroundStyle() const { return _backgroundStyle; }
    void setBackgroundStyle(std::int64_t style);
    // The colour to tint the dialer's background with for the style, and
    // the blur radius behind it when asked; none and no blur here.
    virtual std::shared_ptr<const TKColor> tintColorForBackgroundStyle(std::int64_t style,
                                                                       double* outBlurRadius) const;

    void loadView() override;

protected:
    // Answers later, on the main queue, with a new host made by `make`,
    // connected to the dialer service, or with none while the service hands
    // out no dialers. Subclasses give it their own class-level request.
    static void requestHostWithFactoryCompletion(HostFactory make, RequestCompletion completion);

private:
    void _updateBackground();

    std::optional<std::int64_t> _backgroundStyle;
    std::shared_ptr<KSUIPasscodeLockView> _keypad;
    std::shared_ptr<KSUIPasscodeLockViewDelegate> _keypadDelegate;
};
