#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// "post bulletin BUNDLEID TITLE [MESSAGE]": a bulletin for the bulletin
// server to deliver as an application's notification.
class BulletinCommands {
public:
    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void post(const std::shared_ptr<ControlInvocation>& invocation);
};
