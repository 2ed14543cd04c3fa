/*
 * Reads a script without running it, to learn in advance which device it wants and which shots it
 * will take. Leading comments are searched for settings; after them only well-formed screenshot
 * commands matter, and these are parsed with the program's own control-line code. Reading stops
 * with a located message at the first shot that breaks a journey's rules.
 */
#include "JourneyScript.h"

#include "kestrine/protocol/ControlArguments.h"
#include "kestrine/protocol/ControlLine.h"

#include "foundation/FileManager.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr std::string_view kDeviceComment = "device:";
constexpr std::string_view kSetUpComment = "set-up";

// The device named by a leading comment line ("# device: tablet"), if it is one.
std::optional<std::string> deviceOfComment(const std::string& line) {
    std::string_view rest(line);
    // Dropping the first character needs a line that is not empty; the caller passes only lines
    // that begin with "#".
    rest.remove_prefix(1);
    // When only blanks remain the search gives npos, and the minimum turns that into removing the
    // whole rest instead of running past its end.
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    if (!rest.starts_with(kDeviceComment)) {
        return std::nullopt;
    }
    rest.remove_prefix(kDeviceComment.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    // Trims trailing blanks and the "\r" of a CRLF line, so "# device: tablet\r" gives "tablet".
    // If nothing is left, npos + 1 wraps to 0 and the result is empty, which counts as no device.
    rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
    return rest.empty() ? std::nullopt : std::optional<std::string>(rest);
}

// "# set-up": the journey starts on a device that has been set up.
bool isSetUpComment(const std::string& line) {
    std::string_view rest(line);
    rest.remove_prefix(1);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
    // The whole text must match, so "# set-up now" is an ordinary comment.
    return rest == kSetUpComment;
}

} // namespace

std::variant<JourneyScript, std::string> JourneyScript::read(const std::string& path) {
    std::optional<FileManager::Bytes> bytes = FileManager::readFile(path, StoredFileKind::Other);
    if (!bytes) {
        return "cannot read the journey " + path;
    }
    JourneyScript script;
    script.path = path;
    script.name = FileManager::lastPathComponent(path);
    if (script.name.ends_with(".ks")) {
        script.name.resize(script.name.size() - 3);
    }
    // The folder stands for wherever the script runs: its shots must land there.
    const std::string folder = "/journey";
    std::istringstream stream(std::string(bytes->begin(), bytes->end()));
    bool inLeadingComments = true;
    int lineNumber = 0;
    for (std::string line; std::getline(stream, line);) {
        ++lineNumber;
        // Blank lines do not end the leading block, but the first line with words does; a later "#
        // device:" comment has no effect. Within the block the last device named wins.
        if (inLeadingComments && line.starts_with("#")) {
            if (std::optional<std::string> device = deviceOfComment(line)) {
                script.device = *device;
            } else if (isSetUpComment(line)) {
                script.setUp = true;
            }
            continue;
        }
        ControlLine::Words words = ControlLine::split(line);
        if (words.words.empty()) {
            continue;
        }
        inLeadingComments = false;
        if (words.error || words.words.front() != "screenshot") {
            continue;
        }
        // A line that is no command is the program's to report, with its line number.
        ControlArgumentsParse parse = ControlArguments::parse(words.words, folder);
        if (!parse.arguments) {
            continue;
        }
        const std::string file = parse.arguments->text("FILE");
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        // A name such as "shots/home.png" has the parent "/journey/shots" and is refused.
        if (FileManager::deletingLastPathComponent(file) != folder) {
            return where + "a journey's screenshot is a plain file name, not " + file;
        }
        std::string shot = FileManager::lastPathComponent(file);
        // Two shots of one name would share a single file and a single golden.
        if (std::find(script.shots.begin(), script.shots.end(), shot) != script.shots.end()) {
            return where + "the shot " + shot + " is taken twice";
        }
        script.shots.push_back(std::move(shot));
    }
    return script;
}
