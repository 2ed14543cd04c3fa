#pragma once

#include "knobworks/KWSModulePage.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSRowTableViewCell.h"

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// What a page shows, section by section: the header (nothing for none) and the
// titles of the rows, so that a test states a whole table at once.
struct KWSTableSection {
    std::optional<std::string> title;
    std::vector<std::string> rows;
    bool operator==(const KWSTableSection&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const KWSTableSection& section) {
    out << "[" << section.title.value_or("(none)") << ":";
    for (const auto& row : section.rows) {
        out << " " << row;
    }
    return out << "]";
}

inline std::vector<KWSTableSection> KWSTableOfPage(KWSModulePage& page) {
    std::vector<KWSTableSection> table;
    for (std::size_t section = 0; section < page.numberOfSections(); ++section) {
        KWSTableSection described{page.titleForSection(section), {}};
        for (std::size_t row = 0; row < page.numberOfRowsInSection(section); ++row) {
            described.rows.push_back(page.cellForRowAtIndexPath({section, row})->row()->title());
        }
        table.push_back(std::move(described));
    }
    return table;
}
