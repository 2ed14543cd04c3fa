#include "ScriptRunner.h"

#include "ControlCommandQueue.h"

#include "kestrine/protocol/ControlReply.h"

#include "foundation/FileManager.h"

#include <cstdio>
#include <memory>
#include <utility>

ScriptRunner::ScriptRunner(std::string path, std::vector<Command> commands)
    : _path(std::move(path)), _commands(std::move(commands)) {}

std::optional<ScriptRunner> ScriptRunner::read(const std::string& path, std::string& error) {
    if (FileManager::isDirectory(path)) {
        error = "the script " + path + " is a folder";
        return std::nullopt;
    }
    std::optional<FileManager::Bytes> bytes = FileManager::readFile(path, StoredFileKind::Other);
    if (!bytes) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    const std::string text(bytes->begin(), bytes->end());
    std::vector<Command> commands;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        ++lineNumber;
        ControlLine::Words words = ControlLine::split(line);
        if (!words.words.empty() || words.error) {
            commands.push_back({lineNumber, std::move(words)});
        }
        start = end + 1;
    }
    return ScriptRunner(path, std::move(commands));
}

void ScriptRunner::start(ControlCommandQueue& queue, Output output, Finished finished) {
    _progress = std::make_shared<Progress>();
    if (_commands.empty()) {
        finished(0);
        return;
    }
    const std::shared_ptr<Progress> progress = _progress;
    const std::size_t count = _commands.size();
    const std::string folder = FileManager::deletingLastPathComponent(_path);
    for (const Command& command : _commands) {
        const std::string where = _path + ":" + std::to_string(command.lineNumber) + ": ";
        queue.submit({command.words, folder, [=](const ControlReply& reply) {
                          for (const std::string& line : reply.body()) {
                              output(line, false);
                          }
                          if (!reply.isOk()) {
                              output(where + "error " + reply.text(), true);
                              progress->status = reply.exitStatus();
                          } else if (!reply.text().empty()) {
                              output(reply.text(), false);
                          }
                          if (++progress->replied == count) {
                              finished(progress->status);
                          }
                      }});
    }
}

std::optional<std::string> ScriptRunner::interruption(const std::string& why) const {
    const std::size_t replied = _progress ? _progress->replied : 0;
    if (replied == _commands.size()) {
        return std::nullopt;
    }
    const Command& running = _commands[replied];
    const std::size_t after = _commands.size() - replied - 1;
    return _path + ":" + std::to_string(running.lineNumber) + ": error the shell ended (" + why + ")" +
           " while this line ran, so the script did not finish (" + std::to_string(after) +
           (after == 1 ? " line after it did" : " lines after it did") + " not run)";
}

void ScriptRunner::printToStandardStreams(const std::string& text, bool isError) {
    std::FILE* stream = isError ? stderr : stdout;
    std::fputs(text.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
