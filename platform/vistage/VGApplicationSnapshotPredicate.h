#pragma once

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VGApplicationSnapshot;

// Which stored images a query admits. Unset criteria admit everything.
class VGApplicationSnapshotPredicate final {
public:
    static std::shared_ptr<VGApplicationSnapshotPredicate> predicate() {
        return std::make_shared<VGApplicationSnapshotPredicate>();
    }

    const std::optional<std::string>& name() const { return _name; }
    void setName(std::optional<std::string> name) { _name = std::move(name); }
    std::uint64_t contentTypeMask() const { return _contentTypeMask; }
    void setContentTypeMask(std::uint64_t mask) { _contentTypeMask = mask; }
    std::uint64_t statusBarStateMask() const { return _statusBarStateMask; }
    void setStatusBarStateMask(std::uint64_t mask) { _statusBarStateMask = mask; }
    // A zero size admits every size.
    const Size& referenceSize() const { return _referenceSize; }
    void setReferenceSize(const Size& size) { _referenceSize = size; }
    // The running system's version: images that need a newer one are left out.
    const std::optional<std::string>& requiredOSVersion() const { return _requiredOSVersion; }
    void setRequiredOSVersion(std::optional<std::string> version) { _requiredOSVersion = std::move(version); }

    // The scale the stored image was written at; none admits every scale.
    const std::optional<double>& imageScale() const { return _imageScale; }
    void setImageScale(std::optional<double> scale) { _imageScale = scale; }

    bool evaluateWithSnapshot(const VGApplicationSnapshot& snapshot) const;

private:
    std::optional<std::string> _name;
    std::uint64_t _contentTypeMask = ~std::uint64_t{0};
    std::uint64_t _statusBarStateMask = ~std::uint64_t{0};
    Size _referenceSize;
    std::optional<std::string> _requiredOSVersion;
    std::optional<double> _imageScale;
};
