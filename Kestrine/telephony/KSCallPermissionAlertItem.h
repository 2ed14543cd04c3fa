#pragma once

#include "alerts/KSAlertItem.h"

#include <functional>
#include <string>

// Asks whether a telephone URL another application opened may place its
// call; the answer goes to the requester's completion, at most once.
class KSCallPermissionAlertItem : public KSAlertItem {
public:
    KSCallPermissionAlertItem(std::string url, std::function<void(bool)> completion)
        : _url(std::move(url)), _completion(std::move(completion)) {}

    const std::string& url() const { return _url; }
    virtual std::string alertTitle() const override;
    virtual std::string defaultActionTitle() const;
    virtual std::string cancelActionTitle() const;

    // The cancel button, then the call button.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    bool forcesModalAlertAppearance() const override { return true; }
    bool shouldShowInLockScreen() const override { return true; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }

private:
    void _answer(bool allowed);

    std::string _url;
    std::function<void(bool)> _completion;

    // The destination of a "tel:" or video-call URL, written for display.
    static std::string _displayedDestinationOfURL(const std::string& url);
};

// The same for a video call, titled with its destination address (or
// number) and with the conference library's button texts.
class KSVideoPermissionAlertItem final : public KSCallPermissionAlertItem {
public:
    using KSCallPermissionAlertItem::KSCallPermissionAlertItem;

    std::string defaultActionTitle() const override;
    std::string cancelActionTitle() const override;
};
