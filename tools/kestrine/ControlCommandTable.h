#pragma once

#include "ControlInvocation.h"

#include "kestrine/protocol/ControlLine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the program does for each command of the control language: one
// handler per command of the catalog. The same table serves the control
// socket and scripts. Main thread only.
class ControlCommandTable {
public:
    using Handler = std::function<void(const std::shared_ptr<ControlInvocation>& invocation)>;
    struct Entry {
        std::string name;
        Handler handler;
    };

    // Every command family of the program.
    static ControlCommandTable standard();

    explicit ControlCommandTable(std::vector<Entry> entries);

    // The commands it has handlers for, in order.
    std::vector<std::string> names() const;

    // Reads the line's words (relative paths from `folder`) and starts the
    // command for `client` (none for a script). The completion is called once with the reply, at once for a
    // line that is no command. Answers the running command, or nullptr then.
    std::shared_ptr<ControlInvocation> start(const ControlLine::Words& line,
                                             const std::optional<std::string>& folder,
                                             std::shared_ptr<ControlClient> client,
                                             ControlInvocation::Completion completion) const;

private:
    std::vector<Entry> _entries;
};
