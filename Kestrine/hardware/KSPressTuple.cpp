#include "hardware/KSPressTuple.h"

SWDescriptionBuilder KSPressTuple::succinctDescriptionBuilder() const {
    auto builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendDoubleWithName(_durationDown, "durationDown");
    builder.appendDoubleWithName(_durationUp, "durationUp");
    return builder;
}
