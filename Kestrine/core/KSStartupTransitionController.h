#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <vector>

class KSBaseStartupTransition;
class KSInitialRestartState;
class KSStartupTransitionContext;
class KSStartupTransitionContextPersistence;
class KSStartupTransitionFactory;
class RWSDisplayRenderOverlayDismissAction;
class SWTransaction;
class SWTransactionBlockObserver;

// Runs the start-up transition once per process: reads the context the last
// run left, lets the factory choose the destination, clears the stored context
// as soon as the transition begins (so a crash does not replay it), and fades
// away the event server's overlays once it completes. Main thread.
class KSStartupTransitionController final : public Object {
public:
    // Receives the transition's block observer, to add will-begin, did-begin
    // and did-complete blocks before the transition begins, and the transition.
    using Configurator = std::function<void(SWTransactionBlockObserver& observer,
                                            const std::shared_ptr<SWTransaction>& transition)>;

    // `initialRestartState` (with its boot defaults) is required.
    explicit KSStartupTransitionController(std::shared_ptr<const KSInitialRestartState> initialRestartState);

    // A second run is a programming error. `configurator` may be empty.
    void initializeAndRunStartupTransition(const Configurator& configurator);
    // The running transition: nullptr before the run and after completion.
    const std::shared_ptr<KSBaseStartupTransition>& startupTransition() const { return _transition; }

    // For the restart manager, before the process ends.
    void
    saveContextFromTransitionContext(const std::shared_ptr<const KSStartupTransitionContext>& context) const;

    const std::shared_ptr<const KSInitialRestartState>& initialRestartState() const {
        return _initialRestartState;
    }
    std::string description() const override;

private:
    void transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction);
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction);
    void _assertIsStartupTransition(const std::shared_ptr<SWTransaction>& transaction) const;

    std::shared_ptr<const KSInitialRestartState> _initialRestartState;
    std::shared_ptr<KSStartupTransitionContextPersistence> _transitionContextPersistence;
    std::shared_ptr<KSStartupTransitionFactory> _transitionFactory;
    std::shared_ptr<KSBaseStartupTransition> _transition;
    bool _ranOnce = false;
    std::vector<std::shared_ptr<RWSDisplayRenderOverlayDismissAction>> _renderOverlayDismissActions;
};
