// Reads any bytes as a binary property list. Whatever reads must write back,
// and what is written must read back to the same bytes; a small enough value
// must also survive XML.

#include "PropertyListRoundTrip.h"

#include "foundation/BinaryPropertyListReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = BinaryPropertyListReader(data, size).read();
    if (!read) {
        FuzzRequire(read.value.isNull(), "a failed read answers a value");
        return 0;
    }
    fuzzing::checkRoundTrips(read.value);
    return 0;
}
