#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstddef>
#include <memory>
#include <string>

class KSLayoutElementViewController;

// Names the views the resize transaction keeps for one layout element
// between gestures: the element's controller at the size its view had when
// the key was made. Immutable, so a copy is the key itself.
class KSAppResizeElementControllerCacheKey final : public Object {
public:
    // `controller` may be nullptr (a key of no element, of zero size).
    static std::shared_ptr<const KSAppResizeElementControllerCacheKey>
    withLayoutElementViewController(std::shared_ptr<KSLayoutElementViewController> controller);
    KSAppResizeElementControllerCacheKey(std::shared_ptr<KSLayoutElementViewController> controller,
                                         const Size& elementViewSize)
        : _elementViewController(std::move(controller)), _elementViewSize(elementViewSize) {}

    const std::shared_ptr<KSLayoutElementViewController>& elementViewController() const {
        return _elementViewController;
    }
    const Size& elementViewSize() const { return _elementViewSize; }

    // The same controller object at exactly the same width and height.
    bool isEqual(const Object& other) const override;
    // The controller's hash plus the width and the height, each truncated.
    std::size_t hash() const override;
    std::string description() const override;

private:
    const std::shared_ptr<KSLayoutElementViewController> _elementViewController;
    const Size _elementViewSize;
};

struct KSAppResizeElementControllerCacheKeyHash {
    std::size_t operator()(const std::shared_ptr<const KSAppResizeElementControllerCacheKey>& key) const {
        return key ? key->hash() : 0;
    }
};
struct KSAppResizeElementControllerCacheKeyEqual {
    bool operator()(const std::shared_ptr<const KSAppResizeElementControllerCacheKey>& a,
                    const std::shared_ptr<const KSAppResizeElementControllerCacheKey>& b) const {
        return a == b || (a && b && a->isEqual(*b));
    }
};
