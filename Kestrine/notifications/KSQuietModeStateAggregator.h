#pragma once

#include "foundation/Object.h"
#include "tidings/TDObserver.h"

#include <cstdint>
#include <memory>
#include <string_view>

// Posted in process, with the aggregator as object, when the quiet-mode
// override state changes.
inline constexpr std::string_view KSQuietModeStateChangedNotification = "KSQuietModeStateChangedNotification";

// Follows the bulletin server's alert-behaviour override, which the shell
// calls quiet mode: whether it is enabled, and whether it is in force now.
// Until the server first reports, it is neither. Made with std::make_shared
// (its bulletin observer holds it as delegate); main thread.
class KSQuietModeStateAggregator final : public Object, public TDObserverDelegate {
public:
    static std::shared_ptr<KSQuietModeStateAggregator> make();
    ~KSQuietModeStateAggregator() override;

    bool isQuietModeEnabled() const { return _quietModeEnabled; }
    bool isQuietModeEnabledAndActive() const { return _quietModeEnabledAndActive; }
    std::uint64_t quietModeState() const { return _quietModeState; }
    const std::shared_ptr<TDObserver>& observer() const { return _observer; }
    void setObserver(std::shared_ptr<TDObserver> observer) { _observer = std::move(observer); }

    void observerNoteAlertBehaviorOverridesChanged(TDObserver& observer, std::uint64_t overrides) override;
    void observerNoteAlertBehaviorOverrideStateChanged(TDObserver& observer, std::uint64_t state) override;
    void observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) override;

    KSQuietModeStateAggregator() = default;

private:
    bool _quietModeEnabled = false;
    bool _quietModeEnabledAndActive = false;
    std::uint64_t _quietModeState = 0;
    std::shared_ptr<TDObserver> _observer;
};
