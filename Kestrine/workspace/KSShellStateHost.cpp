/*
 * Formats a percentage through the registered shell host, falling back to the base formatter when
 * no host exists.
 */
#include "workspace/KSShellStateHost.h"

#include "base/KSPercentFormatting.h"
#include "base/KSShellServices.h"

std::string KSShellFormattedPercentStringForNumber(double number) {
    const auto& host = KSShellServices::current().workspace().shellStateHost();
    return host ? host->formattedPercentStringForNumber(number) : KSFormattedPercentStringForNumber(number);
}
