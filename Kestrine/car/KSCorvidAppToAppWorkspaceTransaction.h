#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "car/KSCorvidToAppWorkspaceTransaction.h"

#include <cstdint>
#include <memory>
#include <string>

class KSUIAnimationController;
class KSWorkspaceApplication;

// How the car screen moves between what it showed and what it shows next.
enum class KSCorvidAnimationCase : std::int64_t {
    None = 0,
    AppToApp,
    AppToNowPlaying,
    AppToLauncher,
    LauncherToApp,
    NowPlayingToApp,
    NowPlayingToNowPlaying,
    NowPlayingToLauncher,
    LauncherToNowPlaying,
};

// The car screen's side of an application switch on the main display: it
// lays the car display out for what the main display's new primary
// application means for the car (that application, its now playing or the
// launcher), works out the car's transition for the pair, runs the car
// animation of that transition as a child, and sets the car screen
// controller's top display alongside it (at once, with a short fade,
// without one). The car layout completes only once the animation finished.
// The moves to and from the car launcher have no animation of their own
// yet. Main thread only.
class KSCorvidAppToAppWorkspaceTransaction : public KSCorvidToAppWorkspaceTransaction,
                                             public KSUIAnimationControllerObserver {
public:
    explicit KSCorvidAppToAppWorkspaceTransaction(
        std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    // What the car showed in its primary role before; nullptr for the launcher.
    std::shared_ptr<KSWorkspaceEntity> fromEntity() const;
    // The transition the last perform worked out.
    KSCorvidAnimationCase animationCase() const { return _animationCase; }
    // From the car app-to-app factory: what the main display activates, and
    // whether under the lock screen.
    virtual void noteWillActivateApplicationOnMainScreenUnderLock(
        const std::shared_ptr<KSWorkspaceApplication>& /*application*/, bool /*underLock*/) {}

    // The car animation running, or nullptr.
    const std::shared_ptr<KSUIAnimationController>& _animation() const { return _animationController; }

    // KSMainScreenApplicationSceneTransactionObserver.
    void mainScreenApplicationSceneWillCommit(
        const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override;
    // A failed launch of the target before the car animation started drops the animation.
    void mainScreenApplicationUpdateScenesTransactionCompleted(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) override;

    // KSUIAnimationControllerObserver.
    void animationControllerWillBeginAnimation(const std::shared_ptr<KSUIAnimationController>& controller,
                                               bool willAnimate) override;
    void animationControllerDidFinishAnimation(
        const std::shared_ptr<KSUIAnimationController>& controller) override;

    std::string debugDescription() const;

    // The transition from `from` to `to` (either may be nullptr for the launcher).
    KSCorvidAnimationCase setupAnimationFromTo(const std::shared_ptr<KSWorkspaceEntity>& from,
                                               const std::shared_ptr<KSWorkspaceEntity>& to) const;

protected:
    void _performTransition() override { _doCommit(); }
    // Subclasses put their work around the commit.
    virtual void _doCommit() { _beginAnimation(); }
    void _beginAnimation();
    bool _canBeInterrupted() const override;
    void _didComplete() override;
    void _handleAppDidNotChange();
    void _cleanUpAnimation();
    // The animation for the transition from `fromEntity` to `toEntity`, or
    // nullptr; it records the transition's case.
    virtual std::shared_ptr<KSUIAnimationController> _setupAnimation();

    // One per transition; nullptr runs it without animation.
    virtual std::shared_ptr<KSUIAnimationController> _newAnimationFromAppToApp();
    virtual std::shared_ptr<KSUIAnimationController> _newAnimationFromAppToNowPlaying();
    virtual std::shared_ptr<KSUIAnimationController> _newAnimationFromAppToLauncher();
    virtual std::shared_ptr<KSUIAnimationController> _newAnimationFromLauncherToApp();
    virtual std::shared_ptr<KSUIAnimationController> _newAnimationFromNowPlayingToApp();
    virtual std::shared_ptr<KSUIAnimationController> _newAnimationFromNowPlayingToNowPlaying();
    virtual std::shared_ptr<KSUIAnimationController> _newAnimationFromNowPlayingToLauncher();
    virtual std::shared_ptr<KSUIAnimationController> _newAnimationFromLauncherToNowPlaying();

    // The application entities of the two sides.
    std::shared_ptr<KSWorkspaceApplication> _fromApplicationEntity() const;
    std::shared_ptr<KSWorkspaceApplication> _toApplicationEntity() const;

private:
    std::shared_ptr<KSUIAnimationController> _newAnimationForCase(KSCorvidAnimationCase animationCase);

    KSCorvidAnimationCase _animationCase = KSCorvidAnimationCase::None;
    std::shared_ptr<KSUIAnimationController> _animationController;
    // The animation moved the target in and the source out; each is told when it is done.
    bool _animatedActivation = false;
    bool _animatedDeactivation = false;
};
