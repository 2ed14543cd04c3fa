/*
 * Gives tests static entry points that forward straight to KSApplication and to the parts it hands
 * out, such as its snapshots, scenes and lifecycle. No state is kept here and no result is
 * altered, so a test sees what the application's own code returns. Calls that need no instance go
 * to static members and take no application. A target that is not public has to name this class a
 * friend, or its forwarder does not compile.
 */
#pragma once

#include "applications/KSApplication.h"

// What tests reach inside KSApplication.
class KSApplicationTestApi {
public:
    // decltype(auto) passes the target's return type on unchanged, here and below: a reference
    // stays a reference, where plain auto would copy the object.
    static decltype(auto) additionalDisplayQualification(const KSApplication& self) {
        return self.snapshots()._additionalDisplayQualification();
    }
    static decltype(auto) defaultDisplayState() { return KSApplication::_defaultDisplayState(); }
    // The pointer is handed on as it is, so what may be passed is decided by the snapshots'
    // method.
    static decltype(auto) defaultPNGNameFromSuspensionSettingsWithExpiration(const KSApplication& self,
                                                                             double* expiration) {
        return self.snapshots().defaultPNGNameFromSuspensionSettingsWithExpiration(expiration);
    }
    static decltype(auto) defaultPNGNameUsingFallbacksForSceneID(const KSApplication& self,
                                                                 const std::string& sceneID) {
        return self.snapshots()._defaultPNGNameUsingFallbacksForSceneID(sceneID);
    }
    // Takes a non-const application, as lifecycle() is called on it here without const; the
    // read-only forwarders accept a const one.
    static decltype(auto) effectiveFailedLaunchCount(KSApplication& self) {
        return self.lifecycle()._effectiveFailedLaunchCount();
    }
    static decltype(auto) effectiveNonUserKillExitCount(KSApplication& self) {
        return self.lifecycle()._effectiveNonUserKillExitCount();
    }
    static decltype(auto) isNewlyInstalled(const KSApplication& self) { return self._isNewlyInstalled(); }
    static decltype(auto) isRecentlyUpdated(const KSApplication& self) { return self._isRecentlyUpdated(); }
    static decltype(auto) launchingInterfaceOrientationForOrientation(const KSApplication& self,
                                                                      std::int64_t orientation) {
        return self.scenes()._launchingInterfaceOrientationForOrientation(orientation);
    }
    // The name here is spelled "Compability", while the method it calls is
    // mainSceneCompatibilityMode(); a search for one spelling misses the other.
    static decltype(auto) mainSceneCompabilityMode(const KSApplication& self) {
        return self.classic().mainSceneCompatibilityMode();
    }
    static decltype(auto) mainSceneSupportedInterfaceOrientations(const KSApplication& self) {
        return self.scenes()._mainSceneSupportedInterfaceOrientations();
    }
    static decltype(auto) pathIfFileExistsAtPath(const std::string& path) {
        return KSApplication::_pathIfFileExistsAtPath(path);
    }
    static decltype(auto) sceneIdentifierForDisplayType(const KSApplication& self, std::int64_t type) {
        return self.scenes()._sceneIdentifierForDisplayType(type);
    }
    // Goes through the lifecycle's own setter instead of writing a field, so whatever that setter
    // does besides storing the state happens in a test too.
    static decltype(auto) setActivationState(KSApplication& self, KSApplicationActivationState state) {
        return self.lifecycle().setActivationState(state);
    }
    static decltype(auto) setAutoLaunchForVoIP(KSApplication& self, bool autoLaunch) {
        return self.lifecycle()._setAutoLaunchForVoIP(autoLaunch);
    }
    static decltype(auto) setDataUsage(KSApplication& self, std::uint32_t flags) {
        return self.network().setDataUsage(flags);
    }
    static decltype(auto) setNewlyInstalled(KSApplication& self, bool newlyInstalled) {
        return self._setNewlyInstalled(newlyInstalled);
    }
    static decltype(auto) shouldUseSnapshotForAppLaunchIfPossible(const KSApplication& self) {
        return self.snapshots()._shouldUseSnapshotForAppLaunchIfPossible();
    }
    static decltype(auto) snapshotManifest(KSApplication& self) { return self.snapshots().snapshotManifest(); }
    static decltype(auto) stringForActivationState(KSApplicationActivationState state) {
        return KSApplicationLifecycle::_stringForActivationState(state);
    }
    static decltype(auto) supportsApplicationType(const KSApplication& self, std::uint32_t mask) {
        return self.classic()._supportsApplicationType(mask);
    }
};
