#pragma once

#include "sillwork/SWDescriptionBuilder.h"

#include <string>
#include <string_view>

// An object that describes itself with a description builder, in a succinct
// one-line form and in a multi-line form that nests under a caller's prefix.
// Adopted beside Object; a class that adopts it answers `description()` with
// `descriptionWithMultilinePrefix({})`.
class SWDescriptionProviding {
public:
    virtual ~SWDescriptionProviding() = default;

    // The builder of the one-line form, usually the object's proem and a few values.
    virtual SWDescriptionBuilder succinctDescriptionBuilder() const = 0;
    // The builder of the multi-line form; the succinct builder unless the
    // class adds a body under `multilinePrefix`.
    virtual SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const;

    virtual std::string succinctDescription() const;
    virtual std::string descriptionWithMultilinePrefix(std::string_view multilinePrefix) const;
};
