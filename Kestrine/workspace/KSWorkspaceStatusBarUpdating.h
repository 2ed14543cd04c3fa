#pragma once

// What the workspace tells the status bar: the time item's enablement may
// have changed (a full-screen alert came or went), or an animation shows or
// hides the time with a cross-fade of `duration`, and a transition to the
// shell's own screens begins, or one from them ends. The shell registers it
// when it starts; without it the status bar is not told.
class KSWorkspaceStatusBarUpdating {
public:
    virtual ~KSWorkspaceStatusBarUpdating() = default;

    virtual void updateTimeEnabled() = 0;
    virtual void crossfadeTimeEnabled(bool enabled, double duration) = 0;
    virtual void willTransitionToShell() = 0;
    virtual void didTransitionFromShell() = 0;
};
