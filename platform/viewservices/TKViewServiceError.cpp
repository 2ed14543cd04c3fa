/*
 * Stores an error's domain, code and reason at construction and formats them, with the object's
 * class name and address, into its description.
 */
#include "viewservices/TKViewServiceError.h"

#include <fmt/format.h>

TKViewServiceError::TKViewServiceError(std::string domain, std::int64_t code, std::string reason)
    : _domain(std::move(domain)), _code(code), _reason(std::move(reason)) {}

std::string TKViewServiceError::description() const {
    return fmt::format("<{}: {}; domain = {}; code = {}; reason = {}>", className(),
                       static_cast<const void*>(this), _domain, _code, _reason);
}
