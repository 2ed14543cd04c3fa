#include "foundation/InternalInconsistencyException.h"

namespace {

std::string baseName(const char* path) {
    std::string file = path ? path : "";
    auto slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

std::string composed(const std::string& reason, const std::string& method, const std::string& file, int line) {
    return reason + " (" + method + ", " + file + ":" + std::to_string(line) + ")";
}

} // namespace

InternalInconsistencyException::InternalInconsistencyException(std::string reason, std::string method,
                                                               std::string file, int line)
    : std::logic_error(composed(reason, method, file, line)), _reason(std::move(reason)),
      _method(std::move(method)), _file(std::move(file)), _line(line) {}

void RaiseInternalInconsistency(const std::string& reason, const std::source_location& where) {
    throw InternalInconsistencyException(reason, where.function_name(), baseName(where.file_name()),
                                         static_cast<int>(where.line()));
}

void RaiseInternalInconsistencyIn(const std::string& reason, const std::string& method,
                                  const std::source_location& where) {
    throw InternalInconsistencyException(reason, method, baseName(where.file_name()),
                                         static_cast<int>(where.line()));
}
