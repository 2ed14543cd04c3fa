#pragma once

#include "welkin/WKSAction.h"

#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Asks the shell to restart: sent through the system service by a process
// allowed to shut the system application down.
class KSSRelaunchAction : public WKSAction {
public:
    // Bits of options().
    static constexpr std::uint64_t kOptionRestartRenderServer = 1;
    static constexpr std::uint64_t kOptionSnapshotTransition = 2;

    // The name under which the action travels in a batch of actions.
    static constexpr std::string_view kActionType = "KSSRelaunchAction";
    static constexpr std::string_view kReasonKey = "Reason";
    static constexpr std::string_view kOptionsKey = "Options";
    static constexpr std::string_view kTargetURLKey = "TargetURL";

    KSSRelaunchAction(std::string reason, std::uint64_t options, std::optional<std::string> targetURL)
        : _reason(std::move(reason)), _options(options), _targetURL(std::move(targetURL)) {}

    // The action a dictionary describes: kReasonKey (string, required),
    // kOptionsKey (non-negative integer, 0 when absent) and kTargetURLKey
    // (string). nullptr when the reason is missing or the options are no
    // non-negative integer.
    static std::shared_ptr<KSSRelaunchAction> actionWithDictionary(const Value& dictionary);

    const std::string& reason() const { return _reason; }
    std::uint64_t options() const { return _options; }
    const std::optional<std::string>& targetURL() const { return _targetURL; }

    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    const std::string _reason;
    const std::uint64_t _options;
    const std::optional<std::string> _targetURL;
};
