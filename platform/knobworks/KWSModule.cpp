/*
 * Builds editing modules and the sections they hold. The shorter factories pass their arguments on
 * to the fullest form of their kind, so each kind of section is made in one place. A section holds
 * either rows or a submodule with the key path of its child settings, depending on which
 * KWSSection constructor is called. The module itself only stores its title and entries;
 * KWSModulePage later evaluates the conditions and resolves the key paths.
 */
#include "knobworks/KWSModule.h"

#include "foundation/InternalInconsistencyException.h"
#include "knobworks/KWSSection.h"

#include <fmt/format.h>

#include <utility>

std::shared_ptr<KWSModule> KWSModule::moduleWithTitleContents(std::optional<std::string> title,
                                                              Contents contents) {
    return std::make_shared<KWSModule>(std::move(title), std::move(contents));
}

std::shared_ptr<KWSSection> KWSModule::sectionWithRows(Rows rows) {
    // A null condition means the section has none, and KWSModulePage then shows it without a test.
    return sectionWithRowsTitleCondition(std::move(rows), std::nullopt, nullptr);
}

std::shared_ptr<KWSSection> KWSModule::sectionWithRowsTitle(Rows rows, std::optional<std::string> title) {
    return sectionWithRowsTitleCondition(std::move(rows), std::move(title), nullptr);
}

std::shared_ptr<KWSSection>
KWSModule::sectionWithRowsTitleCondition(Rows rows, std::optional<std::string> title,
                                         std::shared_ptr<const KWSPredicate> condition) {
    return std::make_shared<KWSSection>(std::move(rows), std::move(title), std::move(condition));
}

std::shared_ptr<KWSSection>
KWSModule::submoduleWithModuleChildSettingsKeyPath(std::shared_ptr<KWSModule> module,
                                                   std::string childSettingsKeyPath) {
    return submoduleWithModuleChildSettingsKeyPathCondition(std::move(module),
                                                            std::move(childSettingsKeyPath), nullptr);
}

std::shared_ptr<KWSSection>
KWSModule::submoduleWithModuleChildSettingsKeyPathCondition(std::shared_ptr<KWSModule> module,
                                                            std::string childSettingsKeyPath,
                                                            std::shared_ptr<const KWSPredicate> condition) {
    return std::make_shared<KWSSection>(std::move(module), std::move(childSettingsKeyPath),
                                        std::move(condition));
}

KWSModule::KWSModule(std::optional<std::string> title, Contents contents)
    : _title(std::move(title)), _contents(std::move(contents)) {
    // The page dereferences entries without a check, so a null one is caught while the module is
    // being built. An empty list of contents passes.
    for (const auto& entry : _contents) {
        KS_PARAMETER_ASSERT(entry != nullptr);
    }
}

std::string KWSModule::description() const {
    // A module without a title prints the same empty quotes as one whose title is an empty string.
    return fmt::format("<{}: \"{}\", {} entries>", className(), _title.value_or(""), _contents.size());
}
