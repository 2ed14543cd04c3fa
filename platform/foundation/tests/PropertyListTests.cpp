/*
 * Feeds PropertyList hand-built bytes, its own output and files from python's plistlib, and
 * compares values, error texts and layouts exactly. Small builders assemble binary files byte by
 * byte, so a test can break one field and leave the rest valid. Round trips go through
 * expectRoundTrip(), which writes, reads and writes again. The interop fixture puts a script into
 * the test home and runs it in a child process, for both directions. The value those tests compare
 * exists twice, in C++ and in the script, and the two must change together.
 */
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/fuzz/PropertyListRoundTrip.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The bytes of a literal, NULs included.
template <std::size_t N> std::string raw(const char (&literal)[N]) {
    // N counts the literal's closing NUL, so N - 1 drops just that one: raw("\xa1\x00") is 2
    // bytes, where a std::string made from the plain pointer would stop at the NUL and hold 1.
    return std::string(literal, N - 1);
}

// Most significant byte first, as binary property lists store numbers: bigEndian(258, 2) gives 01
// 02. The size must be at most 8, since a shift by 64 bits or more is undefined, and a value too
// large for the size loses its high bytes without notice.
std::string bigEndian(std::uint64_t value, std::size_t size) {
    std::string out;
    for (std::size_t i = size; i > 0; --i) {
        out += static_cast<char>((value >> (8 * (i - 1))) & 0xff);
    }
    return out;
}

// A binary property list assembled from raw object encodings, for inputs no
// writer would make. `offsets`, when given, is the offset table instead of the
// objects' own offsets.
std::string rawPlist(const std::vector<std::string>& objects, std::size_t offsetSize = 1,
                     std::size_t referenceSize = 1, std::uint64_t topObject = 0,
                     std::vector<std::uint64_t> offsets = {}) {
    // The 8-byte header puts the first object at offset 8. For the single object 10 01 the table
    // then starts at 10 and holds the one byte 08, the 32-byte trailer follows, and the whole is
    // 43 bytes.
    std::string out = "bplist00";
    std::vector<std::uint64_t> at;
    for (const auto& object : objects) {
        at.push_back(out.size());
        out += object;
    }
    if (!offsets.empty()) {
        // The trailer counts these entries and not the objects, so a caller may name more objects
        // than it passes: the overlapping case gives 2 encodings and 5 offsets.
        at = offsets;
    }
    const std::uint64_t table = out.size();
    for (std::uint64_t offset : at) {
        out += bigEndian(offset, offsetSize);
    }
    // The trailer is 32 bytes: six zero bytes, two one-byte sizes, then three 8-byte numbers for
    // the count, the top object and the start of the table.
    out += std::string(6, '\0');
    out += static_cast<char>(offsetSize);
    out += static_cast<char>(referenceSize);
    return out + bigEndian(at.size(), 8) + bigEndian(topObject, 8) + bigEndian(table, 8);
}

// Trailer fields, counted from the trailer's first byte.
enum TrailerField : std::size_t {
    kOffsetSize = 6,
    kReferenceSize = 7,
    kObjectCount = 8,
    kTopObject = 16,
    kOffsetTableOffset = 24
};

std::string withTrailerField(std::string bytes, TrailerField field, std::uint64_t value) {
    // The fields before the object count are one byte wide, the others eight. In a 43-byte list
    // the trailer starts at 43 - 32 = 11, so the offset size is byte 17 and the object count bytes
    // 19 to 26.
    const std::size_t width = field < kObjectCount ? 1 : 8;
    bytes.replace(bytes.size() - 32 + field, width, bigEndian(value, width));
    return bytes;
}

// `levels` arrays, each holding the next; the innermost is empty.
std::string nestedArrays(std::size_t levels) {
    std::vector<std::string> objects;
    // Written as i + 1 < levels so that 0 does not wrap around. Three levels give a1 00 01, a1 00
    // 02 and a0: object i refers to object i + 1, and the top object is 0.
    for (std::size_t i = 0; i + 1 < levels; ++i) {
        objects.push_back("\xa1" + bigEndian(i + 1, 2));
    }
    objects.push_back("\xa0");
    // The too-deep case has 513 objects over more than 1500 bytes, which one-byte references and
    // offsets could not reach.
    return rawPlist(objects, 2, 2);
}

// 200 dictionaries, each with the same 1000-byte key: every dictionary copies
// it, 200 kB from a file of 2 kB.
std::string dictionariesSharingALongKey() {
    constexpr std::size_t kDictionaries = 200;
    // Object 0 is the array: af says that a count follows, 10 introduces a one-byte integer, and
    // 200 is that count. The dictionaries are objects 1 to 200, the key is 201 and its value 202,
    // so every reference still fits in one byte.
    std::vector<std::string> objects = {raw("\xaf\x10") + static_cast<char>(kDictionaries)};
    for (std::size_t i = 1; i <= kDictionaries; ++i) {
        objects[0] += static_cast<char>(i);
        objects.push_back(raw("\xd1") + static_cast<char>(kDictionaries + 1) +
                          static_cast<char>(kDictionaries + 2));
    }
    // 5f is an ASCII string whose count follows as the two-byte integer 03 e8, 1000. The object
    // area is then 203 bytes of array, 600 of dictionaries, 1004 of key and 2 of value, 1809 in
    // all.
    objects.push_back(raw("\x5f\x11\x03\xe8") + std::string(1000, 'k'));
    objects.push_back(raw("\x10\x01"));
    return rawPlist(objects, 2);
}

// The innermost array is an opening and a closing tag with nothing between, so one level means one
// empty array.
std::string nestedXMLArrays(std::size_t levels) {
    std::string xml = "<plist version=\"1.0\">";
    for (std::size_t i = 0; i < levels; ++i) {
        xml += "<array>";
    }
    for (std::size_t i = 0; i < levels; ++i) {
        xml += "</array>";
    }
    return xml + "</plist>";
}

// Builds from the inside out: each round wraps the value so far in a new array. The empty array it
// starts with is the first level, which is why the loop begins at 1 and 3 levels take two rounds.
Value nestedValue(std::size_t levels) {
    Value value = Value(Value::Array{});
    for (std::size_t i = 1; i < levels; ++i) {
        value = Value::array({value});
    }
    return value;
}

std::string text(const Value::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::uint64_t objectCount(const Value::Bytes& binary) {
    // Reads the 8-byte count from the trailer of a written file, which must hold at least those 32
    // bytes. Each step moves the earlier bytes up by 8 bits, so a count ending in 01 2d becomes 1
    // and then 1 * 256 + 45 = 301.
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        count = (count << 8) | binary[binary.size() - 32 + kObjectCount + i];
    }
    return count;
}

Value::Bytes allBytes() {
    Value::Bytes bytes;
    // The counter is an int because a one-byte counter would wrap from 255 to 0 and the loop would
    // not end.
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i));
    }
    return bytes;
}

// Every type, with the edges of each encoding: integer sizes, extended
// counts, strings that need UTF-16.
Value everyType(bool withNull) {
    // A marker holds counts up to 14 in its low four bits; 20 elements need the longer form, with
    // the count as an integer after the marker.
    Value::Array many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(i);
    }
    // 255 and 256 lie on either side of a width change, 65536 and 4294967296 are the first values
    // past two and four bytes, and 2^63 and above exist only as unsigned integers. The
    // 300-character string needs a two-byte count. The dictionary with a "$uid" key holds a string
    // and must stay a dictionary, although archive references use the same key in XML.
    Value value{
        {"true", true},
        {"false", false},
        {"zero", 0},
        {"byte", 255},
        {"short", 256},
        {"word", 65536},
        {"long", 4294967296LL},
        {"negative", -1},
        {"min", std::numeric_limits<std::int64_t>::min()},
        {"max", std::numeric_limits<std::int64_t>::max()},
        {"unsigned", std::numeric_limits<std::uint64_t>::max()},
        {"unsigned low", std::uint64_t{1} << 63},
        {"real", 0.1},
        {"negative zero", -0.0},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"not a number", std::nan("")},
        {"tiny", 5e-324},
        {"ascii", "hello"},
        {"unicode", "h\u00e9llo \u2713 \U0001F600"},
        {"long string", std::string(300, 'x')},
        {"escapes", "<&>\"' ]]> \r\n\t"},
        {"empty string", ""},
        {"data", Value(allBytes())},
        {"empty data", Value(Value::Bytes{})},
        {"date", Date::withTimeIntervalSince1970(1589718645)},
        {"fractional date", Date::withTimeIntervalSinceReferenceDate(-0.3)},
        {"distant past", Date::distantPast()},
        {"array", Value::array({1, "two", Value::array({3.0})})},
        {"many", Value(many)},
        {"empty array", Value(Value::Array{})},
        {"empty dict", Value(Value::Dictionary{})},
        {"nested", Value{{"a", Value{{"b", Value{{"c", true}}}}}}},
        {"h\u00e9", "a key that needs UTF-16"},
        {"uid", Value(Value::ArchiveReference{0})},
        {"long uid", Value(Value::ArchiveReference{std::numeric_limits<std::uint64_t>::max()})},
        {"uids", Value::array({Value(Value::ArchiveReference{255}), Value(Value::ArchiveReference{256}),
                               Value(Value::ArchiveReference{65536})})},
        {"uid-like", Value{{"$uid", "not a number"}}},
    };
    // Null is added on request because the writer refuses it in XML.
    if (withNull) {
        value.set("null", Value());
    }
    return value;
}

// One input and the message it must be refused with. The binary table leaves out the prefix
// "binary property list: ", which its test adds; the XML table spells its messages out in full.
struct MalformedCase {
    std::string name;
    std::string input;
    std::string expectedError;
};

std::vector<MalformedCase> malformedBinaryCases() {
    const std::string valid = rawPlist({raw("\x10\x01")});
    std::string badVersion = valid;
    badVersion[7] = '1';
    // In the valid list the objects fill bytes 8 and 9, so offset 10 points into the table and 2
    // into the header. The dictionary of 2^62 entries uses 8-byte references: 2^62 * 8 is 2^65,
    // which wraps to 0 in 64 bits, so a size check that simply multiplied would let it through.
    // The 16-byte integer with 1 in its high half is 2^64, one past the largest value. In the last
    // case object 0 covers bytes 8 to 11 and object 1 starts at 9, inside it.
    return {
        {"empty", "", "the data is empty"},
        {"header only", "bplist00", "the data is too short (8 bytes)"},
        {"other version", badVersion, "the header is not \"bplist00\""},
        {"offset size 0", withTrailerField(valid, kOffsetSize, 0),
         "the offset size 0 is not between 1 and 8"},
        {"offset size 9", withTrailerField(valid, kOffsetSize, 9),
         "the offset size 9 is not between 1 and 8"},
        {"reference size 0", withTrailerField(valid, kReferenceSize, 0),
         "the reference size 0 is not between 1 and 8"},
        {"no objects", withTrailerField(valid, kObjectCount, 0), "there are no objects"},
        {"top object out of range", withTrailerField(valid, kTopObject, 5),
         "the top object 5 is not one of the 1 objects"},
        {"offset table past the end", withTrailerField(valid, kOffsetTableOffset, 1000),
         "the offset table at 1000 is outside the data"},
        {"offset table in the header", withTrailerField(valid, kOffsetTableOffset, 3),
         "the offset table at 3 is outside the data"},
        {"object count overflowing the table size",
         withTrailerField(valid, kObjectCount, std::uint64_t{1} << 62),
         "the offset table of 4611686018427387904 objects does not fit in the data"},
        {"offset into the offset table", rawPlist({raw("\x10\x01")}, 1, 1, 0, {10}),
         "object 0 lies at offset 10, outside the object area"},
        {"offset into the header", rawPlist({raw("\x10\x01")}, 1, 1, 0, {2}),
         "object 0 lies at offset 2, outside the object area"},
        {"reference out of range", rawPlist({raw("\xa1\x05")}),
         "object 0 refers to object 5, which does not exist"},
        {"reference cycle", rawPlist({raw("\xa1\x00")}), "object 0 contains itself (a reference cycle)"},
        {"indirect reference cycle", rawPlist({raw("\xa1\x01"), raw("\xd1\x02\x00"), raw("\x51k")}),
         "object 0 contains itself (a reference cycle)"},
        {"huge count", rawPlist({raw("\xaf\x13") + bigEndian(std::uint64_t{1} << 60, 8)}),
         "object 0 claims 1152921504606846976 elements, more than the data holds"},
        {"huge count of a dictionary",
         rawPlist({raw("\xdf\x13") + bigEndian(std::uint64_t{1} << 62, 8)}, 1, 8),
         "object 0 claims 4611686018427387904 elements, more than the data holds"},
        {"count that is not an integer", rawPlist({raw("\xaf\x50")}),
         "object 0 has a count that is not an integer of up to 8 bytes"},
        {"negative count", rawPlist({raw("\x4f\x13") + bigEndian(~std::uint64_t{0}, 8)}),
         "object 0 has a negative count"},
        {"count cut off", rawPlist({raw("\x4f\x12\x00")}), "object 0 runs past the object area"},
        {"string past the end",
         rawPlist({raw("\x55"
                       "ab")}),
         "object 0 claims 5 elements, more than the data holds"},
        {"integer cut off", rawPlist({raw("\x13\x00")}), "object 0 runs past the object area"},
        {"key that is not a string", rawPlist({raw("\xd1\x01\x02"), raw("\x10\x01"), raw("\x10\x02")}),
         "object 0 is a dictionary with a key that is not a string (object 1)"},
        {"too deep", nestedArrays(PropertyList::kMaximumDepth + 1),
         "object 512 is nested deeper than 512 levels"},
        {"unpaired lead surrogate", rawPlist({raw("\x62\xd8\x3d\x00\x41")}),
         "object 0 is a UTF-16 string with an unpaired surrogate"},
        {"unpaired trail surrogate", rawPlist({raw("\x61\xde\x00")}),
         "object 0 is a UTF-16 string with an unpaired surrogate"},
        {"non-ASCII byte in an ASCII string", rawPlist({raw("\x51\xe9")}),
         "object 0 is an ASCII string with a byte above 0x7f"},
        {"unknown marker", rawPlist({raw("\x70")}), "object 0 has the unknown marker 0x70"},
        {"unknown singleton", rawPlist({raw("\x05")}), "object 0 has the unknown marker 0x05"},
        {"32-byte integer", rawPlist({raw("\x15") + std::string(32, '\0')}),
         "object 0 is an integer of more than 16 bytes"},
        {"16-byte integer beyond 64 bits", rawPlist({raw("\x14") + bigEndian(1, 8) + bigEndian(0, 8)}),
         "object 0 is an integer outside the 64-bit range"},
        {"2-byte real", rawPlist({raw("\x21\x00\x00")}), "object 0 is a real of 2 bytes (not 4 or 8)"},
        {"4-byte date", rawPlist({raw("\x32\x00\x00\x00\x00")}), "object 0 is a date that is not 8 bytes"},
        // The key budget is 64 bytes a byte of the 1809-byte object area: 115 copies.
        {"dictionaries sharing a long key", dictionariesSharingALongKey(),
         "object 116 is one of too many dictionaries sharing long keys"},
        {"archive reference of 9 bytes", rawPlist({raw("\x88") + std::string(9, '\x01')}),
         "object 0 is an archive reference of more than 8 bytes"},
        {"archive reference cut off", rawPlist({raw("\x83\x00\x01")}), "object 0 runs past the object area"},
        {"objects at one offset", rawPlist({raw("\xa2\x01\x02"), raw("\x10\x05")}, 1, 1, 0, {8, 11, 11}),
         "object 2 overlaps other objects"},
        // Data objects inside each other's bytes: each would otherwise add to
        // the memory the file costs, as often as the offset table names one.
        {"overlapping objects",
         rawPlist({raw("\x43\x42\x41\x40"), raw("\xa4\x00\x01\x02\x03")}, 1, 1, 4, {8, 9, 10, 11, 12}),
         "object 1 overlaps other objects"},
    };
}

std::vector<MalformedCase> malformedXMLCases() {
    auto plist = [](const std::string& body) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
    };
    // The integers are the nearest ones out of range: 18446744073709551616 is 2^64, and
    // -9223372036854775809 is one below the int64 minimum. For the decimal reference with a letter
    // the message stops before the letter, and where a digit follows the ampersand it quotes the
    // ampersand alone. A well-formed name that XML does not define, and a number that is no XML
    // character, have messages of their own.
    return {
        {"not XML", "<plist><dict>", "XML property list: Start-end tags mismatch at byte 12"},
        {"not a plist", "<dict/>", "XML property list: the document is not one <plist> element"},
        {"two roots", "<plist><true/></plist><plist><true/></plist>",
         "XML property list: the document is not one <plist> element"},
        {"no value", plist(""), "XML property list: <plist> holds 0 values instead of one"},
        {"two values", plist("<true/><false/>"), "XML property list: <plist> holds 2 values instead of one"},
        {"unknown element", plist("<foo/>"), "XML property list: <foo> is not a property-list element"},
        {"key without value", plist("<dict><key>a</key></dict>"),
         "XML property list: the key \"a\" has no value"},
        {"value without key", plist("<dict><string>a</string></dict>"),
         "XML property list: <dict> holds <string> where a <key> belongs"},
        {"key outside a dictionary", plist("<key>a</key>"),
         "XML property list: <key> \"a\" is outside a <dict>"},
        {"text in a dictionary", plist("<dict>loose</dict>"),
         "XML property list: <dict> holds the text \"loose\""},
        {"element in a string", plist("<string>a<true/></string>"),
         "XML property list: <string> holds an element <true>"},
        {"not an integer", plist("<integer>12a</integer>"),
         "XML property list: <integer> \"12a\" is not an integer of at most 64 bits"},
        {"integer above 64 bits", plist("<integer>18446744073709551616</integer>"),
         "XML property list: <integer> \"18446744073709551616\" is not an integer of at most 64 bits"},
        {"integer below int64", plist("<integer>-9223372036854775809</integer>"),
         "XML property list: <integer> \"-9223372036854775809\" is not an integer of at most 64 bits"},
        {"empty integer", plist("<integer/>"),
         "XML property list: <integer> \"\" is not an integer of at most 64 bits"},
        {"not a real", plist("<real>1.2.3</real>"), "XML property list: <real> \"1.2.3\" is not a number"},
        {"month 13", plist("<date>2001-13-01T00:00:00Z</date>"),
         "XML property list: <date> \"2001-13-01T00:00:00Z\" is not a date like 2001-01-01T00:00:00Z"},
        {"February 29 of 2001", plist("<date>2001-02-29T00:00:00Z</date>"),
         "XML property list: <date> \"2001-02-29T00:00:00Z\" is not a date like 2001-01-01T00:00:00Z"},
        {"date without zone", plist("<date>2001-01-01T00:00:00</date>"),
         "XML property list: <date> \"2001-01-01T00:00:00\" is not a date like 2001-01-01T00:00:00Z"},
        {"not base64", plist("<data>AB$D</data>"), "XML property list: <data> is not base64"},
        {"base64 cut short", plist("<data>A</data>"), "XML property list: <data> is not base64"},
        {"invalid UTF-8", plist("<string>\xff</string>"),
         "XML property list: <string> holds text that is not valid UTF-8"},
        {"too deep", nestedXMLArrays(PropertyList::kMaximumDepth + 1),
         "XML property list: nested deeper than 512 levels"},
        {"entity without its ;", plist("<string>test&amp</string>"),
         "XML property list: the entity reference \"&amp\" at line 1 is malformed"},
        {"entity cut short on a later line", plist("\n<dict>\n<key>a</key>\n<string>one\ntwo &lt three</string></dict>"),
         "XML property list: the entity reference \"&lt\" at line 5 is malformed"},
        {"lone ampersand", plist("<string>fish & chips</string>"),
         "XML property list: the entity reference \"&\" at line 1 is malformed"},
        {"character reference without digits", plist("<string>&#x;</string>"),
         "XML property list: the entity reference \"&#x;\" at line 1 is malformed"},
        {"decimal reference with a letter", plist("<string>&#1a;</string>"),
         "XML property list: the entity reference \"&#1\" at line 1 is malformed"},
        {"entity XML does not define", plist("<string>&nbsp;</string>"),
         "XML property list: the entity reference \"&nbsp;\" at line 1 names no entity XML defines"},
        {"character XML cannot carry", plist("<string>&#0;</string>"),
         "XML property list: the character reference \"&#0;\" at line 1 is no character XML allows"},
        {"character past Unicode", plist("<string>&#x110000;</string>"),
         "XML property list: the character reference \"&#x110000;\" at line 1 is no character XML allows"},
        {"malformed entity in a key", plist("<dict><key>a&b</key><true/></dict>"),
         "XML property list: the entity reference \"&b\" at line 1 is malformed"},
        {"malformed entity in an attribute", "<plist version=\"1&0\"><true/></plist>",
         "XML property list: the entity reference \"&\" at line 1 is malformed"},
    };
}

// XML writes dates to the second; everything else reads back as it was.
void expectRoundTrip(const Value& value, PropertyList::Format format) {
    auto written = PropertyList::write(value, format);
    // An ASSERT in a helper returns from the helper only, so a caller that loops goes on with its
    // next value after a failure here.
    ASSERT_TRUE(written) << written.error->message;
    auto read = PropertyList::read(written.bytes);
    ASSERT_TRUE(read) << read.error->message;
    EXPECT_EQ(read.format, format);
    // everyType() holds a NaN, so this needs an == of Value under which one NaN equals another,
    // unlike the == of double. For XML the expected dates are cut to the second, as the writer
    // cuts them.
    EXPECT_EQ(read.value, format == PropertyList::Format::XML ? fuzzing::withDatesToTheSecond(value) : value)
        << read.value.description();
    // Two separate checks on the bytes: writing what was read gives the same file, and so does
    // writing the original a second time, so the output does not vary from call to call.
    auto rewritten = PropertyList::write(read.value, format);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten.bytes, written.bytes);
    EXPECT_EQ(PropertyList::write(value, format).bytes, written.bytes);
}

// The status is what pclose() returns, a wait status and not the bare exit code, so the tests
// compare it with 0 only. The output holds both streams of the command.
struct CommandOutput {
    int status;
    std::string output;
};

CommandOutput run(const std::string& command) {
    // Starts at -1 so that a failed popen() cannot pass for a command that succeeded.
    CommandOutput result{-1, ""};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    // fread() returns 0 at the end of the stream or on an error, and either ends the loop.
    // Appending n bytes, not a C string, keeps NULs and needs no terminator.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        result.output.append(buffer, n);
    }
    // Comes after the pipe is read to its end: pclose() waits for the command, and only then is
    // there a status.
    result.status = ::pclose(pipe);
    return result;
}

// The other implementation's side of the interop tests: python's standard
// plistlib writes the value below (the same as interopValue()) in either
// format, and checks a file against it by a rendering that keeps booleans,
// integers and reals apart.
constexpr const char* kInteropScript = R"PY(
import datetime, json, plistlib, sys

def expected(binary):
    value = {
        "true": True, "false": False,
        "small": 7, "byte": 255, "short": 65535, "word": 4294967295, "long": 4294967296,
        "negative": -5, "min": -2**63, "max": 2**63 - 1, "unsigned": 2**64 - 1,
        "real": 1.5, "tenth": -0.1, "huge": 1e300,
        "ascii": "hello", "unicode": "h\u00e9llo \u2713 \U0001F600", "long string": "x" * 300,
        "escapes": "<&>\"'",
        "data": bytes(range(256)), "no data": b"",
        "date": datetime.datetime(2020, 5, 17, 12, 30, 45),
        # XML carries dates to the second; binary keeps the fraction.
        "fractional date": datetime.datetime(2020, 5, 17, 12, 30, 45, 250000 if binary else 0),
        "array": [1, "two", [3.0]], "empty array": [], "empty dict": {},
        "nested": {"a": {"b": {"c": True}}},
        "many": list(range(20)), "shared": ["same"] * 3,
    }
    if binary:
        value["nothing"] = None
        value["uid"] = plistlib.UID(7)
        value["large uid"] = plistlib.UID(2**40)
    return value

def render(x):
    if x is None: return "null"
    if isinstance(x, bool): return "bool:" + str(x).lower()
    if isinstance(x, int): return "int:" + str(x)
    if isinstance(x, float): return "real:" + repr(x)
    if isinstance(x, str): return "string:" + json.dumps(x)
    if isinstance(x, bytes): return "data:" + x.hex()
    if isinstance(x, datetime.datetime): return "date:" + x.isoformat()
    if isinstance(x, plistlib.UID): return "uid:" + str(x.data)
    if isinstance(x, list): return "[" + ",".join(render(i) for i in x) + "]"
    if isinstance(x, dict):
        return "{" + ",".join(json.dumps(k) + ":" + render(v) for k, v in sorted(x.items())) + "}"
    raise TypeError(type(x))

command, path = sys.argv[1], sys.argv[2]
if command == "write":
    binary = sys.argv[3] == "binary"
    with open(path, "wb") as f:
        plistlib.dump(expected(binary), f, fmt=plistlib.FMT_BINARY if binary else plistlib.FMT_XML)
else:
    with open(path, "rb") as f:
        data = f.read()
    got, want = render(plistlib.loads(data)), render(expected(data.startswith(b"bplist")))
    print("same" if got == want else "different:\n" + got + "\n" + want)
)PY";

// Must hold the same entries as expected() in the script above; a change on one side alone breaks
// the interop tests. Dates are given as seconds since 1970: 1589718645 is 2020-05-17 12:30:45 UTC.
Value interopValue(bool binary) {
    Value::Array many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(i);
    }
    // The fraction .25 is exact in binary floating point and equals the script's 250000
    // microseconds. It is set for XML as well, where the script has 0: the reading test cuts its
    // expected dates to the second, and in the writing test the XML writer drops the fraction
    // itself.
    Value value{
        {"true", true},
        {"false", false},
        {"small", 7},
        {"byte", 255},
        {"short", 65535},
        {"word", 4294967295LL},
        {"long", 4294967296LL},
        {"negative", -5},
        {"min", std::numeric_limits<std::int64_t>::min()},
        {"max", std::numeric_limits<std::int64_t>::max()},
        {"unsigned", std::numeric_limits<std::uint64_t>::max()},
        {"real", 1.5},
        {"tenth", -0.1},
        {"huge", 1e300},
        {"ascii", "hello"},
        {"unicode", "h\u00e9llo \u2713 \U0001F600"},
        {"long string", std::string(300, 'x')},
        {"escapes", "<&>\"'"},
        {"data", Value(allBytes())},
        {"no data", Value(Value::Bytes{})},
        {"date", Date::withTimeIntervalSince1970(1589718645)},
        {"fractional date", Date::withTimeIntervalSince1970(1589718645.25)},
        {"array", Value::array({1, "two", Value::array({3.0})})},
        {"empty array", Value(Value::Array{})},
        {"empty dict", Value(Value::Dictionary{})},
        {"nested", Value{{"a", Value{{"b", Value{{"c", true}}}}}}},
        {"many", Value(many)},
        {"shared", Value::array({"same", "same", "same"})},
    };
    // The script adds the same three entries under the same condition. 2^40 needs more than four
    // bytes as a reference.
    if (binary) {
        value.set("nothing", Value());
        value.set("uid", Value(Value::ArchiveReference{7}));
        value.set("large uid", Value(Value::ArchiveReference{std::uint64_t{1} << 40}));
    }
    return value;
}

// Writes the script before each test, so that python() has it to run; the files named by path()
// lie beside it in the test home.
class PropertyListInteropTests : public testing::Test {
protected:
    void SetUp() override {
        _script = FileManager::join(TestEnvironment::home(), "interop.py");
        ASSERT_FALSE(FileManager::writeAtomically(_script, std::string(kInteropScript)));
        auto version = run("python3 --version");
        // A failed ASSERT in SetUp() keeps the test body from running, so a machine without python
        // reports this message and not a puzzling failure later.
        ASSERT_EQ(version.status, 0) << "python3 is needed (scripts/install-deps installs it): "
                                     << version.output;
    }

    CommandOutput python(const std::string& arguments) {
        // The single quotes keep a home path with spaces in one piece for the shell, and the tests
        // quote their file arguments the same way. A path must hold no single quote of its own.
        return run("python3 '" + _script + "' " + arguments);
    }

    std::string path(const std::string& name) { return FileManager::join(TestEnvironment::home(), name); }

    std::string _script;
};

} // namespace

TEST(PropertyListTests, EveryTypeRoundTripsInBinary) {
    expectRoundTrip(everyType(true), PropertyList::Format::Binary);
}

TEST(PropertyListTests, EveryTypeButNullRoundTripsInXML) {
    expectRoundTrip(everyType(false), PropertyList::Format::XML);
}

TEST(PropertyListTests, TopLevelScalarsAndExtremeDatesRoundTrip) {
    // These values stand at the top, most without a container. The dates include offsets as small
    // as 1e-300 and as large as 1e300 seconds, -63145526400 is the start of year 0, and the last
    // entry is as deep as the limit allows.
    const std::vector<Value> values = {
        Value(),
        Value(false),
        Value(-7),
        Value(2.5),
        Value("only a string"),
        Value::data("\x00", 1),
        Value(Date::distantFuture()),
        Value(Date::withTimeIntervalSinceReferenceDate(1e-7)),
        Value(Date::withTimeIntervalSinceReferenceDate(-1e-300)),
        Value(Date::withTimeIntervalSinceReferenceDate(700000000.123456)),
        Value(Date::withTimeIntervalSinceReferenceDate(-63145526400.0)),
        Value(Date::withTimeIntervalSinceReferenceDate(1e300)),
        nestedValue(PropertyList::kMaximumDepth),
    };
    for (const auto& value : values) {
        SCOPED_TRACE(value.description().substr(0, 60));
        expectRoundTrip(value, PropertyList::Format::Binary);
        // Null and the date at 1e300 seconds go through binary only: XML is refused for null and
        // for dates past year 9999, which is well under 1e12 seconds from 2001.
        if (!value.isNull() && std::abs(value.dateValue().timeIntervalSinceReferenceDate()) < 1e12) {
            expectRoundTrip(value, PropertyList::Format::XML);
        }
    }
}

TEST(PropertyListTests, BinaryLayoutNumbersMembersBeforeTheirContainer) {
    auto written = PropertyList::write(Value{{"a", 1}}, PropertyList::Format::Binary);
    ASSERT_TRUE(written);
    // The key is object 0 at offset 8, the integer object 1 at 10 and the dictionary object 2 at
    // 12. The table 08 0a 0c therefore starts at 15, and the trailer gives 3 objects, top object 2
    // and table 15. The letter stands in a literal of its own because \x51a would be read as one
    // longer hexadecimal escape.
    const std::string expected = std::string("bplist00") +
                                 raw("\x51"
                                     "a") +
                                 raw("\x10\x01") + raw("\xd1\x00\x01") + raw("\x08\x0a\x0c") +
                                 std::string(6, '\0') + raw("\x01\x01") + bigEndian(3, 8) + bigEndian(2, 8) +
                                 bigEndian(15, 8);
    EXPECT_EQ(text(written.bytes), expected);
}

TEST(PropertyListTests, XMLLayoutIsIndentedWithTabs) {
    // The keys are given out of order here and expected sorted in the output. A quarter of a
    // second before 2001 is expected as 23:59:59 of the day before.
    Value value{{"list", Value::array({1, 2.5, true})},
                {"empty", Value(Value::Array{})},
                {"text", "a&b"},
                {"when", Date::withTimeIntervalSinceReferenceDate(-0.25)},
                {"bytes", Value::data("hi", 2)}};
    auto written = PropertyList::write(value, PropertyList::Format::XML);
    ASSERT_TRUE(written);
    EXPECT_EQ(text(written.bytes), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<plist version=\"1.0\">\n"
                                   "<dict>\n"
                                   "\t<key>bytes</key>\n"
                                   "\t<data>aGk=</data>\n"
                                   "\t<key>empty</key>\n"
                                   "\t<array/>\n"
                                   "\t<key>list</key>\n"
                                   "\t<array>\n"
                                   "\t\t<integer>1</integer>\n"
                                   "\t\t<real>2.5</real>\n"
                                   "\t\t<true/>\n"
                                   "\t</array>\n"
                                   "\t<key>text</key>\n"
                                   "\t<string>a&amp;b</string>\n"
                                   "\t<key>when</key>\n"
                                   "\t<date>2000-12-31T23:59:59Z</date>\n"
                                   "</dict>\n"
                                   "</plist>\n");
}

TEST(PropertyListTests, WriterStoresEqualObjectsOnce) {
    Value::Array items;
    // Gives 200 entries of two alternating values. Each round builds new ones, so the writer has
    // to find them equal by content and not by address.
    for (int i = 0; i < 100; ++i) {
        // Separate but equal strings and dictionaries.
        items.push_back(std::string("com.example.some-application"));
        items.push_back(Value{{"displayName", std::string("Games")}, {"ratio", 1.5}});
    }
    auto written = PropertyList::write(Value(items), PropertyList::Format::Binary);
    ASSERT_TRUE(written);
    // The string, two keys, "Games", 1.5, the dictionary and the array.
    EXPECT_EQ(objectCount(written.bytes), 7u);
    // Sharing must not show to the reader: the 7 objects have to give all 200 entries again.
    auto read = PropertyList::read(written.bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value, Value(items));
}

TEST(PropertyListTests, ObjectsReferencedManyTimesAreReadOnce) {
    // Each array holds the next one twice: 2^300 paths to the last string.
    std::vector<std::string> objects;
    // 300 levels stay below the depth limit of 512, while a reader that followed every reference
    // anew would not finish.
    constexpr std::size_t kLevels = 300;
    for (std::size_t i = 0; i < kLevels; ++i) {
        objects.push_back("\xa2" + bigEndian(i + 1, 2) + bigEndian(i + 1, 2));
    }
    objects.push_back("\x54leaf");
    auto read = PropertyList::read(rawPlist(objects, 2, 2));
    ASSERT_TRUE(read) << read.error->message;
    const Value* level = &read.value;
    for (std::size_t i = 0; i < kLevels; ++i) {
        ASSERT_EQ(level->count(), 2u);
        // Equal addresses show that both entries share one array; two equal copies would pass a
        // plain comparison. This is also why the walk can go down one side only.
        EXPECT_EQ(&(*level)[0].arrayValue(), &(*level)[1].arrayValue());
        level = &(*level)[0];
    }
    EXPECT_EQ(*level, Value("leaf"));
    // The writer must keep the sharing too: 300 arrays and one string make 301 objects.
    auto written = PropertyList::write(read.value, PropertyList::Format::Binary);
    ASSERT_TRUE(written);
    EXPECT_EQ(objectCount(written.bytes), kLevels + 1);
}

// Two reads of one file share nothing, so comparing them cannot lean on identity; the
// arrays each hold the next one twice (2^150 paths from an 800-byte file), and each pair of
// them is compared, and each hashed, once.
TEST(PropertyListTests, ValuesThatShareSubtreesCompareAndHashOncePerObject) {
    constexpr std::size_t kLevels = 150;
    const auto read = [](char last) {
        // The top array: the first of the chain, then a one-letter string.
        std::vector<std::string> objects = {"\xa2" + bigEndian(1, 2) + bigEndian(kLevels + 2, 2)};
        // With 150 levels the chain is objects 1 to 150, the leaf is 151 and the letter 152, which
        // is why the top array refers to kLevels + 2. The order of the appends must match these
        // numbers.
        for (std::size_t i = 1; i <= kLevels; ++i) {
            objects.push_back("\xa2" + bigEndian(i + 1, 2) + bigEndian(i + 1, 2));
        }
        objects.push_back("\x54leaf");
        objects.push_back(std::string("\x51") + last);
        const auto result = PropertyList::read(rawPlist(objects, 2, 2));
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(result) << result.error->message;
        return result.value;
    };
    const Value value = read('a');
    const Value copy = read('a');
    // Guards the test itself: if the second read handed out the first one's arrays, the comparison
    // below could end at equal addresses and prove nothing.
    ASSERT_NE(&value[0].arrayValue(), &copy[0].arrayValue());
    EXPECT_EQ(value, copy);
    // Equal values must hash alike although their storage is separate. A hash that did not
    // remember finished arrays would have 2^150 paths to walk.
    EXPECT_EQ(value.hash(), copy.hash());
    // The chains are equal; what follows them is not.
    EXPECT_NE(value, read('b'));
}

// Each read on a thread reuses the tables of the one before: nothing a refused or a large
// file left in them shows in the next read.
TEST(PropertyListTests, EachReadStartsFromCleanTablesWhateverTheReadBeforeLeft) {
    // An array holding [the array that holds itself]: refused halfway through.
    const std::string cycle = rawPlist({raw("\xa1\x01"), raw("\xa1\x01")});
    // The same number of objects, each read for the first time.
    const std::string small = rawPlist({raw("\xa1\x01"), raw("\x51x")});
    // 5000 distinct strings and their array make 5001 objects, so the read between the two small
    // ones needs far more table entries than they do.
    Value::Array many;
    for (int i = 0; i < 5000; ++i) {
        many.push_back("item" + std::to_string(i));
    }
    const auto large = PropertyList::write(Value(many), PropertyList::Format::Binary);
    ASSERT_TRUE(large);
    ASSERT_GT(objectCount(large.bytes), 4096u);

    // Runs once after the refused file and once after the large one. The small file has its two
    // objects at the same numbers and offsets as the cycle, so a mark left on object 1 as still
    // being read would make this read report a cycle.
    const auto expectSmall = [&] {
        const auto read = PropertyList::read(small);
        ASSERT_TRUE(read) << read.error->message;
        EXPECT_EQ(read.value, Value::array({Value("x")}));
    };
    // No successful read may come between this one and expectSmall(), since it could clear what
    // the refusal left.
    const auto refused = PropertyList::read(cycle);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error->message, "binary property list: object 1 contains itself (a reference cycle)");
    expectSmall();
    const auto read = PropertyList::read(large.bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value, Value(many));
    expectSmall();
}

TEST(PropertyListTests, ReaderAcceptsEveryOffsetAndReferenceSizeAndTheRarerEncodings) {
    // Pairing size with 9 - size covers all eight offset sizes and all eight reference sizes in
    // eight reads: 1 with 8, 2 with 7, and so on to 8 with 1.
    for (std::size_t size = 1; size <= 8; ++size) {
        SCOPED_TRACE(size);
        const std::size_t referenceSize = 9 - size;
        // c2 marks a set of two members, with references of the width under test. The real beside
        // it is 3f c0 00 00, which is 1.5 as a 4-byte float.
        const std::string set = raw("\xc2") + bigEndian(1, referenceSize) + bigEndian(2, referenceSize);
        auto read = PropertyList::read(
            rawPlist({set, raw("\x0f"), raw("\x22\x3f\xc0\x00\x00")}, size, referenceSize));
        ASSERT_TRUE(read) << read.error->message;
        // A set reads as an array, fill as null, a 4-byte real as a double.
        EXPECT_EQ(read.value, Value::array({Value(), 1.5}));
    }
    // A 16-byte integer is accepted when its value fits in 64 bits: all bits set is -1. The
    // malformed table has the counterpart, 2^64, which does not fit.
    auto negative = PropertyList::read(
        rawPlist({raw("\x14") + bigEndian(~std::uint64_t{0}, 8) + bigEndian(~std::uint64_t{0}, 8)}));
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative.value, Value(-1));
}

TEST(PropertyListTests, MalformedBinaryInputIsRefusedWithItsReason) {
    for (const auto& malformed : malformedBinaryCases()) {
        SCOPED_TRACE(malformed.name);
        auto read = PropertyList::read(malformed.input);
        ASSERT_FALSE(read);
        // Empty data has no header to tell the format by, so its message carries no prefix.
        const std::string prefix = malformed.input.empty() ? "" : "binary property list: ";
        EXPECT_EQ(read.error->message, prefix + malformed.expectedError);
        EXPECT_TRUE(read.value.isNull());
    }
    // The too-deep case has one level more; together they fix the limit at exactly kMaximumDepth.
    EXPECT_TRUE(PropertyList::read(nestedArrays(PropertyList::kMaximumDepth)));
}

TEST(PropertyListTests, MalformedXMLInputIsRefusedWithItsReason) {
    for (const auto& malformed : malformedXMLCases()) {
        SCOPED_TRACE(malformed.name);
        auto read = PropertyList::read(malformed.input);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error->message, malformed.expectedError);
    }
    EXPECT_TRUE(PropertyList::read(nestedXMLArrays(PropertyList::kMaximumDepth)));
}

TEST(PropertyListTests, XMLReaderTakesTheFormsOtherWritersUse) {
    // The input starts with a UTF-8 byte order mark and has a DOCTYPE and a comment, none of which
    // may reach the value. One string is pieced together from CDATA, an entity and plain text. The
    // reference &#13; keeps its carriage return, while the raw \r\n becomes a single \n, as XML
    // requires. Without its white space the data is aGVsbG8=, which is "hello".
    const std::string xml = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"plist.dtd\">\n"
                            "<plist version=\"1.0\"><!-- a comment -->\n"
                            "<dict>\n"
                            "  <key>spaces</key><string>  </string>\n"
                            "  <key>cdata</key><string><![CDATA[a<b]]> &amp; c</string>\n"
                            "  <key>return</key><string>a&#13;b\r\nc</string>\n"
                            "  <key>hex</key><integer>0x1F</integer>\n"
                            "  <key>plus</key><integer> +3 </integer>\n"
                            "  <key>infinity</key><real>+infinity</real>\n"
                            "  <key>minus infinity</key><real>-inf</real>\n"
                            "  <key>wrapped data</key><data>\n\taGVs\n\tbG8=\n</data>\n"
                            "  <key>date</key><date>2001-01-01T00:00:01.500Z</date>\n"
                            "  <key>empty</key><string/>\n"
                            "</dict>\n"
                            "</plist>\n";
    auto read = PropertyList::read(xml);
    ASSERT_TRUE(read) << read.error->message;
    EXPECT_EQ(read.format, PropertyList::Format::XML);
    // Braces do not shield their commas from the preprocessor, so the value needs parentheses to
    // be one macro argument.
    EXPECT_EQ(read.value, (Value{{"spaces", "  "},
                                 {"cdata", "a<b & c"},
                                 {"return", "a\rb\nc"},
                                 {"hex", 31},
                                 {"plus", 3},
                                 {"infinity", std::numeric_limits<double>::infinity()},
                                 {"minus infinity", -std::numeric_limits<double>::infinity()},
                                 {"wrapped data", Value::data("hello", 5)},
                                 {"date", Date::withTimeIntervalSinceReferenceDate(1.5)},
                                 {"empty", ""}}));
}

TEST(PropertyListTests, ARepeatedKeyKeepsItsLastValueAndIsLoggedOncePerRead) {
    struct Case {
        std::string name;
        std::string input;
        Value expected;
        std::string expectedLog;
    };
    // In the binary case d3 is followed by the key references 1, 2, 1 and then the values 3, 4, 5,
    // so "k" first gets 1 and then 3. In the XML case the inner "c" repeats before the outer "a"
    // does: the one log line names the first repeat met and counts both.
    const std::vector<Case> cases = {
        {"binary", rawPlist({raw("\xd3\x01\x02\x01\x03\x04\x05"), raw("\x51k"), raw("\x51j"), raw("\x10\x01"),
                             raw("\x10\x02"), raw("\x10\x03")}),
         Value{{"k", 3}, {"j", 2}},
         "binary property list: object 0 holds the key \"k\" twice; the last value is kept"},
        {"XML",
         "<plist>\n<dict>\n<key>a</key><true/>\n<key>b</key><dict><key>c</key><true/><key>c</key><false/></dict>"
         "<key>a</key><false/></dict></plist>",
         Value{{"a", false}, {"b", Value{{"c", false}}}},
         "XML property list: the <dict> at line 4 holds the key \"c\" twice; the last value is kept (2 repeated "
         "keys in all)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list of messages is compared below, so anything logged earlier has to go
        // first.
        TestEnvironment::logs().clear();
        const auto read = PropertyList::read(c.input);
        ASSERT_TRUE(read) << read.error->message;
        EXPECT_EQ(read.value, c.expected);
        EXPECT_EQ(TestEnvironment::logs().messages(), std::vector<std::string>{c.expectedLog});
    }
}

TEST(PropertyListTests, ArchiveObjectReferencesKeepTheirFormInEitherFormat) {
    // 70000 is 01 11 70 and would fit in three bytes, but it is expected in four, with a leading
    // 00.
    const Value value =
        Value::array({Value(Value::ArchiveReference{7}), Value(Value::ArchiveReference{70000})});
    const auto binary = PropertyList::write(value, PropertyList::Format::Binary);
    ASSERT_TRUE(binary);
    // An archive reference's marker gives its length less one: 0x80 and one byte, 0x83 and four.
    EXPECT_NE(text(binary.bytes).find(raw("\x80\x07")), std::string::npos);
    EXPECT_NE(text(binary.bytes).find(raw("\x83\x00\x01\x11\x70")), std::string::npos);
    const auto xml = PropertyList::write(value, PropertyList::Format::XML);
    ASSERT_TRUE(xml);
    EXPECT_NE(text(xml.bytes).find("\t<dict>\n\t\t<key>$uid</key>\n\t\t<integer>7</integer>\n\t</dict>\n"),
              std::string::npos);
    for (const auto* bytes : {&binary.bytes, &xml.bytes}) {
        const auto read = PropertyList::read(*bytes);
        ASSERT_TRUE(read) << read.error->message;
        EXPECT_EQ(read.value, value);
        EXPECT_TRUE(read.value[0].isArchiveReference());
    }
    // An archive reference is no number, and a number no archive reference.
    EXPECT_NE(Value(Value::ArchiveReference{7}), Value(7));
    // The accessors return their argument when the value is of another kind, which -1 and 9 make
    // visible here.
    EXPECT_EQ(Value(Value::ArchiveReference{7}).integerValue(-1), -1);
    EXPECT_EQ(Value(7).archiveReferenceValue(9), 9u);
    EXPECT_EQ(Value(Value::ArchiveReference{7}).description(), "<uid 7>");
    // A dictionary that would read back as an archive reference has no XML form; one of another number does.
    const auto refused = PropertyList::write(Value{{"$uid", 1}}, PropertyList::Format::XML);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error->message,
              "XML property list: a dictionary of the one key \"$uid\" holding a number would read back as "
              "an archive reference");
    // A reference number is unsigned, so -1 cannot be mistaken for one and the dictionary survives
    // as it is.
    expectRoundTrip(Value{{"$uid", -1}}, PropertyList::Format::XML);
}

TEST(PropertyListTests, XMLDatesAreWrittenToTheSecondAndReadWithAnyFraction) {
    struct Case {
        // Seconds from the start of 2001, negative before it. -0.3 has to go down to -1, 23:59:59
        // of the day before; cutting toward zero would give midnight.
        double seconds;
        std::string written;
    };
    // Rounded down: the second the date falls in, before the reference date too.
    const std::vector<Case> cases = {{820359952.2677238, "2026-12-30T21:45:52Z"},
                                     {-0.3, "2000-12-31T23:59:59Z"},
                                     {0.999999, "2001-01-01T00:00:00Z"},
                                     {-63145526400.0, "0000-01-01T00:00:00Z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const auto xml = PropertyList::write(Value(Date::withTimeIntervalSinceReferenceDate(c.seconds)),
                                             PropertyList::Format::XML);
        ASSERT_TRUE(xml);
        EXPECT_NE(text(xml.bytes).find("<date>" + c.written + "</date>"), std::string::npos) << text(xml.bytes);
    }
    // Reading keeps the fraction that writing drops. It counts forward in time even before 2001:
    // 23:59:59.75 is -1 + 0.75 = -0.25 seconds. The 19 decimal places of the second date leave
    // 1e-19.
    const auto read = PropertyList::read(std::string("<plist><array><date>2026-12-30T21:45:52.2677238Z</date>"
                                                     "<date>2001-01-01T00:00:00.0000000000000000001Z</date>"
                                                     "<date>2000-12-31T23:59:59.75Z</date></array></plist>"));
    ASSERT_TRUE(read) << read.error->message;
    EXPECT_EQ(read.value, Value::array({Date::withTimeIntervalSinceReferenceDate(820359952.2677238),
                                        Date::withTimeIntervalSinceReferenceDate(1e-19),
                                        Date::withTimeIntervalSinceReferenceDate(-0.25)}));
}

TEST(PropertyListTests, WritingRefusesWhatTheFormatCannotCarry) {
    struct Case {
        std::string name;
        Value value;
        PropertyList::Format format;
        std::string expectedError;
    };
    // Both "\xc3(" and "\xff" are broken UTF-8: the first starts a two-byte character that the
    // parenthesis cannot complete. The bytes ef bf bf are well-formed UTF-8 for U+FFFF, which XML
    // excludes all the same. 1e12 seconds is more than 31,000 years, far past year 9999. In the
    // binary case the object reference sits inside an array, so nested values have to be checked
    // as well.
    const std::vector<Case> cases = {
        {"object reference", Value::array({Value(std::make_shared<Object>())}), PropertyList::Format::Binary,
         "binary property list: an object reference (Object) cannot be written"},
        {"object reference in XML", Value(std::make_shared<Object>()), PropertyList::Format::XML,
         "XML property list: an object reference (Object) cannot be written"},
        {"invalid UTF-8", Value("\xc3("), PropertyList::Format::Binary,
         "binary property list: a string is not valid UTF-8"},
        {"invalid UTF-8 key in XML", Value{{"\xff", 1}}, PropertyList::Format::XML,
         "XML property list: a string is not valid UTF-8"},
        {"null in XML", Value{{"a", Value()}}, PropertyList::Format::XML,
         "XML property list: null cannot be written in XML"},
        {"control character in XML", Value("bell\x07"), PropertyList::Format::XML,
         "XML property list: a string holds U+0007, which XML cannot carry"},
        {"noncharacter in XML", Value("\xef\xbf\xbf"), PropertyList::Format::XML,
         "XML property list: a string holds U+FFFF, which XML cannot carry"},
        {"date beyond year 9999 in XML", Value(Date::withTimeIntervalSinceReferenceDate(1e12)),
         PropertyList::Format::XML,
         "XML property list: the date 1000000000000 seconds since 2001-01-01 00:00:00 +0000 is outside the "
         "years 0 "
         "to 9999 that XML dates can carry"},
        {"too deep", nestedValue(PropertyList::kMaximumDepth + 1), PropertyList::Format::Binary,
         "binary property list: the value is nested deeper than 512 levels"},
        {"too deep in XML", nestedValue(PropertyList::kMaximumDepth + 1), PropertyList::Format::XML,
         "XML property list: the value is nested deeper than 512 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto written = PropertyList::write(c.value, c.format);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error->message, c.expectedError);
    }
    // Binary carries what XML cannot.
    EXPECT_TRUE(PropertyList::write(Value("bell\x07"), PropertyList::Format::Binary));
}

TEST(PropertyListTests, FilesAreWrittenAtomicallyAndReadBack) {
    const std::string path = FileManager::join(FileManager::preferencesDirectory(), "com.example.test.plist");
    const Value value{{"answer", 42}};
    ASSERT_EQ(PropertyList::writeFile(value, path, PropertyList::Format::XML), std::nullopt);
    auto read = PropertyList::readFile(path, StoredFileKind::Other);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.format, PropertyList::Format::XML);
    EXPECT_EQ(read.value, value);
    // One entry means that the atomic write left no temporary file beside the target. The
    // directory has to be empty when the test starts.
    EXPECT_EQ(FileManager::contentsOfDirectory(FileManager::preferencesDirectory()).size(), 1u);

    auto missing = PropertyList::readFile(path + ".missing", StoredFileKind::Other);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error->message, "cannot read " + path + ".missing");

    // The text starts with the binary header, so the file is taken as binary and then refused for
    // its 20 bytes.
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("bplist00 and nothing")));
    auto corrupt = PropertyList::readFile(path, StoredFileKind::Other);
    ASSERT_FALSE(corrupt);
    EXPECT_EQ(corrupt.error->message, path + ": binary property list: the data is too short (20 bytes)");

    auto refused =
        PropertyList::writeFile(Value(std::make_shared<Object>()), path, PropertyList::Format::Binary);
    ASSERT_TRUE(refused);
    // A value that cannot be written must leave the existing file as it was, so the refusal has to
    // come before the file is replaced.
    EXPECT_EQ(text(*FileManager::readFile(path, StoredFileKind::Other)), "bplist00 and nothing");
}

TEST_F(PropertyListInteropTests, FilesWrittenByPythonAreRead) {
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        const std::string file = path(binary ? "python.bplist" : "python.xml");
        auto wrote = python("write '" + file + "' " + (binary ? "binary" : "xml"));
        // Checked before the read, because a script that failed may leave no usable file, and the
        // read error would hide the reason.
        ASSERT_EQ(wrote.status, 0) << wrote.output;
        auto read = PropertyList::readFile(file, StoredFileKind::Other);
        ASSERT_TRUE(read) << read.error->message;
        EXPECT_EQ(read.format, binary ? PropertyList::Format::Binary : PropertyList::Format::XML);
        // The script writes whole seconds in XML, while interopValue() keeps its .25 in either
        // form, so the expected dates are cut here.
        const Value expected = binary ? interopValue(true) : fuzzing::withDatesToTheSecond(interopValue(false));
        EXPECT_EQ(read.value, expected) << read.value.description();
    }
}

TEST_F(PropertyListInteropTests, FilesWeWriteAreReadByPython) {
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        const std::string file = path(binary ? "ours.bplist" : "ours.xml");
        ASSERT_EQ(PropertyList::writeFile(interopValue(binary), file,
                                          binary ? PropertyList::Format::Binary : PropertyList::Format::XML),
                  std::nullopt);
        // The script tells the format from the first bytes of the file and picks its expected
        // value to match.
        auto checked = python("check '" + file + "'");
        ASSERT_EQ(checked.status, 0) << checked.output;
        // A mismatch does not make the script fail: it prints both renderings and still exits with
        // 0, so the output has to be checked as well as the status.
        EXPECT_EQ(checked.output, "same\n");
    }
}
