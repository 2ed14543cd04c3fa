#pragma once

#include <optional>
#include <string>
#include <string_view>

// The preferred uniform type identifier of a file-name extension, as the
// platform's type registry answers it: the registered type ("public.jpeg"
// for "jpg" or "JPEG"), else a dynamic identifier made of the extension
// ("dyn.ext.<extension>", lowercased). No identifier for an empty extension
// or one holding anything but letters and digits. Safe from any thread.
std::optional<std::string> FileTypePreferredIdentifierForFilenameExtension(std::string_view extension);

// The extension of the last path component of a URL or path, without the
// dot and before any query or fragment; empty when there is none.
std::string FileTypePathExtensionOfURL(std::string_view url);
