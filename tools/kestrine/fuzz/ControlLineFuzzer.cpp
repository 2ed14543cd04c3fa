// Reads any bytes as one line of the control language, as a script or a
// client on the control socket gives it, and as a command's text that goes
// back in a reply. Words that split join back to a line that splits to the
// same words; a command that reads has a normal form (its words, paths made
// absolute) that reads again to itself; and no text put in a reply can make
// a line of it look like the status line that ends it.

#include "kestrine/protocol/ControlArguments.h"
#include "kestrine/protocol/ControlLine.h"
#include "kestrine/protocol/ControlReply.h"

#include "harness/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The folder a script or a client's relative paths are taken from.
const std::optional<std::string> kFolder = std::string("/scripts");

void checkCommand(const std::vector<std::string>& words) {
    const ControlArgumentsParse parse = ControlArguments::parse(words, kFolder);
    if (!parse.arguments) {
        FuzzRequire(!parse.error.empty(), "a refused command says nothing of why");
        return;
    }
    const ControlArguments& arguments = *parse.arguments;
    const std::vector<const ControlParameter*> parameters = [&] {
        std::vector<const ControlParameter*> all;
        for (const ControlParameter& parameter : arguments.syntax().positionals) {
            all.push_back(&parameter);
        }
        for (const ControlParameter& parameter : arguments.syntax().options) {
            all.push_back(&parameter);
        }
        return all;
    }();
    for (const ControlParameter* parameter : parameters) {
        if (!arguments.has(parameter->name)) {
            continue;
        }
        const std::string value = arguments.text(parameter->name);
        FuzzRequire(parameter->kind == ControlValueKind::Flag || parameter->accepts(value),
                    "a command reads with a value its parameter does not accept");
        if (parameter->kind == ControlValueKind::Path) {
            FuzzRequire(value.starts_with("/"), "a path is left relative");
        }
        if (parameter->kind == ControlValueKind::Number || parameter->kind == ControlValueKind::Integer) {
            const double number = arguments.number(parameter->name, 0);
            FuzzRequire(number >= parameter->minimum && number <= parameter->maximum,
                        "a number reads outside its range");
            arguments.integer(parameter->name, 0);
        }
    }
    const ControlArgumentsParse again =
        ControlArguments::parse(ControlLine::split(ControlLine::join(arguments.words())).words, kFolder);
    FuzzRequire(again.arguments.has_value(), "the normal form of a command does not read");
    FuzzRequire(again.arguments->words() == arguments.words(), "the normal form of a command reads as another");
}

// The lines of `wire`, without their breaks; the wire ends in a break.
std::vector<std::string_view> linesOf(std::string_view wire) {
    FuzzRequire(wire.ends_with('\n'), "a reply does not end in a line break");
    std::vector<std::string_view> lines;
    while (!wire.empty()) {
        const std::size_t end = wire.find('\n');
        lines.push_back(wire.substr(0, end));
        wire.remove_prefix(end + 1);
    }
    return lines;
}

void checkReplies(const std::string& text) {
    const std::string wire = ControlReply::ok(text, {text, text}).wireText();
    const std::vector<std::string_view> lines = linesOf(wire);
    FuzzRequire(!lines.empty() && ControlReply::kindOfLine(lines.back()) == ControlReply::LineKind::Ok,
                "a reply does not end in its status line");
    std::string body;
    for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
        FuzzRequire(ControlReply::kindOfLine(lines[index]) == ControlReply::LineKind::Body,
                    "a line of a reply's body is not read as body");
        body += std::string(ControlReply::contentOfLine(lines[index])) + "\n";
    }
    FuzzRequire(body == text + "\n" + text + "\n", "a reply's body reads back as another");

    std::string flattened = text;
    std::replace(flattened.begin(), flattened.end(), '\n', ' ');
    FuzzRequire(ControlReply::contentOfLine(lines.back()) == flattened, "a reply's text reads back as another");
    const std::string failureWire = ControlReply::failure(text).wireText();
    const std::vector<std::string_view> failure = linesOf(failureWire);
    FuzzRequire(failure.size() == 1 && ControlReply::kindOfLine(failure[0]) == ControlReply::LineKind::Error,
                "a failure is not one error line");
    FuzzRequire(ControlReply::contentOfLine(failure[0]) == flattened, "an error's message reads back as another");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    checkReplies(line);
    const ControlLine::Words split = ControlLine::split(line);
    if (split.error) {
        FuzzRequire(split.words.empty(), "a line that cannot be read has words");
        return 0;
    }
    const ControlLine::Words again = ControlLine::split(ControlLine::join(split.words));
    FuzzRequire(!again.error, "joined words do not split");
    FuzzRequire(again.words == split.words, "joined words split into other words");
    if (!split.words.empty()) {
        checkCommand(split.words);
    }
    return 0;
}
