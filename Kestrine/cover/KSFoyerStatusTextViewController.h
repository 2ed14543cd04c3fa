#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include <memory>
#include <optional>
#include <string>

class KSFoyerStatusTextView;
class KSFoyerStatusTextViewController;
class PWProfileConnection;

// Told after each full update of the status text.
class KSFoyerStatusTextViewControllerDelegate {
public:
    virtual ~KSFoyerStatusTextViewControllerDelegate() = default;
    virtual void foyerStatusTextViewControllerContentDidChange(KSFoyerStatusTextViewController& controller) = 0;
};

// Gathers the status text of the cover's main page: the legal notice of an
// internal installation, the supervision notice and the device information
// (the lost-device message and the asset tag, or instead an override text
// that a card supplies), each as the lock-screen preferences allow. While
// the view is on screen it follows the device-management profiles. Main
// thread only.
class KSFoyerStatusTextViewController : public KSFoyerViewControllerBase {
public:
    KSFoyerStatusTextViewController();

    std::shared_ptr<KSFoyerStatusTextView> statusTextView();

    const std::optional<std::string>& overrideFooterText() const { return _overrideFooterText; }
    void setOverrideFooterText(std::optional<std::string> text);

    std::shared_ptr<KSFoyerStatusTextViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerStatusTextViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) override;

    // The legal notice of an internal install, from the "Kestrine-Internal" table.
    static std::string legalString();

private:
    void _profileStateChangedNotification();
    void _updateText();
    void _updateTextForProfiles();
    void _updateTextForDeviceInformation();
    void _updateTextForSupervision();
    void _updateTextForLegal();

    std::optional<std::string> _overrideFooterText;
    std::shared_ptr<PWProfileConnection> _profileConnection;
    std::weak_ptr<KSFoyerStatusTextViewControllerDelegate> _delegate;
};
