#pragma once

#include "ControlCommandTable.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ControlInvocation;

// "dump WHAT [COUNT]": the program's state as lines of text. WHAT is
// processes (pid, bundle identifier, name, task state, visibility), scenes
// (identifier, display, client pid, frame, level, orientation, foreground or
// background), windows (back to front), layout (each display's published layout), backlight (the
// event server's backlight, brightness, screen, input and overlay state with
// their history), icons (each icon of the visible windows within the screen:
// identifier, label and frame in screen points), state (the state-capture blocks) or logs (the last COUNT
// lines, 50 unless given).
class DumpCommands {
public:
    static constexpr long kDefaultLogLines = 50;

    static std::vector<ControlCommandTable::Entry> entries();

    static std::vector<std::string> processLines();
    static std::vector<std::string> sceneLines();
    static std::vector<std::string> windowLines();
    static std::vector<std::string> layoutLines();
    static std::vector<std::string> backlightLines();
    static std::vector<std::string> iconLines();
    static std::vector<std::string> stateCaptureLines();

    // The body of "dump WHAT" (for logs, the last `logLines`); nothing when
    // the program keeps no log lines.
    static std::optional<std::vector<std::string>> linesOf(const std::string& what, std::size_t logLines);

private:
    static void dump(const std::shared_ptr<ControlInvocation>& invocation);
};
