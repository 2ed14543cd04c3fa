#pragma once

#include "alerts/KSAlertItem.h"

#include "tidings/TDBulletin.h"

#include <memory>
#include <optional>
#include <vector>

class KSUISound;

// A bulletin shown as a modal alert sheet: its title (with its accessory
// picture), its message and one button per bulletin button or action. A
// button runs the bulletin's action, after an unlock where the device is
// passcode-locked and the action needs one, or opens the bulletin's
// interactive banner; with more than two actions the sheet offers the
// dismiss button and an options button that rebuilds it with them all. The
// bulletin's sound plays once, on the first activation, and stops when the
// alert goes; an alert dismisses the one it superseded once it is up. Only
// the modal bulletin controller makes them. Main thread only.
class KSBulletinModalAlert final : public KSAlertItem {
public:
    // One entry of the sheet: an action, or a group of actions behind one button.
    struct Entry {
        TDBulletinAction action;
        std::optional<std::vector<TDBulletinAction>> group;
    };

    static std::shared_ptr<KSBulletinModalAlert> withBulletin(TDBulletinRef bulletin) {
        return withBulletinSupersededAlert(std::move(bulletin), nullptr);
    }
    static std::shared_ptr<KSBulletinModalAlert>
    withBulletinSupersededAlert(TDBulletinRef bulletin, std::shared_ptr<KSBulletinModalAlert> superseded);
    // Use the factories.
    KSBulletinModalAlert(TDBulletinRef bulletin, std::shared_ptr<KSBulletinModalAlert> superseded);
    ~KSBulletinModalAlert() override;

    const TDBulletinRef& bulletin() const { return _bulletin; }
    const std::shared_ptr<KSBulletinModalAlert>& supersededAlert() const { return _superseded; }

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    void willActivate() override;
    void didActivate() override;
    void willDeactivateForReason(KSAlertItemDeactivateReason reason) override;
    // Stops the sound unless the alert only waits again (reason Pended), then takes it down.
    void deactivateForReason(KSAlertItemDeactivateReason reason);
    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool _preventLockOver() const override { return _bulletin->preventLock; }
    bool allowMenuButtonDismissal() const override { return _bulletin->canBeSilencedByMenuButtonPress; }

    bool _hasPlayedSound() const { return _playedSound; }
    const std::vector<Entry>& _currentActions() const { return _actions; }

private:
    // A bulletin with an accessory icon shows it, tinted black, at the end of the title.
    void _configureTitleAccessoryIcon();
    void _configureSheetWithBulletinButtons();
    void _configureSheetWithBulletinActions();
    std::vector<Entry> _actionsFromBulletin() const;
    std::optional<std::vector<Entry>> _actionsWithOptions() const;
    std::vector<Entry> _defaultActions() const;
    std::optional<TDBulletinAction> _defaultAction() const;
    TDBulletinAction _dismissAction() const;
    void _handleActionGroup(const std::vector<TDBulletinAction>& actions);
    void _killSound();

    TDBulletinRef _bulletin;
    bool _playedSound = false;
    std::shared_ptr<KSBulletinModalAlert> _superseded;
    std::vector<Entry> _actions;
    bool _actionsSet = false;
    std::shared_ptr<KSUISound> _sound;

    friend class KSBulletinModalAlertTestApi;

    // A button was pressed.
    void _handleAction(const Entry& entry);
};
