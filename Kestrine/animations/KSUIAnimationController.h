#pragma once

#include "animations/KSUIAnimationControllerCoordinating.h"
#include "animations/KSUIAnimationControllerObserver.h"
#include "animations/KSUIAnimationControllerTransitionContextProvider.h"
#include "animations/KSUIAnimationStepping.h"
#include "base/KSNotifications.h"
#include "workspace/KSTransaction.h"
#include "workspace/KSViewControllerTransitionContextDelegate.h"
#include "workspace/KSViewControllerTransitioning.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSAnimationStepper;
class KSApplication;
class KSViewControllerTransitionContext;
class KSWaitForAppActivationTransaction;
class KSWorkspaceApplication;
class SWAnimationSettings;
class SWBlockTransaction;
class TKView;
class TKWindow;

// The life of an animation controller.
enum class KSUIAnimationControllerState : std::int32_t {
    None = 0,      // created, not begun
    Waiting = 1,   // begun, waiting for its start dependencies
    Running = 2,   // the animation was started
    Finished = 3,  // finished, failed or aborted; observers are told
    CleanedUp = 4, // clean-up done
};

// "none", "waiting", "running", "finished", "cleanedUp"; "(%d)" for any other value.
std::string KSUIAnimationControllerStateDescription(KSUIAnimationControllerState state);

// A coordinating child recorded before the controller starts. Policy 0
// (concurrent): its animation starts together with the controller's; policy 1
// (serial): it starts once the controller's animation is over and is dropped
// when the controller's transition is cancelled.
class KSUIAnimationControllerCoordinatingChildRelationship final : public Object {
public:
    // Any policy value but 1 counts as concurrent.
    KSUIAnimationControllerCoordinatingChildRelationship(std::shared_ptr<SWTransaction> coordinatingChildTransaction,
                                                         std::uint64_t schedulingPolicy);

    const std::shared_ptr<SWTransaction>& coordinatingChildTransaction() const { return _child; }
    std::uint64_t schedulingPolicy() const { return _schedulingPolicy; }
    bool isSerial() const { return _schedulingPolicy == 1; }

private:
    std::shared_ptr<SWTransaction> _child;
    std::uint64_t _schedulingPolicy;
};

// Every transition animation of the shell. An animation controller is a
// transaction with three children of its own: "animation" (runs the
// animation once the start dependencies allow it), "notify observers" (after
// it) and "clean up" (after them). It waits for its activating applications
// to activate when a subclass asks, coordinates with other controllers
// (concurrent ones start together, serial ones after it), pairs with a
// transition context through an animator (which makes it cancellable and,
// with stepping enabled, scrubbable), and tells its observers once that it
// finished, however it ended; clean-up runs exactly once.
//
// Subclasses override the hooks below. Main queue only.
class KSUIAnimationController : public KSTransaction,
                                public KSUIAnimationStepping,
                                public KSUIAnimationControllerCoordinating,
                                public KSViewControllerTransitionContextDelegate {
public:
    explicit KSUIAnimationController(
        std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> transitionContextProvider = nullptr);
    ~KSUIAnimationController() override;

    const std::shared_ptr<KSUIAnimationControllerTransitionContextProvider>& transitionContextProvider() const {
        return _transitionContextProvider;
    }
    void setTransitionContextProvider(std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider) {
        _transitionContextProvider = std::move(provider);
    }

    // --- For the owners
    // Only before this controller and the child have started; a nil child is ignored.
    void addCoordinatingChildTransactionWithSchedulingPolicy(const std::shared_ptr<SWTransaction>& child,
                                                             std::uint64_t schedulingPolicy);
    // Concurrent, and stepped along with this controller; both must be stepped.
    void addSteppedCoordinatingChildAnimation(const std::shared_ptr<KSUIAnimationController>& child);
    void delayAnimationUntilTransactionFinishes(const std::shared_ptr<SWTransaction>& transaction);
    void stopDelayingAnimationForTransaction(const std::shared_ptr<SWTransaction>& transaction);
    void delayCleanupUntilTransactionFinishes(const std::shared_ptr<SWTransaction>& transaction);
    void stopDelayingCleanupForTransaction(const std::shared_ptr<SWTransaction>& transaction);
    void addObserver(const std::shared_ptr<KSUIAnimationControllerObserver>& observer);
    void removeObserver(const KSUIAnimationControllerObserver* observer);

    // Before the controller begins; once.
    virtual void enableSteppingWithAnimationSettings(const std::shared_ptr<const SWAnimationSettings>& settings);
    bool isStepped() const override { return _stepper != nullptr; }
    double stepPercentage() const override;
    void setStepPercentage(double percentage) override;
    void finishSteppingForwardToEnd() override;
    void finishSteppingBackwardToStart() override;

    virtual bool transitionSupportsCancelling() const;
    bool transitionSupportsRestarting() const;
    void cancelTransition();
    void restartTransition();
    bool transitionWasCancelled() const;
    bool transitionWasRestarted() const;
    bool isInteractive() const;
    const std::shared_ptr<KSViewControllerTransitionContext>& transitionCoordinator() const { return _transition; }
    const std::shared_ptr<KSViewControllerTransitionContext>& transition() const { return _transition; }
    void setTransition(std::shared_ptr<KSViewControllerTransitionContext> transition);

    KSUIAnimationControllerState animationState() const { return _animationState; }
    // While "animation" has not started (the state is not looked at).
    bool waitingToStart() const;
    // States 3 and 4.
    bool isFinishedAnimating() const { return static_cast<int>(_animationState) > 2; }
    // States 1 and 2.
    bool animating() const;

    std::vector<std::shared_ptr<KSWorkspaceApplication>> activatingApps() const;
    std::vector<std::shared_ptr<KSWorkspaceApplication>> deactivatingApps() const;
    virtual std::shared_ptr<KSWorkspaceApplication> activatingApp() const;
    virtual std::shared_ptr<KSWorkspaceApplication> deactivatingApp() const;

    const std::shared_ptr<SWBlockTransaction>& animationTransaction() const { return _animationTransaction; }
    const std::shared_ptr<SWBlockTransaction>& notifyObserversTransaction() const { return _notifyObserversTransaction; }
    const std::shared_ptr<SWBlockTransaction>& cleanupTransaction() const { return _cleanupTransaction; }
    const std::shared_ptr<TKView>& containerView() const { return _transitionContainer; }
    const std::vector<std::shared_ptr<KSApplication>>& progressDependencies() const { return _progressDependencies; }

    std::vector<std::shared_ptr<KSUIAnimationController>> coordinatingAnimationControllers() const override;

    // --- Hooks
    virtual bool isReasonableMomentToInterrupt() const { return false; }
    virtual std::shared_ptr<const SWAnimationSettings> animationSettings() const { return nullptr; }

    // The delegate side of its own transition context.
    void transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;

    // --- For subclasses: how the animation ended.
    virtual void _noteAnimationDidFinish();
    void _noteAnimationDidFail();

    // For the animators.
    virtual void startAnimation();

protected:
    virtual std::shared_ptr<TKWindow> _getTransitionWindow() const { return nullptr; }
    virtual bool _isNullAnimation() const;
    virtual void __startAnimation();
    virtual std::shared_ptr<SWTransaction>
    __waitForAppActivationTransactionForApplication(const std::shared_ptr<KSApplication>& application);
    virtual void _willSetupStartDependencies() {}
    virtual bool __wantsInitialProgressStateChange() const { return true; }
    virtual bool _willAnimate() const;
    virtual std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>> _animationProgressDependencies() const {
        return std::nullopt;
    }
    virtual void _setHidden(bool hidden);
    virtual void _willBeginWaitingForStartDependencies() {}
    virtual void _prepareAnimation() {}
    virtual bool _waitsForApplicationActivationIfNecessary() const { return false; }
    virtual void _applicationDependencyStateChanged() {}
    virtual void _abortAnimation() {}
    virtual void _cleanupAnimation() {}
    virtual std::shared_ptr<KSViewControllerAnimatedTransitioning> _transitionAnimator();
    virtual bool _shouldDismissBanner() const { return true; }
    virtual std::vector<std::shared_ptr<TKView>> _viewsForAnimationStepping() const;
    virtual bool __animationShouldStart() const { return _animationState == KSUIAnimationControllerState::Waiting; }

    const std::shared_ptr<KSAnimationStepper>& stepper() const { return _stepper; }

    // SWTransaction
    void _begin() override;
    void _willComplete() override;
    bool _canBeInterrupted() const override { return true; }

private:
    class Interactor;

    void _assertState(const char* method, std::initializer_list<KSUIAnimationControllerState> expected) const;
    void _setAnimationState(KSUIAnimationControllerState state) { _animationState = state; }
    void _runAnimationBlock(std::function<void(bool)> completion);
    // The transition animator as the context holds it: this controller, when
    // it is its own animator, only referred to.
    std::shared_ptr<KSViewControllerAnimatedTransitioning> _contextAnimator();
    void __noteAnimationDidTerminate();
    void __reportAnimationCompletion();
    void _notifyObserversOfAnimationCompletion();
    void __cleanupAnimation();
    void _wireCoordinatingChild(const KSUIAnimationControllerCoordinatingChildRelationship& relationship);
    void _dropSerialCoordinatingChildren();
    void _applicationActivationStateDidChange();
    void _stopObservingApplications();
    std::vector<std::shared_ptr<KSUIAnimationController>> _concurrentCoordinatingControllers() const;
    void _enumerateAnimationObservers(const std::function<void(KSUIAnimationControllerObserver&)>& block) const;

    std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> _transitionContextProvider;
    std::shared_ptr<SWBlockTransaction> _animationTransaction;
    std::shared_ptr<SWBlockTransaction> _notifyObserversTransaction;
    std::shared_ptr<SWBlockTransaction> _cleanupTransaction;
    std::vector<std::shared_ptr<KSApplication>> _progressDependencies;
    std::vector<std::shared_ptr<KSApplication>> _observedApplications;
    std::vector<std::shared_ptr<KSWaitForAppActivationTransaction>> _waitForActivationDependencies;
    std::vector<std::shared_ptr<KSUIAnimationControllerCoordinatingChildRelationship>> _coordinatingChildRelationships;
    std::vector<std::shared_ptr<KSUIAnimationController>> _steppedCoordinatingChildAnimations;
    std::shared_ptr<KSAnimationStepper> _stepper;
    std::shared_ptr<TKWindow> _transitionWindow;
    std::shared_ptr<TKView> _transitionContainer;
    KSUIAnimationControllerState _animationState = KSUIAnimationControllerState::None;
    bool _didPostBeginAnimationNotification = false;
    KSSignificantAnimationToken _significantAnimation;
    bool _didNotifyObserversOfCompletion = false;
    bool _observingApplications = false;
    std::shared_ptr<KSViewControllerTransitionContext> _transition;
    std::shared_ptr<Interactor> _interactor;
    // What the child transactions' blocks reach the controller through.
    std::shared_ptr<std::weak_ptr<KSUIAnimationController>> _selfReference;
    std::function<void(bool)> _animationTransactionCompletion;

protected:
    // A completion that notes, while this controller lives, whether the
    // animation finished or failed.
    std::function<void(bool finished)> _completionNotingAnimationEnd();
    // The controller's class name: the reason for everything it holds off.
    std::string _animationIdentifier() const;
    void _noteAnimationDidRevealApplication();

    friend class KSUIAnimationControllerTestApi;
};
