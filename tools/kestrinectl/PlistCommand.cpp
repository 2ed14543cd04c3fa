/*
 * Prints a property list or converts it between binary and XML: the argument checks pick one of
 * the two paths, both load the file through the same reader, and a failure is reported where it is
 * found and then becomes an exit code.
 */
#include "PlistCommand.h"

#include "Command.h"

#include <cstdio>

int PlistCommand::run(const std::vector<std::string>& arguments) {
    // A single argument with a leading dash is not taken for a file: a lone "--to" goes on to the
    // count check below, and "-x" is reported as unexpected.
    if (arguments.size() == 1 && !arguments[0].starts_with("-")) {
        return print(arguments[0]);
    }
    if (arguments.empty() || arguments[0] != "--to") {
        return usageError(arguments.empty() ? "a file is needed" : "unexpected \"" + arguments[0] + "\"");
    }
    if (arguments.size() != 4) {
        return usageError("--to needs a format, an input file and an output file");
    }
    const std::string& format = arguments[1];
    if (format != "binary" && format != "xml") {
        return usageError("the format \"" + format + "\" is not binary or xml");
    }
    return convert(format == "binary" ? PropertyList::Format::Binary : PropertyList::Format::XML,
                   arguments[2], arguments[3]);
}

int PlistCommand::print(const std::string& path) {
    auto value = readFile(path);
    if (!value) {
        return kExitFailure;
    }
    const std::string text = value->description() + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int PlistCommand::convert(PropertyList::Format format, const std::string& input, const std::string& output) {
    auto value = readFile(input);
    if (!value) {
        return kExitFailure;
    }
    // writeFile returns the error, so a true result is the failure. It is called only once the
    // input has been parsed, so an unreadable input leaves the output file alone.
    if (auto error = PropertyList::writeFile(*value, output, format)) {
        std::fprintf(stderr, "kestrinectl plist: cannot write %s: %s\n", output.c_str(),
                     error->message.c_str());
        return kExitFailure;
    }
    return 0;
}

std::optional<Value> PlistCommand::readFile(const std::string& path) {
    auto read = PropertyList::readFile(path, StoredFileKind::Other);
    if (!read) {
        std::fprintf(stderr, "kestrinectl plist: %s\n", read.error->message.c_str());
        return std::nullopt;
    }
    return std::move(read.value);
}

int PlistCommand::usageError(const std::string& reason) {
    std::fprintf(stderr, "kestrinectl plist: %s\nusage: kestrinectl %.*s\n", reason.c_str(),
                 static_cast<int>(kUsage.size()), kUsage.data());
    return kExitUsage;
}
