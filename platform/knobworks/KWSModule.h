#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KWSPredicate;
class KWSRow;
class KWSSection;

// The editing module of a settings class: a title and its contents in order,
// sections of rows and submodules (KWSSection). A class builds its module anew
// each time it is asked (KWSModuleProvider), so what the rows offer is read then.
//
//   KWSModule::moduleWithTitleContents("Control Center", {
//       KWSModule::sectionWithRowsTitle({slowAnimationsRow, slowFactorRow}, "Slow Animations"),
//       KWSModule::sectionWithRows({restoreDefaultsRow}),
//   });
//
// Made by the factories and not changed afterwards.
class KWSModule final : public Object {
public:
    using Contents = std::vector<std::shared_ptr<KWSSection>>;
    using Rows = std::vector<std::shared_ptr<KWSRow>>;

    // A title of nothing makes a module without title (one meant to be shown inline).
    static std::shared_ptr<KWSModule> moduleWithTitleContents(std::optional<std::string> title,
                                                              Contents contents);

    static std::shared_ptr<KWSSection> sectionWithRows(Rows rows);
    static std::shared_ptr<KWSSection> sectionWithRowsTitle(Rows rows, std::optional<std::string> title);
    static std::shared_ptr<KWSSection>
    sectionWithRowsTitleCondition(Rows rows, std::optional<std::string> title,
                                  std::shared_ptr<const KWSPredicate> condition);
    // The rows of `module` bound to the child at `childSettingsKeyPath`; requires both.
    static std::shared_ptr<KWSSection>
    submoduleWithModuleChildSettingsKeyPath(std::shared_ptr<KWSModule> module,
                                            std::string childSettingsKeyPath);
    static std::shared_ptr<KWSSection>
    submoduleWithModuleChildSettingsKeyPathCondition(std::shared_ptr<KWSModule> module,
                                                     std::string childSettingsKeyPath,
                                                     std::shared_ptr<const KWSPredicate> condition);

    KWSModule(std::optional<std::string> title, Contents contents);

    const std::optional<std::string>& title() const { return _title; }
    const Contents& contents() const { return _contents; }

    std::string description() const override;

private:
    std::optional<std::string> _title;
    Contents _contents;
};
