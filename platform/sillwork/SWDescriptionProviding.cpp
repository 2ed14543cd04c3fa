#include "sillwork/SWDescriptionProviding.h"

SWDescriptionBuilder SWDescriptionProviding::descriptionBuilderWithMultilinePrefix(std::string_view) const {
    return succinctDescriptionBuilder();
}

std::string SWDescriptionProviding::succinctDescription() const {
    return succinctDescriptionBuilder().build();
}

std::string SWDescriptionProviding::descriptionWithMultilinePrefix(std::string_view multilinePrefix) const {
    return descriptionBuilderWithMultilinePrefix(multilinePrefix).build();
}
