#pragma once

#include <string>

// "<home>/Library/Kestrine", made (with its parents) on the first call. Any thread.
std::string KSLibraryDirectoryPath();
