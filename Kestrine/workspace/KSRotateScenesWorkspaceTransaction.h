#pragma once

#include "workspace/KSAppToAppWorkspaceTransaction.h"

#include <memory>

// Turns the applications in front on the main display, with the layout, to
// the interface orientation of the request's application context: the
// switch of one application to the same one, in which the shell turns with
// them as the scene updates commit and the applications stay active all
// along. Asked for by the main display's scene manager. Main queue only.
class KSRotateScenesWorkspaceTransaction final : public KSAppToAppWorkspaceTransaction {
public:
    explicit KSRotateScenesWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    // The shell's own orientation follows (over the window rotation time
    // while the screen is on), then the layout commits.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<SWTransaction>& transaction) override;

protected:
    // Nothing resigns active for a turn.
    void _acquireResignActiveAssertion() override {}
};
