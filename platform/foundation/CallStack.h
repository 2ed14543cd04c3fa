#pragma once

#include <string>

// The calling thread's stack as text, one frame a line, innermost first
// (this function left out). For diagnostics that a switch turns on.
std::string CallStackSymbols();
