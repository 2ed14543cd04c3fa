#pragma once

#include "toolkit/TKActivityViewController.h"

#include <cstdint>
#include <string>

// The store's sheet for sharing one of its products: the activity sheet for
// the address of the product's page. Main-thread only; make it with std::make_shared.
class SFProductShareSheetViewController final : public TKActivityViewController {
public:
    explicit SFProductShareSheetViewController(std::int64_t itemID);

    // The store's page of the product with that identifier.
    static std::string productPageURL(std::int64_t itemID);

    std::int64_t itemID() const { return _itemID; }

private:
    const std::int64_t _itemID;
};
