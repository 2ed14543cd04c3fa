#pragma once

#include "foundation/Object.h"

#include <memory>

class KSBootDefaults;
class KSStartupTransitionContext;

// Keeps the start-up transition context in the boot-defaults group across a
// restart or reboot of the shell. Main thread.
class KSStartupTransitionContextPersistence final : public Object {
public:
    // `bootDefaults` is required; the user is the session's, told by whether
    // it is the login user.
    KSStartupTransitionContextPersistence(std::shared_ptr<KSBootDefaults> bootDefaults, bool userIsLoginUser);

    // nullptr clears what is stored.
    void saveContext(const std::shared_ptr<const KSStartupTransitionContext>& context) const;
    // A context read from what is stored (empty when nothing is); never nullptr.
    std::shared_ptr<KSStartupTransitionContext> readTransitionContext() const;

    const std::shared_ptr<KSBootDefaults>& bootDefaults() const { return _bootDefaults; }

private:
    std::shared_ptr<KSBootDefaults> _bootDefaults;
    bool _userIsLoginUser;
};
