#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

// The status bar a stored image was taken or made with. Images without
// settings match every status-bar state.
class VGMutableStatusBarSettings final : public Object {
public:
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden) { _hidden = hidden; }
    std::int64_t style() const { return _style; }
    void setStyle(std::int64_t style) { _style = style; }

    // The launch status-bar state it stands for: 0 hidden, 1 normal height.
    std::uint64_t statusBarState() const { return _hidden ? 0 : 1; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    bool _hidden = false;
    std::int64_t _style = 0;
};

// Whether an image with `settings` (nullptr: any) suits a launch whose
// status-bar state mask is `mask` (bit 1 << state).
bool VGStatusBarStateMaskMatchesSettings(std::uint64_t mask,
                                         const std::shared_ptr<const VGMutableStatusBarSettings>& settings);
