#pragma once

// What an application record needs of the presenter that counts its modal
// alerts over its main scene: counting them up and down, whether one shows,
// and ending the presenter when the application's process exits.
class KSApplicationModalAlertPresenting {
public:
    virtual ~KSApplicationModalAlertPresenting() = default;
    virtual void incrementModalAlertCount() = 0;
    virtual void decrementModalAlertCount() = 0;
    virtual bool isShowingModalAlert() const = 0;
    virtual void invalidate() = 0;
};
