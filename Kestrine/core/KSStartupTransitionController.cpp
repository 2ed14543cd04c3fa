#include "core/KSStartupTransitionController.h"

#include "base/KSTracePointSink.h"
#include "core/KSBaseStartupTransition.h"
#include "core/KSInitialRestartState.h"
#include "core/KSStartupTransitionContext.h"
#include "core/KSStartupTransitionContextPersistence.h"
#include "core/KSStartupTransitionFactory.h"

#include "rearward/RWSDisplayRenderOverlay.h"
#include "rearward/RWSDisplayRenderOverlayDismissAction.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWTransactionBlockObserver.h"
#include "toolkit/TKLayerTransaction.h"
#include "welkin/WKWorkspaceLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

namespace {

constexpr std::uint32_t kTraceStartupTransitionWillRun = 0x2B840078;
constexpr std::uint32_t kTraceStartupTransitionDidComplete = 0x2B84007C;

// An overlay between two screens fades quicker, on an ease-in-ease-out curve.
std::shared_ptr<const SWAnimationSettings>
dismissSettingsFor(const RWSDisplayRenderOverlayDismissAction& action) {
    if (action.overlayDescriptor().isInterstitial()) {
        return SWAnimationSettings::settingsWithDurationTimingFunction(
            0.75, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut));
    }
    return SWAnimationSettings::settingsWithDuration(1.0);
}

} // namespace

KSStartupTransitionController::KSStartupTransitionController(
    std::shared_ptr<const KSInitialRestartState> initialRestartState)
    : _initialRestartState(std::move(initialRestartState)) {
    KS_PARAMETER_ASSERT(_initialRestartState && "initialRestartState");
    WKLogWorkspace().info("Startup transition controller initialized with initial state: %@",
                          _initialRestartState);
    _transitionFactory = std::make_shared<KSStartupTransitionFactory>(_initialRestartState);
    _transitionContextPersistence = std::make_shared<KSStartupTransitionContextPersistence>(
        _initialRestartState->bootDefaults(), _initialRestartState->isCurrentUserLoginUser());
}

void KSStartupTransitionController::initializeAndRunStartupTransition(const Configurator& configurator) {
    KSTracePoint(kTraceStartupTransitionWillRun);
    KS_ASSERT_MAIN_THREAD();
    KS_ASSERT(!_ranOnce, "We've already run once, and can't run the startup transition again.");
    _ranOnce = true;

    const std::shared_ptr<const KSStartupTransitionContext> context =
        _transitionContextPersistence->readTransitionContext();
    if (context->hasUserSwitchOverlayMismatch()) {
        context->overlay()->dismissWithAnimation(SWAnimationSettings::settingsWithDuration(0.5));
    }

    KSStartupTransitionDestination destination = KSStartupTransitionDestination::LockOut;
    _transition = _transitionFactory->transitionForContextOutDestination(context, &destination);
    KS_ASSERT(_transition != nullptr, "A startup transition is required.");
    const std::shared_ptr<SWTransaction> transition = _transition;

    std::weak_ptr<KSStartupTransitionController> weakSelf = sharedFromThis<KSStartupTransitionController>();
    transition->registerBlockObserver([&](SWTransactionBlockObserver& observer) {
        observer.addTransactionDidBeginBlock([weakSelf](const std::shared_ptr<SWTransaction>& began) {
            if (const auto controller = weakSelf.lock()) {
                controller->transactionDidBegin(began);
            }
        });
        observer.addTransactionDidCompleteBlock([weakSelf](const std::shared_ptr<SWTransaction>& completed) {
            if (const auto controller = weakSelf.lock()) {
                controller->transactionDidComplete(completed);
            }
        });
        _renderOverlayDismissActions = RWSDisplayRenderOverlay::pendingDismissActions();
        if (configurator) {
            configurator(observer, transition);
        }
    });

    WKLogWorkspace().log(
        "Startup transition destination: %{public}@, with transition: %{public}@ (context=%{public}@).",
        KSStartupTransitionDestinationDescription(destination), transition, context);
    transition->begin();
}

void KSStartupTransitionController::saveContextFromTransitionContext(
    const std::shared_ptr<const KSStartupTransitionContext>& context) const {
    _transitionContextPersistence->saveContext(context);
}

void KSStartupTransitionController::_assertIsStartupTransition(
    const std::shared_ptr<SWTransaction>& transaction) const {
    KS_PARAMETER_ASSERT(transaction && "transaction");
    KS_ASSERT(transaction == std::static_pointer_cast<SWTransaction>(_transition),
              "Startup transition differs from what we expect.");
}

void KSStartupTransitionController::transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction) {
    _assertIsStartupTransition(transaction);
    _transitionContextPersistence->saveContext(nullptr);
}

void KSStartupTransitionController::transactionDidComplete(
    const std::shared_ptr<SWTransaction>& transaction) {
    _assertIsStartupTransition(transaction);
    WKLogWorkspace().log("Startup transition completed.");
    _transition.reset();
    DispatchQueue::main()->async([actions = std::move(_renderOverlayDismissActions)] {
        TKLayerTransaction::addCommitHandler([actions] {
            for (const auto& action : actions) {
                action->dismissWithAnimation(dismissSettingsFor(*action));
            }
        });
    });
    _renderOverlayDismissActions.clear();
    KSTracePoint(kTraceStartupTransitionDidComplete);
}

std::string KSStartupTransitionController::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendObjectWithName(_transition, "startupTransition");
    builder.appendObjectWithName(_initialRestartState, "initialResetState");
    return builder.build();
}
