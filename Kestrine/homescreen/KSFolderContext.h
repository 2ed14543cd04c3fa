#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <string>

// The page an inner folder showed when another folder took its place during
// editing, so that it opens on that page again.
class KSFolderContext final : public Object {
public:
    explicit KSFolderContext(std::uint64_t currentPageIndex) : _currentPageIndex(currentPageIndex) {}

    std::uint64_t currentPageIndex() const { return _currentPageIndex; }

    std::string description() const override;

private:
    std::uint64_t _currentPageIndex;
};
