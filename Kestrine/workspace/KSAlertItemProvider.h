#pragma once

#include <string>

// The alert items the main workspace puts up, and whether a modal alert is
// on screen. The alerts implement it (`KSWorkspaceAlertItemPresenter`) and
// the shell hands it to the workspace as it makes it. Main thread only.
class KSAlertItemProvider {
public:
    virtual ~KSAlertItemProvider() = default;

    // The notice that the process named was ended for drawing where it may not.
    virtual void activateInsecureDrawingNotice(const std::string& processName) = 0;
    // The notice that the retired photo application no longer opens, offering
    // to move its library when something in it was not moved yet.
    virtual void activateRetiredPhotoApplicationNotice(bool offersMigration) = 0;
    // A modal alert of the shell is showing.
    virtual bool isShowingModalAlert() const = 0;
};
