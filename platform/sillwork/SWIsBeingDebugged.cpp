#include "sillwork/SWIsBeingDebugged.h"

#include "foundation/FileManager.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view kProcessStatusPath = "/proc/self/status";
constexpr std::string_view kTracerPIDField = "TracerPid:";

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

std::optional<pid_t> SWTracerPIDFromProcessStatus(std::string_view status) {
    while (!status.empty()) {
        std::size_t lineEnd = std::min(status.find('\n'), status.size());
        std::string_view line = status.substr(0, lineEnd);
        status.remove_prefix(std::min(lineEnd + 1, status.size()));
        if (!line.starts_with(kTracerPIDField)) {
            continue;
        }
        std::string_view value = trimmed(line.substr(kTracerPIDField.size()));
        pid_t pid = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), pid);
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || pid < 0) {
            return std::nullopt;
        }
        return pid;
    }
    return std::nullopt;
}

bool SWIsBeingDebugged() {
    std::optional<FileManager::Bytes> status =
        FileManager::readFile(std::string(kProcessStatusPath), StoredFileKind::Other);
    if (!status) {
        return false;
    }
    std::optional<pid_t> tracer = SWTracerPIDFromProcessStatus(
        std::string_view(reinterpret_cast<const char*>(status->data()), status->size()));
    return tracer && *tracer != 0;
}
