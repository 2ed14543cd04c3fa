/*
 * Holds a private snapshot of settings and keeps itself registered with the status-bar manager by
 * raw pointer until it is invalidated. A modification swaps in a new snapshot and then notifies
 * the manager. Only construction insists on a manager; later calls use the one that exists, if
 * any, so an assertion can end after the manager is gone.
 */
#include "statusbar/KSAppStatusBarSettingsAssertion.h"

#include "base/KSShellServices.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSAppStatusBarSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"

namespace {

std::shared_ptr<const KSAppStatusBarSettings> settingsWithStatusBarHidden(bool statusBarHidden) {
    auto settings = std::make_shared<KSMutableAppStatusBarSettings>();
    settings->setAlpha(statusBarHidden ? 0.0 : 1.0);
    return settings;
}

} // namespace

KSAppStatusBarSettingsAssertion::KSAppStatusBarSettingsAssertion(
    const std::shared_ptr<const KSAppStatusBarSettings>& settings, unsigned level, std::string reason)
    : _level(level), _reason(std::move(reason)) {
    // The manager keeps 11 level slots, so 10 is the last usable index.
    KS_ASSERT(level <= kMaximumLevel, "invalid status bar settings level");
    KS_ASSERT(settings != nullptr, "invalid status bar settings");
    // The copy cuts the tie to the caller, who may hold the same object as mutable settings and go
    // on changing it.
    _settings = settings->copy();
    // Registration comes last because the manager receives `this` and may read level and settings
    // at once.
    KSShellServices::current().statusBar().appStatusBarManager()->addStatusBarSettingsAssertion(this);
}

KSAppStatusBarSettingsAssertion::KSAppStatusBarSettingsAssertion(bool statusBarHidden, unsigned level,
                                                                 std::string reason)
    : KSAppStatusBarSettingsAssertion(settingsWithStatusBarHidden(statusBarHidden), level, std::move(reason)) {}

KSAppStatusBarSettingsAssertion::~KSAppStatusBarSettingsAssertion() {
    invalidate();
}

bool KSAppStatusBarSettingsAssertion::statusBarHidden() const {
    // The exact comparison means an alpha of 0.01 counts as shown, as does an unset alpha, which
    // reads as 1.0.
    return _settings->alpha() == 0.0;
}

void KSAppStatusBarSettingsAssertion::modifySettingsWithBlock(
    const std::function<void(KSMutableAppStatusBarSettings&)>& block) {
    if (!block) {
        return;
    }
    // The block works on a scratch copy, so anyone holding the earlier settings() pointer keeps
    // the old values, and a block that throws leaves the assertion unchanged.
    const auto settings = _settings->mutableCopy();
    block(*settings);
    _settings = settings->copy();
    if (const auto manager = KSShellServices::current().statusBar().appStatusBarManagerIfExists()) {
        manager->modifiedStatusBarSettingsAssertion(this);
    }
}

void KSAppStatusBarSettingsAssertion::invalidate() {
    if (!_valid) {
        return;
    }
    // Cleared before the manager is called, so a nested invalidate() returns early and the
    // destructor does not unregister a second time.
    _valid = false;
    if (const auto manager = KSShellServices::current().statusBar().appStatusBarManagerIfExists()) {
        manager->removeStatusBarSettingsAssertion(this);
    }
}

SWDescriptionBuilder KSAppStatusBarSettingsAssertion::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

SWDescriptionBuilder KSAppStatusBarSettingsAssertion::descriptionBuilderWithMultilinePrefix(
    std::string_view multilinePrefix) const {
    auto builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithName(_settings, "settings");
        builder.appendStringWithName(KSAppStatusBarSettingsLevelDescription(_level), "level");
        builder.appendStringWithName(_reason, "reason");
    });
    return builder;
}
