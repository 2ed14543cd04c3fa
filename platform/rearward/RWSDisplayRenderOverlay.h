#pragma once

#include "rearward/RWSDisplayRenderOverlayDescriptor.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

class RWSDisplayRenderOverlayDismissAction;
class SWAnimationSettings;
class WKSDisplay;

// A picture the event server keeps on a display above everything the shell
// draws, so that the screen does not change while the shell restarts.
//
// An overlay is presented once, may then be frozen (its picture no longer
// follows the screen), and is dismissed once, fading out over the animation
// settings' delay and duration. From its presentation until its dismissal it
// is kept under the home, and it survives a restart of the shell: when the
// server starts again it shows the overlays it kept, each with a pending
// dismiss action for the new shell to take it away. Misuse (presenting twice,
// freezing or dismissing an overlay that is not presented) is refused with a
// log line. Main thread only.
class RWSDisplayRenderOverlay final : public Object {
public:
    // The descriptor is copied.
    explicit RWSDisplayRenderOverlay(const RWSDisplayRenderOverlayDescriptor& descriptor);

    // The overlay presented last on the display and not being dismissed, or nullptr.
    static std::shared_ptr<RWSDisplayRenderOverlay>
    existingOverlayForDisplay(const std::shared_ptr<WKSDisplay>& display);
    // The dismiss actions of the overlays kept from the shell's last run that
    // are still presented.
    static std::vector<std::shared_ptr<RWSDisplayRenderOverlayDismissAction>> pendingDismissActions();

    const RWSDisplayRenderOverlayDescriptor& descriptor() const { return _descriptor; }
    const std::string& name() const { return _descriptor.name(); }
    const std::shared_ptr<WKSDisplay>& display() const { return _descriptor.display(); }
    TKInterfaceOrientation interfaceOrientation() const { return _descriptor.interfaceOrientation(); }

    // "overlayPresent"
    void present();
    // "overlayFreeze"
    void freeze();
    // "overlayDismiss", then "overlayDismissed" when the fade has ended. No
    // settings dismisses it at once.
    void dismissWithAnimation(const std::shared_ptr<const SWAnimationSettings>& settings);

    // On the display: from the presentation until the dismissal's fade ends.
    bool isPresented() const { return _phase == Phase::Presented || _phase == Phase::Dismissing; }
    bool isDismissing() const { return _phase == Phase::Dismissing; }
    bool isFrozen() const { return _frozen; }

    // The descriptor's value form with "frozen" added: the form the overlay is kept in.
    Value valueForm() const;
    // "<RWSDisplayRenderOverlay: 0x...; name = ...; display = Main; presented = YES; frozen = NO>"
    std::string description() const override;

    // For the registry: an overlay kept from the last run, shown again.
    void _restoreFrozen(bool frozen);

private:
    enum class Phase { Created, Presented, Dismissing, Dismissed };

    // Refuses (logged) what an overlay that is not presented cannot do.
    bool _isPresentedFor(const char* operation) const;
    void _finishDismissal();

    const RWSDisplayRenderOverlayDescriptor _descriptor;
    Phase _phase = Phase::Created;
    bool _frozen = false;
};
