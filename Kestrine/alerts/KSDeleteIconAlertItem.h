#pragma once

#include "alerts/KSAlertItem.h"

#include <memory>
#include <string>

class KSApplication;
class KSIcon;

// Asks the user to confirm the removal of a home-screen icon, or explains
// that its application may not be removed. Confirming removes the icon
// through the home-screen controller (a downloading icon has its download
// cancelled instead). The message tells once that the application's cloud
// documents stay. Never shown over the lock screen; a lock takes it down.
class KSDeleteIconAlertItem final : public KSAlertItem {
public:
    explicit KSDeleteIconAlertItem(std::shared_ptr<KSIcon> icon);

    const std::shared_ptr<KSIcon>& icon() const { return _icon; }

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    std::string alertTitle() const override;
    std::string alertMessage() const override { return _message; }
    // Title and message; confirm (destructive, preferred) and cancel, or only
    // cancel when the application may not be removed.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    std::shared_ptr<KSApplication> _application() const;
    bool _isUninstallAllowed() const;
    void _checkDocumentsInCloudStateIfNeeded();
    void _confirm();

    std::shared_ptr<KSIcon> _icon;
    bool _checkedDocumentsInCloudState = false;
    bool _appHasDocumentsOrDataInCloud = false;
    bool _askedUserAboutDocumentsInCloud = false;
    std::string _message;
};
