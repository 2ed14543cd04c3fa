#pragma once

#include "workspace/KSMultitaskingWorkspaceProvider.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSWorkspaceEntity;
class KSWorkspaceTransitionRequest;

// How the floating window comes up when an application that leaves the
// screen goes on playing in picture in picture.
enum class KSAutoPiPTransitionStyle : std::int64_t {
    // Nothing to float.
    Automatic = 0,
    // The library animates the start; the floating window stays visible.
    ZoomDown = 1,
    // The floating window is hidden meanwhile and fades in at the end.
    FadeIn = 2,
};

std::string_view KSAutoPiPTransitionStyleDescription(KSAutoPiPTransitionStyle style);

// For one screen change, whether the application leaving the screen (or the
// in-call screen dismissed with the home button) goes on playing in a
// floating window, and then starting it and waiting, at most 5 s, for the
// library to confirm. Made by the transactions that bring applications on
// screen, which add it as a child before, alongside or after their own
// animation. Main thread only.
class KSAutoPiPWorkspaceTransaction final : public KSAutoPiPTransaction {
public:
    static constexpr const char* kPiPTransitionMilestone = "PiPTransition";
    static constexpr const char* kStartingPiPFailedReason = "startingPiPFailed";
    static constexpr TimeInterval kStartTimeout = 5;
    static constexpr std::string_view kShowPiPOverlayAnalyticsKeyFormat = "com.orvane.kestrine.show.pip-overlay.%@";

    explicit KSAutoPiPWorkspaceTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    // Absent when there is nothing to do.
    const std::shared_ptr<KSWorkspaceEntity>& entityToPiP() const override { return _entityToPiP; }
    std::int32_t pidToPiP() const { return _pidToPiP; }
    KSAutoPiPTransitionStyle transitionStyle() const { return _transitionStyle; }
    void setTransitionStyle(KSAutoPiPTransitionStyle style) { _transitionStyle = style; }
    bool hasEntityToPiP() const override { return _entityToPiP != nullptr; }
    bool fadesIn() const override { return _transitionStyle == KSAutoPiPTransitionStyle::FadeIn; }
    // The reason it hides the floating window with.
    const std::string& _hideReason() const { return _reason; }

protected:
    void _begin() override;
    void _didComplete() override;
    bool _canBeInterrupted() const override { return true; }
    Value::Dictionary _customizedDescriptionProperties() const override;

private:
    void _decideForRequest(const KSWorkspaceTransitionRequest& request);
    void _noteStartResult(bool success, std::optional<std::int64_t> libraryError);

    std::int32_t _pidToPiP = 0;
    std::shared_ptr<KSWorkspaceEntity> _entityToPiP;
    KSAutoPiPTransitionStyle _transitionStyle = KSAutoPiPTransitionStyle::Automatic;
    KSAutoPiPTransitionStyle _inferredTransitionStyle = KSAutoPiPTransitionStyle::Automatic;
    std::string _reason;

    // The style the transaction itself goes by: the one set, else the one
    // worked out at creation.
    KSAutoPiPTransitionStyle _effectiveTransitionStyle() const;
};
