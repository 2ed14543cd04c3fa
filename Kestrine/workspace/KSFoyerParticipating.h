#pragma once

#include <cstdint>
#include <string>

// Whether a participant of the cover takes part now. No participant answers 0.
enum class KSFoyerParticipantState : std::int64_t { Inactive = 1, Active = 2 };

// What every participant of the cover answers: the pages, the content inside
// them, and the outside parties registered with the cover's root controller.
class KSFoyerParticipating {
public:
    virtual ~KSFoyerParticipating() = default;

    // Names the participant in logs and in the root controller's bookkeeping.
    virtual std::string foyerIdentifier() const = 0;
    // The root controller takes no behaviour or appearance from an inactive participant.
    virtual KSFoyerParticipantState participantState() const = 0;
};
