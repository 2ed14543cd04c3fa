#pragma once

#include "alerts/KSAlertItem.h"

#include <optional>
#include <string>

// The shell's generic notice: a title, an optional body and one button that
// dismisses it. A notice shown on the lock screen goes away on unlock.
class KSDismissOnlyAlertItem : public KSAlertItem {
public:
    KSDismissOnlyAlertItem(std::string title, std::optional<std::string> body)
        : _title(std::move(title)), _body(std::move(body)) {}

    const std::string& title() const { return _title; }
    std::string bodyText() const { return _body.value_or(std::string()); }
    // A new text changes a notice on screen in place; the same text changes nothing.
    void setTitle(std::string title);
    void setBodyText(std::string body);
    // "DISMISS_ALERT"; kinds may answer another.
    virtual std::string dismissButtonText() const;

    std::string alertTitle() const override { return _title; }
    std::string alertMessage() const override { return bodyText(); }
    void performUnlockAction() override { deactivate(); }
    // Title and body; when not locked, the dismiss button.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    std::string _title;
    std::optional<std::string> _body;
};

// A hint that belongs to the home screen: never on the lock screen, gone on lock.
class KSHomeScreenNagAlert : public KSDismissOnlyAlertItem {
public:
    using KSDismissOnlyAlertItem::KSDismissOnlyAlertItem;
    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
};

// The one-time hint that icons can be rearranged: once the user dismisses it,
// the icon defaults remember that it was seen.
class KSReorderInfoAlert final : public KSHomeScreenNagAlert {
public:
    KSReorderInfoAlert();
    void didDeactivateForReason(KSAlertItemDeactivateReason reason) override;
};

// A notice that may show during setup, always in the modal appearance.
class KSGreetelLockScreenDismissOnlyAlertItem final : public KSDismissOnlyAlertItem {
public:
    using KSDismissOnlyAlertItem::KSDismissOnlyAlertItem;
    bool allowInSetup() const override { return true; }
    bool forcesModalAlertAppearance() const override { return true; }
};
