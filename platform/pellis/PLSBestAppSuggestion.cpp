/*
 * Builds an offer's log text from its address, bundle identifier, activity type and type number.
 */
#include "pellis/PLSBestAppSuggestion.h"

#include "foundation/LogFormat.h"

std::string PLSBestAppSuggestion::description() const {
    return LogFormat::format("<PLSBestAppSuggestion: %p; bundleIdentifier = %@; activityType = %@; type = %ld>",
                             {static_cast<const void*>(this), bundleIdentifier(), activityType(), type()});
}
