#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// "post bulletin BUNDLEID TITLE [MESSAGE] [--sound SOUNDID] [--realert N]": a
// bulletin of an installed application, which the in-process bulletin server
// delivers to the shell as a notification request.
class BulletinCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void post(const std::shared_ptr<ControlInvocation>& invocation);
};
