/*
 * Sets each field once, in the constructor, and describes the record by its process and bundle
 * identifiers alone, so two records that differ in video size or automatic start give the same
 * fields in description().
 */
#include "hoverglass/HGPictureInPictureApplication.h"

#include "sillwork/SWDescriptionBuilder.h"

HGPictureInPictureApplication::HGPictureInPictureApplication(std::int32_t processIdentifier,
                                                             std::string bundleIdentifier,
                                                             const Size& videoSize, bool startsAutomatically)
    : _processIdentifier(processIdentifier), _bundleIdentifier(std::move(bundleIdentifier)),
      _videoSize(videoSize), _startsAutomatically(startsAutomatically) {}

std::string HGPictureInPictureApplication::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_processIdentifier, "pid");
    builder.appendStringWithName(_bundleIdentifier, "bundleIdentifier");
    return builder.build();
}
