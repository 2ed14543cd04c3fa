/*
 * Reads or replaces the icon state of a running shell over two connections. The control connection
 * comes first and asks for this process to be admitted; the request then goes out on the services
 * port, and the control connection is closed last. Reading and setting share one helper that
 * encodes, sends, waits and decodes, and that reports its own failures, so its callers only turn a
 * missing result into an exit code. Property lists are parsed on this side both ways, then written
 * as XML to standard output or as binary to the shell.
 */
#include "IconStateCommand.h"

#include "Command.h"
#include "ControlCommand.h"

#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"
#include "kestrineservices/KSSServicesConnection.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <variant>

#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

int usageError(const std::string& reason) {
    failure(reason, kExitUsage);
    std::fprintf(stderr, "usage: kestrinectl %.*s\n", static_cast<int>(IconStateCommand::kUsage.size()),
                 IconStateCommand::kUsage.data());
    return kExitUsage;
}

// Sends the request `name` with `arguments` over the services port of the
// home `folder`; the reply's values, or none once the reason is on standard error.
std::optional<std::vector<KSSMessageValue>> request(const std::string& folder, std::string_view name,
                                                    const std::vector<KSSMessageValue>& arguments,
                                                    const std::vector<KSSMessageEncoding>& expected) {
    const KSSRequestCatalogue::Entry* entry = KSSRequestCatalogue::entryForName(name);
    std::string error;
    const std::optional<Bytes> datagram = entry ? KSSRequestFrame::encode(entry->layout, arguments, &error)
                                                : std::nullopt;
    if (!datagram) {
        failure("cannot make the request " + std::string(name) + ": " + error, kExitFailure);
        return std::nullopt;
    }
    // connectToPort takes only a port name, so the folder reaches it through the process-wide
    // home, which has to be set first.
    FileManager::setHomeDirectory(folder);
    const auto connection = KSSServicesConnection::connectToPort(KSSServicesPortName, &error);
    if (!connection) {
        failure("cannot reach the shell's services port: " + error, kExitFailure);
        return std::nullopt;
    }
    if (!connection->send(*datagram, &error)) {
        failure("could not send the request: " + error, kExitFailure);
        return std::nullopt;
    }
    const std::optional<Bytes> reply = connection->receive(true);
    if (!reply) {
        failure("the shell did not answer " + std::string(name), kExitFailure);
        return std::nullopt;
    }
    const std::optional<KSSReplyFrame::Decoded> decoded = KSSReplyFrame::decode(*reply, expected);
    if (!decoded) {
        failure("the shell's answer to " + std::string(name) + " cannot be read", kExitFailure);
        return std::nullopt;
    }
    // A readable reply can still be a refusal. Leaving with none here means that any result handed
    // back, even an empty list, stands for success.
    if (decoded->returnCode != KSSReturnSuccess) {
        failure("the shell refused " + std::string(name) + " with code " + std::to_string(decoded->returnCode),
                kExitFailure);
        return std::nullopt;
    }
    return decoded->values;
}

int get(const std::string& folder, bool pending) {
    const auto values = request(folder, pending ? "_KSXXGetPendingIconState" : "_KSXXGetIconState",
                                {std::uint8_t(1)}, {KSSMessageEncoding::Data});
    if (!values) {
        return kExitFailure;
    }
    // The request expects one Data value, so value 0 is taken as bytes; another kind there would
    // make std::get throw.
    const auto read = PropertyList::read(std::get<Bytes>(values->at(0)));
    if (read.error) {
        return failure("the shell sent an icon state that is no property list: " + read.error->message, kExitFailure);
    }
    const auto xml = PropertyList::write(read.value, PropertyList::Format::XML);
    std::fwrite(xml.bytes.data(), 1, xml.bytes.size(), stdout);
    std::fflush(stdout);
    return 0;
}

int set(const std::string& folder, const std::string& path) {
    // Parsed before the request is made, so a file that is no property list stops here and nothing
    // is set.
    const auto read = PropertyList::readFile(path, StoredFileKind::Other);
    if (read.error) {
        return failure("cannot read " + path + ": " + read.error->message, kExitFailure);
    }
    const Bytes state = PropertyList::write(read.value, PropertyList::Format::Binary).bytes;
    // No values are expected back, so success is an optional holding an empty vector, which still
    // tests true.
    if (!request(folder, "_KSXXSetIconState", {state}, {})) {
        return kExitFailure;
    }
    std::printf("set the icon state from %s\n", path.c_str());
    return 0;
}

} // namespace

int IconStateCommand::run(const std::string& home, const std::vector<std::string>& arguments) {
    // The calls below lean on these exact counts: once getting holds, two arguments can only be
    // "get --pending", so the size alone gives the pending flag, and setting guarantees
    // arguments[1]. "get --pending x" has three and matches neither.
    const bool getting = arguments.size() >= 1 && arguments[0] == "get" &&
                         (arguments.size() == 1 || (arguments.size() == 2 && arguments[1] == "--pending"));
    const bool setting = arguments.size() == 2 && arguments[0] == "set";
    if (!getting && !setting) {
        return usageError("icon-state takes get [--pending] or set FILE");
    }
    const std::string folder = ControlCommand::homeFolder(home);
    if (folder.empty()) {
        return kExitUsage;
    }
    const int control = ControlCommand::connect(folder);
    if (control < 0) {
        return kExitFailure;
    }
    // The admission lasts while the control connection stays open.
    int status = ControlCommand::exchange(control, "services admit", false);
    // A failed admission skips the request and its status becomes the exit code. Both get and set
    // return their status, so the close below follows either one.
    if (status == 0) {
        status = getting ? get(folder, arguments.size() == 2) : set(folder, arguments[1]);
    }
    ::close(control);
    return status;
}
