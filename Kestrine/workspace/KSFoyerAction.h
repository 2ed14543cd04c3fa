#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class KSLockScreenActionContext;

// What a cover content controller asks of the root controller.
enum class KSFoyerActionType : std::int64_t {
    // Run the carried lock-screen action context.
    None = 0,
    // Take the sender away from wherever it is shown.
    Dismiss = 1,
    EmergencyDialer = 2,
    // Reset the idle timer, if the cover is the top-most screen.
    ResetIdleTimer = 3,
    // Reset the idle timer and tell the participants of a significant user interaction.
    SignificantUserInteraction = 4,
};

// "None", "Dismiss", "EmergencyDialer", "ResetIdleTimer",
// "SignificantUserInteraction"; "(unknown)" for any other value.
std::string_view KSFoyerActionTypeDescription(KSFoyerActionType type);

// A request that climbs from a content controller up its chain of presenters
// to the cover's root controller.
class KSFoyerAction final : public Object, public SWDescriptionProviding {
public:
    KSFoyerAction() = default;

    static std::shared_ptr<KSFoyerAction> actionWithType(KSFoyerActionType type);
    // An action of type None carrying `context`, which must be present.
    static std::shared_ptr<KSFoyerAction>
    actionWithContext(std::shared_ptr<KSLockScreenActionContext> context);

    KSFoyerActionType type() const { return _type; }
    void setType(KSFoyerActionType type) { _type = type; }
    // Only an action of type None carries one.
    const std::shared_ptr<KSLockScreenActionContext>& context() const { return _context; }
    void setContext(std::shared_ptr<KSLockScreenActionContext> context) { _context = std::move(context); }

    // "<KSFoyerAction: 0x...; type = Dismiss>" (the context only when there is one).
    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    KSFoyerActionType _type = KSFoyerActionType::None;
    std::shared_ptr<KSLockScreenActionContext> _context;
};
