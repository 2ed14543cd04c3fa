#pragma once

#include <memory>

class KSFoyerAppearance;
class KSFoyerBehavior;
class KSFoyerPresentation;
class KSFoyerViewControlling;

// A fresh record of what an active participant publishes; nullptr for an
// inactive one or none.
std::shared_ptr<KSFoyerBehavior> KSFoyerBehaviorForParticipant(const KSFoyerViewControlling* participant);
std::shared_ptr<KSFoyerAppearance> KSFoyerAppearanceForParticipant(const KSFoyerViewControlling* participant);
std::shared_ptr<KSFoyerPresentation>
KSFoyerPresentationForParticipant(const KSFoyerViewControlling* participant);
