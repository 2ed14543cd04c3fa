// Reads any bytes as an XML property list (a preference file, an application's
// info dictionary, a request on a port). Whatever reads must write back, in
// binary and in XML, and read back as the same value.

#include "PropertyListRoundTrip.h"

#include "foundation/XMLPropertyListReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = XMLPropertyListReader(data, size).read();
    if (!read) {
        FuzzRequire(read.value.isNull(), "a failed read answers a value");
        return 0;
    }
    fuzzing::checkRoundTrips(read.value);
    return 0;
}
