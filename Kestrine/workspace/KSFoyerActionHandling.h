#pragma once

#include <memory>

class KSFoyerAction;
class KSFoyerParticipating;

// A participant that takes the actions of the controllers it shows.
class KSFoyerActionHandling {
public:
    virtual ~KSFoyerActionHandling() = default;

    // `sender` is the participant that asked first; it travels unchanged up the chain.
    virtual void handleActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                        const std::shared_ptr<KSFoyerParticipating>& sender) = 0;
};
