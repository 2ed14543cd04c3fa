#include "core/KSStartupTransitionToLoginWindow.h"

KSStartupTransitionToLoginWindow::KSStartupTransitionToLoginWindow(
    std::shared_ptr<const KSStartupTransitionContext> context)
    : KSStartupTransitionToLockOut(KSStartupTransitionDestination::LoginWindow, std::move(context)) {}
