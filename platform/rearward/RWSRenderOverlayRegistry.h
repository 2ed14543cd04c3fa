#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

class RWSDisplayRenderOverlay;
class RWSDisplayRenderOverlayDismissAction;
class WKSDisplay;

// The render overlays on the displays, and their keeping across restarts of
// the shell in "Rearward/RenderOverlays.plist" of the home's Library folder
// (written atomically whenever the presented overlays change).
//
// Made on first use, it shows again the overlays the file holds; a file that
// cannot be read is logged and kept aside, and an entry that is damaged or
// names a display that is gone is logged and dropped. Main thread only.
class RWSRenderOverlayRegistry final : public Object {
public:
    static std::shared_ptr<RWSRenderOverlayRegistry> sharedInstance();
    static std::shared_ptr<RWSRenderOverlayRegistry> sharedInstanceIfExists();

    static std::string storePath();

    RWSRenderOverlayRegistry();

    // Presented overlays, oldest first.
    std::vector<std::shared_ptr<RWSDisplayRenderOverlay>> presentedOverlays() const { return _overlays; }
    std::shared_ptr<RWSDisplayRenderOverlay>
    existingOverlayForDisplay(const std::shared_ptr<WKSDisplay>& display) const;
    std::vector<std::shared_ptr<RWSDisplayRenderOverlayDismissAction>> pendingDismissActions() const;
    // A presented overlay's descriptor locks the backlight.
    bool locksBacklight() const;

    // An array of the presented overlays' value forms with "dismissing" added, oldest first.
    Value valueForm() const;

    // For the overlays.
    void _overlayDidPresent(const std::shared_ptr<RWSDisplayRenderOverlay>& overlay);
    void _overlayDidFreeze();
    void _overlayWillDismiss();
    void _overlayDidFinishDismissal(const RWSDisplayRenderOverlay* overlay);

private:
    void _restore();
    void _save() const;

    std::vector<std::shared_ptr<RWSDisplayRenderOverlay>> _overlays;
    std::vector<std::shared_ptr<RWSDisplayRenderOverlayDismissAction>> _restoredDismissActions;
};
