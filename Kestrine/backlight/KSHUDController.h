#pragma once

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <string_view>

class KSHUDView;
class KSHUDWindow;
class TKView;

// Posted in process, with the controller as object, when the HUD window goes.
inline constexpr std::string_view KSHUDControllerDidDismissHUDWindowNotification =
    "KSHUDControllerDidDismissHUDWindowNotification";

// Shows one HUD at a time in its own window over everything: presenting a
// HUD of the same or a higher level replaces the one shown, a lower one is
// ignored; after its delay the HUD fades out over 1 s and its window goes.
// The shell turns the HUD as its active interface orientation changes. A
// registry singleton; main thread only.
class KSHUDController final : public Object {
public:
    static std::shared_ptr<KSHUDController> create();
    ~KSHUDController() override;

    // A delay below 0 keeps the HUD until hideHUDView.
    void presentHUDViewAutoDismissWithDelay(const std::shared_ptr<KSHUDView>& view, double delay);
    void presentHUDView(const std::shared_ptr<KSHUDView>& view) { presentHUDViewAutoDismissWithDelay(view, -1); }
    // Fades the HUD out now.
    void hideHUDView();
    // The HUD shown, not while it fades out.
    std::shared_ptr<KSHUDView> visibleHUDView() const;
    std::shared_ptr<KSHUDView> visibleOrFadingHUDView() const;
    const std::shared_ptr<KSHUDWindow>& hudWindow() const { return _hudWindow; }
    // Turns the HUD's content to the active interface orientation, over the
    // window rotation time when animated (twice that for a half turn).
    void reorientHUDIfNeeded(bool animated);
    TKInterfaceOrientation orientation() const { return _orientation; }

private:
    void _createUI();
    void _tearDown();
    void _orderWindowOut();
    void _recenterHUDView();

    std::shared_ptr<KSHUDWindow> _hudWindow;
    std::shared_ptr<TKView> _hudContentView;
    std::shared_ptr<KSHUDView> _hudView;
    bool _hudVisibleOrFading = false;
    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Portrait;
};
