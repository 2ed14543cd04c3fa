// Reads any bytes as a binary property list. Whatever reads must write back,
// and what is written must read back to the same bytes; a small enough value
// must also survive XML.
//
//   cmake --preset fuzz && cmake --build --preset fuzz --target BinaryPropertyListFuzzer
//   build/fuzz/platform/foundation/fuzz/BinaryPropertyListFuzzer -max_total_time=600 CORPUS \
//       platform/foundation/fuzz/corpus

#include "foundation/BinaryPropertyListReader.h"
#include "foundation/PropertyList.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Values read from a few bytes can share subtrees without limit; XML spells
// every path out, so only values this small are tried there.
constexpr std::size_t kLargestExpandedValue = 20000;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "BinaryPropertyListFuzzer: %s\n", what);
        std::abort();
    }
}

bool expandsToAtMost(const Value& value, std::size_t& budget) {
    if (budget == 0) {
        return false;
    }
    --budget;
    if (value.isArray()) {
        for (const auto& item : value.arrayValue()) {
            if (!expandsToAtMost(item, budget)) {
                return false;
            }
        }
    } else if (value.isDictionary()) {
        for (const auto& [key, item] : value.dictionaryValue()) {
            if (!expandsToAtMost(item, budget)) {
                return false;
            }
        }
    }
    return true;
}

void checkXMLRoundTrip(const Value& value) {
    auto xml = PropertyList::write(value, PropertyList::Format::XML);
    // Null, control characters and far dates have no XML form.
    if (!xml) {
        return;
    }
    auto read = PropertyList::read(xml.bytes);
    require(static_cast<bool>(read), "written XML does not read back");
    require(read.value == value, "written XML reads back as another value");
    require(read.value.hash() == value.hash(), "equal values hash differently");
    require(!value.description().empty(), "a value has no description");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = BinaryPropertyListReader(data, size).read();
    if (!read) {
        require(read.value.isNull(), "a failed read answers a value");
        return 0;
    }
    auto written = PropertyList::write(read.value, PropertyList::Format::Binary);
    require(static_cast<bool>(written), "a value that was read cannot be written");
    auto reread = PropertyList::read(written.bytes);
    require(static_cast<bool>(reread), "written bytes do not read back");
    auto rewritten = PropertyList::write(reread.value, PropertyList::Format::Binary);
    require(rewritten.bytes == written.bytes, "writing what was read back gives other bytes");

    std::size_t budget = kLargestExpandedValue;
    if (expandsToAtMost(read.value, budget)) {
        checkXMLRoundTrip(read.value);
    }
    return 0;
}
