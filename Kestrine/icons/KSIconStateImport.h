#pragma once

#include "foundation/Value.h"

#include <cstddef>
#include <optional>
#include <string>

// Icon state another process hands in is read only within these bounds.
inline constexpr std::size_t KSMaximumImportedIconStateSize = 1024 * 1024;
inline constexpr std::size_t KSMaximumImportedIconStateDepth = 8;
inline constexpr std::size_t KSMaximumImportedIconStateNodeCount = 20000;

// The icon state in `data`, or, with the reason in `error`, none when it is
// larger, deeper or has more nodes than the bounds above, is not a property
// list, or is not a list of icon lists whose entries are identifiers,
// folders, rows or empty places.
std::optional<Value> KSIconStateFromImportedData(const Value::Bytes& data, std::string* error);
