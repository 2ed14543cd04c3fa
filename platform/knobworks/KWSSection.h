#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KWSModule;
class KWSPredicate;
class KWSRow;

// One entry of a module's contents: a section of rows, or a submodule (a
// child's module shown inline, its rows bound to the child at a key path). Either
// may carry a condition, evaluated against the settings object of the module
// that holds the entry; while it fails, the whole entry is hidden.
//
// Made with KWSModule's factories and not changed afterwards.
class KWSSection final : public Object {
public:
    using Rows = std::vector<std::shared_ptr<KWSRow>>;

    // A section; a title of nothing shows no header, the empty title an empty one.
    KWSSection(Rows rows, std::optional<std::string> title, std::shared_ptr<const KWSPredicate> condition);
    // A submodule; requires a module and a key path.
    KWSSection(std::shared_ptr<KWSModule> submodule, std::string childSettingsKeyPath,
               std::shared_ptr<const KWSPredicate> condition);

    bool isSubmodule() const { return _submodule != nullptr; }
    // Empty for a submodule.
    const Rows& rows() const { return _rows; }
    const std::optional<std::string>& title() const { return _title; }
    const std::shared_ptr<const KWSPredicate>& condition() const { return _condition; }
    // nullptr and empty for a section.
    const std::shared_ptr<KWSModule>& submodule() const { return _submodule; }
    const std::string& childSettingsKeyPath() const { return _childSettingsKeyPath; }

    std::string description() const override;

private:
    Rows _rows;
    std::optional<std::string> _title;
    std::shared_ptr<const KWSPredicate> _condition;
    std::shared_ptr<KWSModule> _submodule;
    std::string _childSettingsKeyPath;
};
