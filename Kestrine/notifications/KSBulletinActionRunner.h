#pragma once

#include "tidings/TDBulletin.h"
#include "usernotifications/NCNotificationAction.h"

#include <functional>
#include <memory>

// Carries out a bulletin's action chosen on its notification: the bulletin's
// own handler runs with the origin and the user's answer, and an action that
// opens an application brings that application to the front (the one it
// names, else the bulletin's own); one with a URL hands the URL to the
// application it names, else to the one that handles the URL. The caller
// hears whether something ran (for a URL, once the application has taken
// it). Main thread.
class KSBulletinActionRunner final : public NCNotificationActionRunner {
public:
    KSBulletinActionRunner(TDBulletinRef bulletin, TDBulletinAction action)
        : _bulletin(std::move(bulletin)), _action(std::move(action)) {}

    void executeAction(const NCNotificationActionRef& action, std::int64_t origin, const Value& parameters,
                       const std::function<void(bool ran)>& completion) override;

private:
    TDBulletinRef _bulletin;
    TDBulletinAction _action;
};
