#pragma once

#include <cstdint>
#include <map>
#include <string>

struct TDBulletin;

// What the bulletins of one subtype of a section say and may do on the lock
// screen. Made with the values a bulletin has by default.
struct TDSectionSubtypeParameters {
    // What unlocking from the bulletin does, short and in full ("slide to
    // stop"); empty: nothing said.
    std::string unlockActionLabel;
    std::string fullUnlockActionLabel;
    // What a full-screen alert's button says for the alternate action.
    std::string alternateActionLabel;
    std::string fullAlternateActionLabel;
    bool canBeSilencedByMenuButtonPress = true;
    bool preservesUnlockActionCase = false;
    // The device may not lock over it.
    bool preventLock = false;
    // It comes up in place of an alert already presented.
    bool preemptsPresentedAlert = false;
    bool allowsAddingToLockScreenWhenUnlocked = false;
    bool allowsAutomaticRemovalFromLockScreen = false;
    bool prioritizedAtTopOfLockScreen = false;

    // Gives the bulletin these labels and permissions.
    void applyToBulletin(TDBulletin& bulletin) const;
};

// A section's parameters, by subtype; a subtype without its own has the
// default ones.
struct TDSectionParameters {
    std::map<std::int64_t, TDSectionSubtypeParameters> subtypeParameters;

    const TDSectionSubtypeParameters& parametersForSubtype(std::int64_t subtype) const;
};
