/*
 * Looks up the main workspace's animation providers and merges a newly offered record into a held
 * one, field by field.
 */
#include "animations/KSAnimationProviders.h"

#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

KSAnimationProviders KSAnimationProviders::ofMainWorkspace() {
    // Without a workspace the result is a record of empty pointers, so callers check each provider
    // and not the record.
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->providers().animations : KSAnimationProviders{};
}

// The record is taken by value, so moving out of it leaves the caller's own copy intact.
void KSAnimationProviders::adopt(KSAnimationProviders given) {
    // A field added to the record is adopted here too: the count below says when one is not.
    static_assert(sizeof(KSAnimationProviders) == 7 * sizeof(std::shared_ptr<void>),
                  "every provider of the record is adopted below");
    KSAdoptProvider(notificationCenter, given.notificationCenter);
    KSAdoptProvider(controlCenter, given.controlCenter);
    KSAdoptProvider(assistant, given.assistant);
    KSAdoptProvider(commandTab, given.commandTab);
    KSAdoptProvider(banners, given.banners);
    KSAdoptProvider(homeScreen, given.homeScreen);
    KSAdoptProvider(motionEffects, given.motionEffects);
}
