/*
 * Builds a scrolling table from a settings module: the rows that are to be shown become cells,
 * grouped in sections and stacked from top to bottom. Submodules are flattened into the same list
 * of sections, with their rows bound to the child settings object. setNeedsReload only marks the
 * table as stale; the rebuild waits for the next layout pass or for a query about sections, rows
 * or cells, whichever comes first. A tap on a cell is passed to the page's selection handler.
 */
#include "knobworks/KWSModulePage.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "knobworks/KWSLog.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSPredicate.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSRowTableViewCell.h"
#include "knobworks/KWSSection.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKSettings.h"

#include <utility>

namespace {

constexpr double kHeaderFontSize = 13;

// An entry without a condition is shown.
bool conditionHolds(const std::shared_ptr<const KWSPredicate>& condition, const TKSettings& settings) {
    return !condition || condition->evaluateWithObject(settings);
}

} // namespace

KWSModulePage::KWSModulePage(std::shared_ptr<KWSModule> module, std::shared_ptr<TKSettings> settings,
                             std::string title)
    : _module(std::move(module)), _settings(std::move(settings)), _title(std::move(title)) {
    KS_PARAMETER_ASSERT(_module != nullptr);
    KS_PARAMETER_ASSERT(_settings != nullptr);
    setBackgroundColor(TKColor::withWhiteAlpha(0.94, 1));
    setAlwaysBounceVertical(true);
}

std::size_t KWSModulePage::numberOfSections() {
    _reloadIfNeeded();
    return _sections.size();
}

std::optional<std::string> KWSModulePage::titleForSection(std::size_t section) {
    _reloadIfNeeded();
    // No title comes back both for a section without one and for an index past the end.
    return section < _sections.size() ? _sections[section].title : std::nullopt;
}

std::size_t KWSModulePage::numberOfRowsInSection(std::size_t section) {
    _reloadIfNeeded();
    return section < _sections.size() ? _sections[section].cells.size() : 0;
}

std::shared_ptr<KWSRowTableViewCell> KWSModulePage::cellForRowAtIndexPath(const KWSIndexPath& indexPath) {
    // The reload has to come before the bounds check, which must see the rebuilt sections. It can
    // also shift rows, so an index path kept from before may now name another cell or none.
    _reloadIfNeeded();
    if (indexPath.section >= _sections.size() || indexPath.row >= _sections[indexPath.section].cells.size()) {
        return nullptr;
    }
    return _sections[indexPath.section].cells[indexPath.row];
}

std::optional<KWSIndexPath> KWSModulePage::indexPathForRowWithTitle(const std::string& title) {
    _reloadIfNeeded();
    for (std::size_t section = 0; section < _sections.size(); ++section) {
        const auto& cells = _sections[section].cells;
        for (std::size_t row = 0; row < cells.size(); ++row) {
            // The first match from the top wins when several rows share a title; hidden rows have
            // no cell and are not found.
            if (cells[row]->row()->title() == title) {
                return KWSIndexPath{section, row};
            }
        }
    }
    return std::nullopt;
}

void KWSModulePage::setNeedsReload() {
    _needsReload = true;
    setNeedsLayout();
}

void KWSModulePage::reloadData() {
    // The old headers and cells are subviews too. They must leave the view while _sections still
    // lists them, or they would stay on the page beneath the new ones.
    for (const VisibleSection& section : _sections) {
        if (section.headerLabel) {
            section.headerLabel->removeFromSuperview();
        }
        for (const auto& cell : section.cells) {
            cell->removeFromSuperview();
        }
    }
    _sections.clear();
    // Cleared before the build, so that a setNeedsReload arriving during it is kept for the next
    // pass instead of being wiped out.
    _needsReload = false;
    _addVisibleEntriesOfModule(*_module, _settings);
    _layOutTable();
}

// Refreshes the existing cells only. Conditions are not evaluated again, so a change that shows or
// hides rows needs setNeedsReload or reloadData.
void KWSModulePage::updateDisplayedValues() {
    for (const VisibleSection& section : _sections) {
        for (const auto& cell : section.cells) {
            cell->updateDisplayedValue();
        }
    }
}

void KWSModulePage::layoutSubviews() {
    TKScrollView::layoutSubviews();
    if (_needsReload) {
        reloadData();
    } else {
        _layOutTable();
    }
}

void KWSModulePage::_reloadIfNeeded() {
    if (_needsReload) {
        reloadData();
    }
}

void KWSModulePage::_addVisibleEntriesOfModule(const KWSModule& module,
                                               const std::shared_ptr<TKSettings>& settings) {
    for (const auto& entry : module.contents()) {
        // The condition of a submodule is tested against the settings that hold it, not against
        // its child. When it fails, the child is not looked up, so a missing one is not logged.
        if (!conditionHolds(entry->condition(), *settings)) {
            continue;
        }
        if (!entry->isSubmodule()) {
            _addVisibleSection(*entry, settings);
            continue;
        }
        auto child = settings->valueForKeyPath(entry->childSettingsKeyPath()).objectValueAs<TKSettings>();
        if (!child) {
            KWSLog().error("Submodule %@ of \"%s\" has no settings at \"%s\"", entry, _title,
                           entry->childSettingsKeyPath());
            continue;
        }
        // The recursion appends to the same _sections, so nested rows appear at the submodule's
        // place in the order. The submodule's own title is not shown.
        _addVisibleEntriesOfModule(*entry->submodule(), child);
    }
}

void KWSModulePage::_addVisibleSection(const KWSSection& section,
                                       const std::shared_ptr<TKSettings>& settings) {
    VisibleSection visible{section.title(), nullptr, {}};
    for (const auto& row : section.rows()) {
        if (!row->isShownForSettings(*settings)) {
            continue;
        }
        std::shared_ptr<KWSRowTableViewCell> cell = row->makeTableViewCell();
        cell->setRowSettings(row, settings);
        // The page owns the cell and the cell its handler, so a strong pointer here would form a
        // cycle and keep the page alive. Taking it requires the page to be held by a shared
        // pointer before its first load.
        std::weak_ptr<KWSModulePage> weakPage = sharedFromThis<KWSModulePage>();
        cell->addTargetActionForControlEvents(
            nullptr,
            [weakPage](TKControl& control, TKEvent*) {
                auto page = weakPage.lock();
                if (page && page->_selectionHandler) {
                    page->_selectionHandler(control.sharedFromThis<KWSRowTableViewCell>());
                }
            },
            TKControlEventTouchUpInside);
        addSubview(cell);
        visible.cells.push_back(std::move(cell));
    }
    // A section whose rows are all hidden leaves no header or gap. No cell was added to the view
    // in that case, so there is nothing to remove.
    if (visible.cells.empty()) {
        return;
    }
    if (visible.title) {
        visible.headerLabel = std::make_shared<TKLabel>();
        visible.headerLabel->setText(*visible.title);
        visible.headerLabel->setFont(TKFont::systemFontOfSize(kHeaderFontSize));
        visible.headerLabel->setTextColor(TKColor::withWhiteAlpha(0.43, 1));
        addSubview(visible.headerLabel);
    }
    _sections.push_back(std::move(visible));
}

void KWSModulePage::_layOutTable() {
    // y runs down the page as the top of the next item. A titled section with two cells moves it
    // by kHeaderHeight + 2 * kRowHeight, an untitled one by kUntitledSectionSpacing + 2 *
    // kRowHeight.
    const double width = bounds().width();
    double y = 0;
    for (const VisibleSection& section : _sections) {
        if (section.headerLabel) {
            section.headerLabel->setFrame(Rect::make(KWSRowTableViewCell::kHorizontalInset, y,
                                                     width - 2 * KWSRowTableViewCell::kHorizontalInset,
                                                     kHeaderHeight));
            y += kHeaderHeight;
        } else {
            y += kUntitledSectionSpacing;
        }
        for (const auto& cell : section.cells) {
            cell->setFrame(Rect::make(0, y, width, KWSRowTableViewCell::kRowHeight));
            y += KWSRowTableViewCell::kRowHeight;
        }
    }
    // The final y is the full height of the table. It is set only when it differs, so a layout
    // pass that changes nothing leaves the content size alone.
    if (contentSize() != Size{width, y}) {
        setContentSize(Size{width, y});
    }
}
