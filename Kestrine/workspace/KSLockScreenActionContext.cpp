#include "workspace/KSLockScreenActionContext.h"

#include "icons/KSIconStrings.h"

#include "sillwork/SWDescriptionBuilder.h"

namespace {
// Looked up once and kept.
const std::string& defaultLockLabel() {
    static const std::string label = KSIconLocalizedString("AWAY_LOCK_LABEL");
    return label;
}
const std::string& defaultShortLockLabel() {
    static const std::string label = KSIconLocalizedString("AWAY_LOCK_LABEL_SHORT");
    return label;
}
} // namespace

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionContext::withLockLabelShortLockLabelActionIdentifier(
    std::optional<std::string> lockLabel, std::optional<std::string> shortLockLabel, Action action,
    std::string identifier) {
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->_lockLabel = std::move(lockLabel);
    context->_shortLockLabel = std::move(shortLockLabel);
    context->_action = std::move(action);
    context->_identifier = std::move(identifier);
    return context;
}

std::string KSLockScreenActionContext::lockLabel() const {
    return _lockLabel ? *_lockLabel : defaultLockLabel();
}

std::string KSLockScreenActionContext::shortLockLabel() const {
    return _shortLockLabel ? *_shortLockLabel : defaultShortLockLabel();
}

std::string KSLockScreenActionContext::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendIntegerWithName(KSUnlockSourceValue(_source), "source");
    builder.appendIntegerWithName(_intent, "intent");
    builder.appendBoolWithName(static_cast<bool>(_action), "action");
    return builder.build();
}
