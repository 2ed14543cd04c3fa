#pragma once

#include "foundation/Object.h"
#include "wallpaper/KSWallpaperStyle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSWallpaperEffectView;

// The style requests of one wallpaper variant, one entry per priority, and
// the look last applied with the effect view showing it.
class KSWallpaperStyleInfo final : public Object {
public:
    struct PriorityInfo {
        bool valid = false;
        KSWallpaperStyleTransitionState styleTransitionState;
    };

    // Priorities outside 0 to 13 raise.
    PriorityInfo priorityInfoForPriority(std::int64_t priority) const;
    void setPriorityInfoForPriority(const PriorityInfo& info, std::int64_t priority);
    // Clears the valid flag and keeps the state.
    void removePriorityInfoForPriority(std::int64_t priority);
    // Each valid priority, highest first; the block stops the walk by setting its flag.
    void enumerateValidPrioritiesUsingBlock(const std::function<void(std::int64_t priority, bool& stop)>& block) const;
    // -1 when none is valid.
    std::int64_t highestValidPriority() const;

    const std::shared_ptr<KSWallpaperEffectView>& wallpaperEffectView() const { return _wallpaperEffectView; }
    void setWallpaperEffectView(std::shared_ptr<KSWallpaperEffectView> view) { _wallpaperEffectView = std::move(view); }
    const KSWallpaperStyleTransitionState& styleTransitionState() const { return _styleTransitionState; }
    void setStyleTransitionState(const KSWallpaperStyleTransitionState& state) { _styleTransitionState = state; }

    // "styleTransitionState" and a "priorityInfo" section, highest priority first.
    std::string description() const override;

private:
    std::array<PriorityInfo, KSWallpaperStylePriorityCount> _priorityInfo;
    std::shared_ptr<KSWallpaperEffectView> _wallpaperEffectView;
    KSWallpaperStyleTransitionState _styleTransitionState;
};
