#include "commands/PowerCommands.h"

#include "ControlInvocation.h"

#include "simulator/SimulatedPowerSource.h"

#include "foundation/LogFormat.h"

namespace {

// "battery at 50%, charging, on external power"
std::string describe(const PowerState& state) {
    return LogFormat::format("battery at %d%%, %@, %@",
                             {state.batteryLevel, state.charging ? "charging" : "not charging",
                              state.externalPowerConnected ? "on external power" : "on battery"});
}

} // namespace

std::vector<ControlCommandTable::Entry> PowerCommands::entries() {
    return {{"battery", &battery}, {"power", &power}};
}

void PowerCommands::battery(const std::shared_ptr<ControlInvocation>& invocation) {
    const ControlArguments& arguments = invocation->arguments();
    if (arguments.has("--plugged") && arguments.has("--unplugged")) {
        invocation->failUsage("--plugged and --unplugged go one at a time");
        return;
    }
    std::shared_ptr<SimulatedPowerSource> source = SimulatedPowerSource::sharedInstance();
    PowerState state = source->state();
    state.batteryLevel = static_cast<int>(arguments.integer("PERCENT", state.batteryLevel));
    state.charging = arguments.has("--charging");
    if (arguments.has("--plugged") || arguments.has("--unplugged")) {
        state.externalPowerConnected = arguments.has("--plugged");
    }
    if (std::optional<std::string> refusal = source->setState(state)) {
        invocation->fail(*refusal);
        return;
    }
    invocation->succeed(describe(source->state()));
}

void PowerCommands::power(const std::shared_ptr<ControlInvocation>& invocation) {
    std::shared_ptr<SimulatedPowerSource> source = SimulatedPowerSource::sharedInstance();
    source->setExternalPowerConnected(invocation->arguments().text("SOURCE") == "plugged");
    invocation->succeed(describe(source->state()));
}
