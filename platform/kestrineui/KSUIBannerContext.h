#pragma once

#include "foundation/Object.h"

#include <memory>

class KSUIBannerItem;
class KSUIBannerSource;

// One banner on its way to the screen: an item and the source it left.
class KSUIBannerContext final : public Object {
public:
    KSUIBannerContext(std::shared_ptr<KSUIBannerSource> source, std::shared_ptr<KSUIBannerItem> item)
        : _source(std::move(source)), _item(std::move(item)) {}

    const std::shared_ptr<KSUIBannerSource>& source() const { return _source; }
    const std::shared_ptr<KSUIBannerItem>& item() const { return _item; }

private:
    std::shared_ptr<KSUIBannerSource> _source;
    std::shared_ptr<KSUIBannerItem> _item;
};
