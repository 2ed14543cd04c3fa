#pragma once

#include "cover/KSFoyerNotificationDestination.h"

#include <memory>
#include <vector>

class KSFoyerFullscreenNotificationViewController;
class KSFoyerViewController;

// The cover dispatcher's modal destination: each post gets a full-screen
// notification card of its own on the modal layer; an update or a withdrawal
// goes to the first card showing a request of the same identifier (none:
// ignored), section settings to every card. It speaks for the cover's root
// controller (its identifier, its participant state and its name in the log
// lines). Made and owned by the root controller, which hands it to its
// dispatcher. Main thread only.
class KSFoyerModalNotificationDestination final : public KSFoyerNotificationDestination {
public:
    explicit KSFoyerModalNotificationDestination(KSFoyerViewController& foyer);
    KSFoyerModalNotificationDestination(const KSFoyerModalNotificationDestination&) = delete;
    KSFoyerModalNotificationDestination& operator=(const KSFoyerModalNotificationDestination&) = delete;

    std::string foyerIdentifier() const override;
    KSFoyerParticipantState participantState() const override;

    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void updateNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    void updateNotificationSectionSettings(const NCNotificationSectionSettings& settings) override;
    // The cover dispatcher's answer.
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const override;

private:
    // The full-screen notification cards on the modal layer, front first.
    std::vector<std::shared_ptr<KSFoyerFullscreenNotificationViewController>> _cards() const;
    std::shared_ptr<KSFoyerFullscreenNotificationViewController>
    _cardForRequest(const NCNotificationRequestRef& request) const;

    KSFoyerViewController& _foyer;
};
