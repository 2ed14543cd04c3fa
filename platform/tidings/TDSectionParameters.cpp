/*
 * Looks up a section's parameters by subtype and stamps them onto a bulletin. The stamping
 * overwrites all nine target fields, even with empty labels, so anything the bulletin held there
 * is lost.
 */
#include "tidings/TDSectionParameters.h"

#include "tidings/TDBulletin.h"

void TDSectionSubtypeParameters::applyToBulletin(TDBulletin& bulletin) const {
    bulletin.unlockActionLabel = unlockActionLabel;
    bulletin.fullUnlockActionLabel = fullUnlockActionLabel;
    bulletin.alternateActionLabel = alternateActionLabel;
    bulletin.fullAlternateActionLabel = fullAlternateActionLabel;
    bulletin.canBeSilencedByMenuButtonPress = canBeSilencedByMenuButtonPress;
    bulletin.preservesUnlockActionCase = preservesUnlockActionCase;
    bulletin.preventLock = preventLock;
    bulletin.allowsAddingToLockScreenWhenUnlocked = allowsAddingToLockScreenWhenUnlocked;
    bulletin.allowsAutomaticRemovalFromLockScreen = allowsAutomaticRemovalFromLockScreen;
}

const TDSectionSubtypeParameters& TDSectionParameters::parametersForSubtype(std::int64_t subtype) const {
    // Static because the method returns a reference, which must stay good after the call. A found
    // entry's reference lasts only as long as that entry stays in the map.
    static const TDSectionSubtypeParameters kDefault;
    const auto found = subtypeParameters.find(subtype);
    return found == subtypeParameters.end() ? kDefault : found->second;
}
