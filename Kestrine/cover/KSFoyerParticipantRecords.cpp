/*
 * Builds the behaviour, appearance or presentation record of a participant from what it provides,
 * but only while it is active. An inactive participant yields nullptr and so contributes no
 * record.
 */
#include "cover/KSFoyerParticipantRecords.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerViewControlling.h"
#include "workspace/KSFoyerBehavior.h"

namespace {

bool isActive(const KSFoyerViewControlling* participant) {
    // Null counts as inactive, and since each function tests this first, a null participant does
    // not reach the record factories.
    return participant && participant->participantState() == KSFoyerParticipantState::Active;
}

} // namespace

std::shared_ptr<KSFoyerBehavior> KSFoyerBehaviorForParticipant(const KSFoyerViewControlling* participant) {
    return isActive(participant) ? KSFoyerBehavior::behaviorForProvider(participant) : nullptr;
}

std::shared_ptr<KSFoyerAppearance>
KSFoyerAppearanceForParticipant(const KSFoyerViewControlling* participant) {
    return isActive(participant) ? KSFoyerAppearance::appearanceForProvider(participant) : nullptr;
}

std::shared_ptr<KSFoyerPresentation>
KSFoyerPresentationForParticipant(const KSFoyerViewControlling* participant) {
    return isActive(participant) ? KSFoyerPresentation::presentationForProvider(participant) : nullptr;
}
