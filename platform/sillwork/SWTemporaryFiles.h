#pragma once

#include <optional>
#include <string>
#include <string_view>

// Unique new items in the temporary folder (FileManager::temporaryDirectory(),
// made when missing), named from a template whose last six characters are
// "XXXXXX", which become a unique run of letters and digits
// ("snapshot.XXXXXX" -> "<home>/tmp/snapshot.a81Kq2").
//
// The answer is the new item's path, or nothing, with the reason logged, when
// the template is not a plain name (no "/") ending in "XXXXXX", or the item
// cannot be made.

// An empty file, readable and writable by its owner only.
std::optional<std::string> SWCreateTemporaryFileWithTemplate(std::string_view nameTemplate);
// An empty folder, usable by its owner only.
std::optional<std::string> SWCreateTemporaryDirectoryWithTemplate(std::string_view nameTemplate);
