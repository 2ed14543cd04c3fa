#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// "install BUNDLEID [PROFILE]", "remove BUNDLEID", "crash BUNDLEID": changes
// of the device's applications through the application library and the
// process host. Each replies once the change has been reported.
// "now-playing BUNDLEID|none [--paused] [--title TITLE] [--artist ARTIST]":
// the running application the now-playing service reports as playing (or
// paused), with what it reports of its track, or none.
class ApplicationCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void install(const std::shared_ptr<ControlInvocation>& invocation);
    static void remove(const std::shared_ptr<ControlInvocation>& invocation);
    static void crash(const std::shared_ptr<ControlInvocation>& invocation);
    static void nowPlaying(const std::shared_ptr<ControlInvocation>& invocation);
    static void video(const std::shared_ptr<ControlInvocation>& invocation);
};
