#pragma once

#include "alerts/KSAlertItem.h"

#include <atomic>
#include <memory>
#include <string>

class DispatchSemaphore;
class KSApplication;
class KSIcon;

// Asks the user to confirm the removal of a home-screen icon, or explains
// that its application may not be removed. Confirming removes the icon
// through the home-screen controller (a downloading icon has its download
// cancelled instead), unless the application left health data or game
// history: then the user is asked about those first. The message tells once
// that the application's cloud documents stay. Never shown over the lock
// screen; a lock takes it down.
class KSDeleteIconAlertItem final : public KSAlertItem {
public:
    explicit KSDeleteIconAlertItem(std::shared_ptr<KSIcon> icon);

    const std::shared_ptr<KSIcon>& icon() const { return _icon; }
    // How long confirming waits for the health store's answer at most.
    static constexpr double kVitalkitResponseTimeout = 30;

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
    // The first time: whether the application has game data, and a question
    // to the health store, whose answer comes on the store's queue.
    void _startCheckingForRelatedExternalDataIfNeeded();
    void _waitForRelatedDataResponsesIfNeeded();
    void _confirm();

    // The health store's answer, shared with the store's queue.
    struct VitalkitResponse {
        std::atomic<bool> hasData{false};
        std::shared_ptr<DispatchSemaphore> semaphore;
    };

    std::shared_ptr<KSIcon> _icon;
    bool _checkedDocumentsInCloudState = false;
    bool _appHasDocumentsOrDataInCloud = false;
    bool _askedUserAboutDocumentsInCloud = false;
    bool _checkedForRelatedData = false;
    bool _finishedCheckingForRelatedData = false;
    bool _appHasVitalkitData = false;
    bool _appHasPlaykitData = false;
    std::shared_ptr<VitalkitResponse> _vitalkitResponse;
    std::string _message;

    // Whether the application left data the user is asked about: health data
    // (the health store's answer, waited for once) or game history with a
    // player signed in.
    bool _hasRelatedData();
};
