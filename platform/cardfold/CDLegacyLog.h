#pragma once

#include "foundation/Logger.h"

#include <string_view>

// The pass library's own log, which the library's clients also write their
// pre-arm lines to, so that the library's history of an attempt is whole.
Logger& CDLegacyLogger();

// Writes one line at the default level to the pass library's log.
template <class... Arguments> void CDLegacyLog(std::string_view format, const Arguments&... arguments) {
    CDLegacyLogger().log(format, arguments...);
}
