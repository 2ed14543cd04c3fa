/*
 * Holds the two forms of a module entry, rows under an optional title or a submodule at a key
 * path. Each constructor leaves the other form's fields empty, and a non-null submodule is what
 * tells the forms apart.
 */
#include "knobworks/KWSSection.h"

#include "foundation/InternalInconsistencyException.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSPredicate.h"

#include <fmt/format.h>

#include <utility>

KWSSection::KWSSection(Rows rows, std::optional<std::string> title,
                       std::shared_ptr<const KWSPredicate> condition)
    : _rows(std::move(rows)), _title(std::move(title)), _condition(std::move(condition)) {
    // Checked once here, so code that walks rows() can use each row without a null test.
    for (const auto& row : _rows) {
        KS_PARAMETER_ASSERT(row != nullptr);
    }
}

KWSSection::KWSSection(std::shared_ptr<KWSModule> submodule, std::string childSettingsKeyPath,
                       std::shared_ptr<const KWSPredicate> condition)
    : _condition(std::move(condition)), _submodule(std::move(submodule)),
      _childSettingsKeyPath(std::move(childSettingsKeyPath)) {
    KS_PARAMETER_ASSERT(_submodule != nullptr);
    KS_PARAMETER_ASSERT(!_childSettingsKeyPath.empty());
}

// A section titled "Spring" with one row and no condition ends in: "Spring", 1 rows. A missing
// title prints the same as an empty one.
std::string KWSSection::description() const {
    std::string condition = _condition ? fmt::format(" if {}", _condition->predicateFormat()) : "";
    if (isSubmodule()) {
        return fmt::format("<{}: submodule {} at \"{}\"{}>", className(), _submodule->description(),
                           _childSettingsKeyPath, condition);
    }
    return fmt::format("<{}: \"{}\", {} rows{}>", className(), _title.value_or(""), _rows.size(), condition);
}
