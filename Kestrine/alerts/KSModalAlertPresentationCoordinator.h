#pragma once

#include "foundation/Object.h"

// Keeps count of the small modal alerts shown by the shell and by the
// foreground applications. The application object makes the one instance at
// start-up. Main thread only.
class KSModalAlertPresentationCoordinator final : public Object {
public:
    KSModalAlertPresentationCoordinator() = default;

    // YES while a modal (mini) alert is shown; its presenter says so.
    bool isShowingModalAlert() const { return _showingModalAlert; }
    void setShowingModalAlert(bool showing) { _showingModalAlert = showing; }

private:
    bool _showingModalAlert = false;
};
