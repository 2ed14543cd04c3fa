#include "backlight/KSPowerAssertionContext.h"

#include "power/PowerAssertions.h"
#include "sillwork/SWProcessTable.h"

#include "foundation/Date.h"

#include <fmt/format.h>

#include <fstream>
#include <memory>

#include <unistd.h>

namespace {

constexpr const char* kUnknownProcessName = "<unknown process>";

// The command name of `pid`: the simulated device's own processes first,
// then this machine's; none once the process has gone.
std::optional<std::string> processNameForPID(pid_t pid) {
    if (const auto process = SWProcessTable::sharedInstance()->processForPID(pid)) {
        return process->processName.empty() ? kUnknownProcessName : process->processName;
    }
    std::ifstream comm(fmt::format("/proc/{}/comm", pid));
    if (!comm) {
        return std::nullopt;
    }
    std::string name;
    std::getline(comm, name);
    return name.empty() ? kUnknownProcessName : name;
}

std::string formattedDuration(TimeInterval seconds) {
    const auto whole = static_cast<long long>(seconds < 0 ? 0 : seconds);
    return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

} // namespace

void KSPowerAssertionsCollect(const KSPowerAssertionCollectionFunction& collectionFn) {
    if (!collectionFn) {
        return;
    }
    const auto context = std::make_shared<KSPowerAssertionContext>();
    context->setCollectionFn(collectionFn);
    const Date now = Date::now();
    for (const auto& [pid, assertions] : PowerAssertions::sharedInstance()->assertionsByProcess()) {
        const std::optional<std::string> name = processNameForPID(pid);
        if (!name) {
            continue;
        }
        context->setProcessName(*name);
        for (const Value& assertion : assertions) {
            if (!assertion.isDictionary()) {
                continue;
            }
            const Value& start = assertion["AssertStartWhen"];
            const std::string held =
                start.isDate() ? ", held for " + formattedDuration(now.timeIntervalSinceDate(start.dateValue())) : "";
            const std::string description =
                fmt::format("{} == {}{}", assertion["AssertType"].stringValue(""),
                            static_cast<std::int32_t>(assertion["AssertLevel"].integerValue()), held);
            const Value& assertionName = assertion["AssertName"];
            context->collectionFn()(context->processName(),
                                    assertionName.isString() ? std::optional(assertionName.stringValue())
                                                             : std::nullopt,
                                    description);
        }
    }
}
