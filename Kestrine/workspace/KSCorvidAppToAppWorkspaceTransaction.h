#pragma once

#include "workspace/KSCorvidToAppWorkspaceTransaction.h"

#include <cstdint>
#include <memory>
#include <string>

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
// launcher), works out the car's transition for the pair, and sets the car
// screen controller's top display with it. The car screen's own animations
// are not part of the shell yet: every car transition runs without one.
// Main thread only.
class KSCorvidAppToAppWorkspaceTransaction : public KSCorvidToAppWorkspaceTransaction {
public:
    explicit KSCorvidAppToAppWorkspaceTransaction(std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    // What the car showed in its primary role before; nullptr for the launcher.
    std::shared_ptr<KSWorkspaceEntity> fromEntity() const;
    // The transition the last perform worked out.
    KSCorvidAnimationCase animationCase() const { return _animationCase; }
    // From the car app-to-app factory: what the main display activates, and
    // whether under the lock screen.
    virtual void _noteWillActivateApplicationOnMainScreenUnderLock(
        const std::shared_ptr<KSWorkspaceApplication>& /*application*/, bool /*underLock*/) {}

    // KSMainScreenApplicationSceneTransactionObserver.
    void mainScreenApplicationSceneWillCommit(const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override;

    std::string debugDescription() const;

    // The transition from `from` to `to` (either may be nullptr for the launcher).
    KSCorvidAnimationCase _setupAnimationFromTo(const std::shared_ptr<KSWorkspaceEntity>& from,
                                                const std::shared_ptr<KSWorkspaceEntity>& to) const;

protected:
    void _performTransition() override { _doCommit(); }
    // Subclasses put their work around the commit.
    virtual void _doCommit() { _beginAnimation(); }
    void _beginAnimation();
    bool _canBeInterrupted() const override;
    void _handleAppDidNotChange();

private:
    KSCorvidAnimationCase _animationCase = KSCorvidAnimationCase::None;
};
