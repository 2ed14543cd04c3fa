/*
 * Gives the combined settings their starting records and builds their printed description from
 * whatever records are present at that moment.
 */
#include "applications/KSDisplaySettings.h"

KSDisplaySettings::KSDisplaySettings()
    : KSActivationSettingsForwarding(std::make_shared<KSActivationSettings>()),
      KSDeactivationSettingsForwarding(std::make_shared<KSDeactivationSettings>()),
      KSStateSettingsForwarding(std::make_shared<KSStateSettings>()) {}

SWDescriptionBuilder KSDisplaySettings::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

SWDescriptionBuilder
KSDisplaySettings::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    // The block appends to the same `builder` it is called on, captured by reference. A kind
    // without a record is passed as nullptr, so describing the settings does not create one.
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithName(_activation.record(), "activation");
        builder.appendObjectWithName(_deactivation.record(), "deactivation");
        builder.appendObjectWithName(_process.record(), "process");
        builder.appendObjectWithName(_state.record(), "state");
    });
    return builder;
}
