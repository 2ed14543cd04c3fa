#pragma once

#include "workspace/KSRelaunchAppWorkspaceTransaction.h"

// The relaunch of the first-run setup application: the setup logo shows
// first, and it comes back without animation. Main queue only.
class KSRelaunchGreetelWorkspaceTransaction final : public KSRelaunchAppWorkspaceTransaction {
public:
    using KSRelaunchAppWorkspaceTransaction::KSRelaunchAppWorkspaceTransaction;

protected:
    void _begin() override;
    std::shared_ptr<KSUIAnimationController> _setupAnimation() override { return nullptr; }
    // Setup comes back as it is, nothing dismissed first.
    std::uint64_t _serialOverlayPreDismissalOptions() const override { return 0; }
};
