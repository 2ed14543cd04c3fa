#pragma once

#include <cstdint>
#include <map>
#include <memory>

class KSLockScreenActionContext;
class KSLockScreenActionProvider;

// The actions waiting for the unlock on the older lock screen, one provider
// per source (1 the lock screen itself, 2 locked alert items, 3 a full-screen
// bulletin, 4 banners, 5 the notification list, 6 the notification centre,
// 8 and 9 the slide-up applications, 11 plug-ins). Providers are held
// weakly. Main thread only.
class KSLockScreenActionManager {
public:
    // nullptr removes the source's provider.
    void registerLockScreenActionProviderForSource(const std::shared_ptr<KSLockScreenActionProvider>& provider,
                                                   std::uint64_t source);
    std::shared_ptr<KSLockScreenActionProvider> providerForSource(std::uint64_t source) const;
    // The context of the lowest source whose context has an action; with none,
    // whatever the plug-ins' provider (source 11) holds.
    std::shared_ptr<KSLockScreenActionContext> currentLockScreenActionContext() const {
        return currentLockScreenActionContextActionSource(nullptr);
    }
    // The same; the winning source through `source` (left alone when no
    // context has an action).
    std::shared_ptr<KSLockScreenActionContext> currentLockScreenActionContextActionSource(std::uint64_t* source) const;
    // Runs the current context's action (at most one per unlock), then has
    // every provider drop its context, whether it ran or not.
    void runUnlockAction();

private:
    void _clearActionOnAllProviders();
    std::map<std::uint64_t, std::weak_ptr<KSLockScreenActionProvider>> _providers;
};
