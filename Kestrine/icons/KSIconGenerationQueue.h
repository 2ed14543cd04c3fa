#pragma once

#include <memory>
#include <string_view>

class DispatchQueue;

inline constexpr std::string_view KSIconGenerationQueueLabel = "KSIconGenerationSerialQueue";

// The serial queue on which application icons draw their images, one at a
// time, off the main queue. Made on first use and kept for the process.
std::shared_ptr<DispatchQueue> KSIconGenerationQueue();
