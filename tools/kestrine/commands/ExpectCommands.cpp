#include "commands/ExpectCommands.h"

#include "ControlInvocation.h"
#include "RecentLogSink.h"
#include "commands/DumpCommands.h"

#include "kestrine/protocol/ControlLine.h"

#include <algorithm>
#include <optional>
#include <string>

std::vector<ControlCommandTable::Entry> ExpectCommands::entries() {
    return {{"expect", &expect}};
}

void ExpectCommands::expect(const std::shared_ptr<ControlInvocation>& invocation) {
    const ControlArguments& arguments = invocation->arguments();
    const std::string kind = arguments.text("KIND");
    const std::string text = arguments.text("TEXT");
    const bool wantsAbsent = arguments.has("--not");
    std::optional<std::vector<std::string>> lines = DumpCommands::linesOf(kind, RecentLogSink::kCapacity);
    if (!lines) {
        invocation->fail("expect: this program keeps no recent log lines");
        return;
    }
    const bool found = std::any_of(lines->begin(), lines->end(), [&text](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
    const std::string quotedText = ControlLine::quoted(text);
    if (found == wantsAbsent) {
        const std::string problem = found ? " found in dump " : " not found in dump ";
        invocation->finish(
            ControlReply::failure("expect: " + quotedText + problem + kind + ":", std::move(*lines)));
        return;
    }
    invocation->succeed((found ? "found " : "no ") + quotedText + " in dump " + kind);
}
