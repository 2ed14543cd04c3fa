#pragma once

#include "legacylock/KSAwayListItem.h"

#include <memory>
#include <string>

class KSAlertItem;

// A row of a system alert shown on the lock screen: the alert item's title
// and message, taken from an alert controller prepared for the lock state.
class KSAwaySystemAlertItem final : public KSAwayListItem {
public:
    explicit KSAwaySystemAlertItem(const std::shared_ptr<KSAlertItem>& alert);

    const std::shared_ptr<KSAlertItem>& currentAlert() const { return _currentAlert; }
    const std::string& title() const { return _title; }
    const std::string& message() const { return _message; }
    bool showingButton() const { return _showingButton; }

    Date sortDate() const override { return Date::distantFuture(); }
    // Alert items carry an icon path, not an image: the row shows no icon.
    // With its button showing, dismisses the alert with its preferred action.
    void buttonPressed() override;

private:
    std::shared_ptr<KSAlertItem> _currentAlert;
    std::string _title;
    std::string _message;
    bool _showingButton = false;

    // Nothing for nullptr or the alert already held.
    void _setCurrentAlert(const std::shared_ptr<KSAlertItem>& alert);
};
