/*
 * Answers before returning, and skips an empty completion because calling an empty std::function
 * throws.
 */
#include "legacylock/KSBulletinListUtilities.h"

#include "toolkit/TKViewController.h"

void KSBulletinListUtilities::requestSecondaryContentViewControllerForBulletinCompletion(
    const TDBulletinRef&, const Completion& completion) {
    if (completion) {
        completion(nullptr);
    }
}
