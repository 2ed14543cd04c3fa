/*
 * Builds, compares and hashes the keys of the resize view caches:
 * withLayoutElementViewController() reads the view's size once, and isEqual() and hash() work from
 * that stored size, so a key made after the view has changed size misses entries stored at the old
 * one.
 */
#include "multitasking/KSAppResizeElementControllerCacheKey.h"

#include "scenes/KSLayoutElementViewController.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

namespace {

// A length truncated to an unsigned integer; what cannot be one counts as 0.
std::size_t truncatedLength(double length) {
    // 1.8e19 lies a little below 2^64, so 320.7 becomes 320, while NaN, infinity and negative
    // lengths give 0 instead of an undefined conversion.
    return std::isfinite(length) && length >= 0 && length < 1.8e19 ? static_cast<std::size_t>(length) : 0;
}

} // namespace

std::shared_ptr<const KSAppResizeElementControllerCacheKey>
KSAppResizeElementControllerCacheKey::withLayoutElementViewController(
    std::shared_ptr<KSLayoutElementViewController> controller) {
    const Size size = controller ? controller->view()->frame().size : Size{};
    return std::make_shared<const KSAppResizeElementControllerCacheKey>(std::move(controller), size);
}

bool KSAppResizeElementControllerCacheKey::isEqual(const Object& other) const {
    if (&other == this) {
        return true;
    }
    const auto* key = dynamic_cast<const KSAppResizeElementControllerCacheKey*>(&other);
    return key && key->_elementViewController == _elementViewController &&
           key->_elementViewSize.width == _elementViewSize.width &&
           key->_elementViewSize.height == _elementViewSize.height;
}

std::size_t KSAppResizeElementControllerCacheKey::hash() const {
    // Unsigned arithmetic wraps around, as the sum is meant to.
    const std::size_t controllerHash = std::hash<const void*>{}(_elementViewController.get());
    // Equal keys have equal sizes and so equal hashes. Widths of 320.2 and 320.7 merely collide,
    // and isEqual() tells them apart.
    return controllerHash + truncatedLength(_elementViewSize.width) + truncatedLength(_elementViewSize.height);
}

std::string KSAppResizeElementControllerCacheKey::description() const {
    return fmt::format("<{}: {}, {}, {}>", className(), static_cast<const void*>(this),
                       _elementViewController ? _elementViewController->description() : "(null)",
                       _elementViewSize.description());
}
