#pragma once

#include "toolkit/TKScrollView.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KWSModule;
class KWSRowTableViewCell;
class KWSSection;
class TKLabel;
class TKSettings;

// A row's place on a page: the visible section and the row within it.
struct KWSIndexPath {
    std::size_t section = 0;
    std::size_t row = 0;
    bool operator==(const KWSIndexPath&) const = default;
};

// One page of the settings controller: a module shown over a settings object
// as a table of the rows whose conditions hold, in scrolling content.
//
// The table lists the module's entries in order: a section whose condition
// holds with the rows whose conditions hold; a submodule whose condition holds
// with its own entries over the child at its key path (one that names no child
// is left out, logged). A section left without visible rows is not shown.
//
// What is shown is rebuilt after setNeedsReload, when the table is next read
// or laid out, so that the changes of one edit are gathered into one rebuild
// and no cell goes away while it is telling of its own selection.
class KWSModulePage : public TKScrollView {
public:
    using SelectionHandler = std::function<void(const std::shared_ptr<KWSRowTableViewCell>& cell)>;

    static constexpr double kHeaderHeight = 32;
    static constexpr double kUntitledSectionSpacing = 16;

    // Requires a module and a settings object.
    KWSModulePage(std::shared_ptr<KWSModule> module, std::shared_ptr<TKSettings> settings, std::string title);

    const std::shared_ptr<KWSModule>& module() const { return _module; }
    const std::shared_ptr<TKSettings>& settings() const { return _settings; }
    const std::string& title() const { return _title; }

    // --- The table
    std::size_t numberOfSections();
    // Nothing for a section without title, or out of range.
    std::optional<std::string> titleForSection(std::size_t section);
    // 0 out of range.
    std::size_t numberOfRowsInSection(std::size_t section);
    // nullptr out of range.
    std::shared_ptr<KWSRowTableViewCell> cellForRowAtIndexPath(const KWSIndexPath& indexPath);
    // The first visible row with this title.
    std::optional<KWSIndexPath> indexPathForRowWithTitle(const std::string& title);

    void setNeedsReload();
    // Rebuilds what is shown now.
    void reloadData();
    // Shows the current values in the cells as they are, without a rebuild.
    void updateDisplayedValues();

    // Heard when a cell is selected by touch. It is the cell the user saw: a
    // rebuild pending since is left for later, so the cell stays while it tells.
    void setSelectionHandler(SelectionHandler handler) { _selectionHandler = std::move(handler); }

    void layoutSubviews() override;

private:
    struct VisibleSection {
        std::optional<std::string> title;
        std::shared_ptr<TKLabel> headerLabel;
        std::vector<std::shared_ptr<KWSRowTableViewCell>> cells;
    };

    void _reloadIfNeeded();
    void _addVisibleEntriesOfModule(const KWSModule& module, const std::shared_ptr<TKSettings>& settings);
    void _addVisibleSection(const KWSSection& section, const std::shared_ptr<TKSettings>& settings);
    void _layOutTable();

    std::shared_ptr<KWSModule> _module;
    std::shared_ptr<TKSettings> _settings;
    std::string _title;
    std::vector<VisibleSection> _sections;
    bool _needsReload = true;
    SelectionHandler _selectionHandler;
};
