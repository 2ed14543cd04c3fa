/*
 * Gathers the handlers of the command families into one list and turns a line of words into a
 * running command. start() passes a line through three stages: the split words, the parsed
 * arguments, the handler found by name. A line that fails at one of them is answered through the
 * completion and gives null. Otherwise the handler receives a shared invocation that carries
 * arguments, completion and client, and the caller gets the same one.
 */
#include "ControlCommandTable.h"

#include "commands/ApplicationCommands.h"
#include "commands/BulletinCommands.h"
#include "commands/ButtonCommands.h"
#include "commands/KeyCommands.h"
#include "commands/LockScreenCommands.h"
#include "commands/DeviceCommands.h"
#include "commands/DisplayCommands.h"
#include "commands/DumpCommands.h"
#include "commands/ExpectCommands.h"
#include "commands/PasscodeCommands.h"
#include "commands/PowerCommands.h"
#include "commands/ScreenshotCommands.h"
#include "commands/ServicesCommands.h"
#include "commands/TelephonyCommands.h"
#include "commands/TimeCommands.h"
#include "commands/TouchCommands.h"

#include "kestrine/protocol/ControlReply.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

#include <utility>

ControlCommandTable ControlCommandTable::standard() {
    std::vector<Entry> entries;
    // The order of this list is the order that names() reports. A new family has to be added here,
    // or its commands parse but end as not available in this program.
    for (auto family : {&ButtonCommands::entries, &KeyCommands::entries, &TouchCommands::entries, &DeviceCommands::entries,
                        &PowerCommands::entries, &TimeCommands::entries, &ApplicationCommands::entries,
                        &DisplayCommands::entries, &ScreenshotCommands::entries, &DumpCommands::entries,
                        &ExpectCommands::entries, &BulletinCommands::entries, &ServicesCommands::entries,
                        &PasscodeCommands::entries, &LockScreenCommands::entries, &TelephonyCommands::entries}) {
        for (Entry& entry : family()) {
            entries.push_back(std::move(entry));
        }
    }
    return ControlCommandTable(std::move(entries));
}

ControlCommandTable::ControlCommandTable(std::vector<Entry> entries) : _entries(std::move(entries)) {}

std::vector<std::string> ControlCommandTable::names() const {
    std::vector<std::string> names;
    for (const Entry& entry : _entries) {
        names.push_back(entry.name);
    }
    return names;
}

std::shared_ptr<ControlInvocation>
ControlCommandTable::start(const ControlLine::Words& line, const std::optional<std::string>& folder,
                           std::shared_ptr<ControlClient> client,
                           ControlInvocation::Completion completion) const {
    // The completion has one owner at a time: it is called here for a refused line, or moved into
    // the invocation, which then has to reply.
    KS_ASSERT_MAIN_THREAD();
    if (line.error) {
        completion(ControlReply::usageError("cannot read the line: " + *line.error));
        return nullptr;
    }
    ControlArgumentsParse parse = ControlArguments::parse(line.words, folder);
    if (!parse.arguments) {
        completion(ControlReply::usageError(parse.error));
        return nullptr;
    }
    // The first entry with a matching name wins, so a second one of the same name would never run.
    // Arguments and completion are moved only inside the match, which returns, so both are still
    // whole after the loop.
    for (const Entry& entry : _entries) {
        if (entry.name == parse.arguments->syntax().name) {
            auto invocation = std::make_shared<ControlInvocation>(std::move(*parse.arguments),
                                                                  std::move(completion), std::move(client));
            // The handler may finish the command before it returns, so a non-null result does not
            // mean that the command is still running.
            entry.handler(invocation);
            return invocation;
        }
    }
    // Reached when the words parsed but the table has no entry of that name, as with a table built
    // from a shorter list.
    completion(
        ControlReply::failure("the command " + line.words.front() + " is not available in this program"));
    return nullptr;
}
