#include "lock/KSTesselUnlockTrigger.h"

#include "sillwork/SWDescriptionBuilder.h"

SWDescriptionBuilder KSTesselUnlockTrigger::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    // The delegate by its proem alone: it describes its trigger in turn.
    const auto delegate = this->delegate();
    const auto* object = dynamic_cast<const Object*>(delegate.get());
    builder.appendStringWithName(object ? SWDescriptionBuilder(object).build() : std::string("(null)"), "delegate");
    return builder;
}

void KSTesselUnlockTrigger::_fire() {
    if (const auto delegate = this->delegate()) {
        delegate->tesselUnlockTriggerFired(*this);
    }
}
