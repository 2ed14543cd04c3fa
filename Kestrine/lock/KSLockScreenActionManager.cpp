/*
 * Finds the action that waits for an unlock, runs it and has the contexts dropped afterwards.
 * Lookups go through providerForSource, which turns a weak map entry into a live provider or
 * nullptr, so a provider that has died counts the same as one that was never registered. Sources
 * are scanned upwards and the first context with an action wins.
 */
#include "lock/KSLockScreenActionManager.h"

#include "lock/KSLockScreenActionProvider.h"
#include "workspace/KSLockScreenActionContext.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include <vector>

namespace {

constexpr std::uint64_t kFirstSource = 1;
constexpr std::uint64_t kLastSource = 11;

} // namespace

void KSLockScreenActionManager::registerLockScreenActionProviderForSource(
    const std::shared_ptr<KSLockScreenActionProvider>& provider, std::uint64_t source) {
    // A replaced provider is worth a log line only if it is still alive and really another one;
    // the newcomer takes the source either way.
    const auto existing = providerForSource(source);
    if (existing && provider && existing != provider) {
        KSLogCommon().debug("There already is an existing provider for source %lu", static_cast<unsigned long>(source));
    }
    if (provider) {
        _providers[source] = provider;
    } else {
        _providers.erase(source);
    }
}

std::shared_ptr<KSLockScreenActionProvider> KSLockScreenActionManager::providerForSource(std::uint64_t source) const {
    const auto found = _providers.find(source);
    return found == _providers.end() ? nullptr : found->second.lock();
}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionManager::currentLockScreenActionContextActionSource(std::uint64_t* winningSource) const {
    for (std::uint64_t source = kFirstSource; source <= kLastSource; ++source) {
        const auto provider = providerForSource(source);
        const auto context = provider ? provider->lockScreenActionContext() : nullptr;
        if (context && context->action()) {
            if (winningSource) {
                *winningSource = source;
            }
            return context;
        }
    }
    // Reached when no context had an action, so the context returned here may have none. That is
    // why runUnlockAction tests action() again.
    const auto plugins = providerForSource(kLastSource);
    return plugins ? plugins->lockScreenActionContext() : nullptr;
}

void KSLockScreenActionManager::runUnlockAction() {
    const auto context = currentLockScreenActionContext();
    if (context && context->action()) {
        // The local copy outlives the context's own, should the action drop that context while it
        // runs.
        const auto action = context->action();
        action();
    }
    _clearActionOnAllProviders();
}

void KSLockScreenActionManager::_clearActionOnAllProviders() {
    // A provider may register or remove providers while it drops its context.
    std::vector<std::shared_ptr<KSLockScreenActionProvider>> providers;
    for (const auto& [source, weakProvider] : _providers) {
        if (auto provider = weakProvider.lock()) {
            providers.push_back(std::move(provider));
        }
    }
    for (const auto& provider : providers) {
        provider->invalidateLockScreenActionContext();
    }
}
