#pragma once

#include "foundation/Object.h"
#include "workspace/KSLockSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct TDBulletin;

// Something to do once the device unlocks: for whom (`identifier`), the
// unlock source and intent to unlock with (an intent of 0 asks for no
// unlock), and the block to run (may be empty). A plain mutable record.
class KSLockScreenActionContext : public Object {
public:
    using Action = std::function<void()>;

    KSLockScreenActionContext() = default;
    // Either label may be nothing: the getters then answer the default texts.
    static std::shared_ptr<KSLockScreenActionContext>
    withLockLabelShortLockLabelActionIdentifier(std::optional<std::string> lockLabel,
                                                std::optional<std::string> shortLockLabel, Action action,
                                                std::string identifier);

    const std::string& identifier() const { return _identifier; }
    void setIdentifier(std::string identifier) { _identifier = std::move(identifier); }
    // What the lock screen's unlock line says the unlock will do (empty: nothing).
    // The unlock prompt the lock screen shows for the action, long and short;
    // "slide to unlock" and its short form unless one was given.
    std::string lockLabel() const;
    void setLockLabel(std::optional<std::string> label) { _lockLabel = std::move(label); }
    std::string shortLockLabel() const;
    void setShortLockLabel(std::optional<std::string> label) { _shortLockLabel = std::move(label); }
    // A non-empty long label was given (the default text does not count).
    bool hasCustomUnlockLabel() const { return _lockLabel && !_lockLabel->empty(); }
    KSUnlockSource source() const { return _source; }
    void setSource(KSUnlockSource source) { _source = source; }
    std::int32_t intent() const { return _intent; }
    void setIntent(std::int32_t intent) { _intent = intent; }
    const Action& action() const { return _action; }
    void setAction(Action action) { _action = std::move(action); }
    // The UI must unlock before the action runs.
    bool requiresUIUnlock() const { return _requiresUIUnlock; }
    void setRequiresUIUnlock(bool required) { _requiresUIUnlock = required; }
    // The user must prove who they are before the action runs.
    bool requiresAuthentication() const { return _requiresAuthentication; }
    void setRequiresAuthentication(bool required) { _requiresAuthentication = required; }
    // The action may run without the passcode.
    bool canBypassPinLock() const { return _canBypassPinLock; }
    void setCanBypassPinLock(bool canBypass) { _canBypassPinLock = canBypass; }
    // The lock screen goes away for the action.
    bool deactivateAwayController() const { return _deactivateAwayController; }
    void setDeactivateAwayController(bool deactivate) { _deactivateAwayController = deactivate; }
    // The bulletin the action belongs to, if any (held weakly).
    std::shared_ptr<const TDBulletin> bulletin() const { return _bulletin.lock(); }
    void setBulletin(const std::shared_ptr<const TDBulletin>& bulletin) { _bulletin = bulletin; }

    // "<KSLockScreenActionContext: 0x...; identifier = ...; source = 8; intent = 3; action = YES>"
    std::string description() const override;

private:
    std::string _identifier;
    std::optional<std::string> _lockLabel;
    std::optional<std::string> _shortLockLabel;
    KSUnlockSource _source = KSUnlockSource::None;
    std::int32_t _intent = 0;
    Action _action;
    bool _requiresUIUnlock = false;
    bool _requiresAuthentication = false;
    bool _canBypassPinLock = false;
    bool _deactivateAwayController = false;
    std::weak_ptr<const TDBulletin> _bulletin;
};
