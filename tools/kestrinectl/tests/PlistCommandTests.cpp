/*
 * Runs the plist command of kestrinectl on files in the test's home and checks the files it
 * leaves, what it prints and its exit status. The inputs are written, and the results read back,
 * with the PropertyList and FileManager code, and no kestrine has to run. Status 1 goes with a
 * file that cannot be used and 2 with a wrong command line.
 */
#include "ProgramRun.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::string path(const std::string& name) {
    return FileManager::join(TestEnvironment::home(), name);
}

// Nested lists, dictionaries, strings, a number and a date, so that a conversion has several types
// to carry over. The date falls on a whole second, which the XML form can hold exactly.
const Value& sample() {
    static const Value value{
        {"iconLists", Value::array({Value::array({"com.example.mail", "com.example.maps"})})},
        {"buttonBar", Value::array({"com.example.phone"})},
        {"metadata", Value{{"version", 2}, {"saved", Date::withTimeIntervalSinceReferenceDate(0)}}}};
    return value;
}

} // namespace

TEST(PlistCommandTests, ConvertsBothWays) {
    const std::string xml = path("layout.xml");
    const std::string binary = path("layout.plist");
    const std::string back = path("back.xml");
    ASSERT_EQ(PropertyList::writeFile(sample(), xml, PropertyList::Format::XML), std::nullopt);

    auto toBinary = runKestrinectl("plist --to binary " + quoted(xml) + " " + quoted(binary));
    ASSERT_EQ(toBinary.status, 0) << toBinary.errors;
    auto read = PropertyList::readFile(binary, StoredFileKind::Other);
    ASSERT_TRUE(read);
    // The format is checked besides the value, because an XML copy of the input would have an
    // equal value.
    EXPECT_EQ(read.format, PropertyList::Format::Binary);
    EXPECT_EQ(read.value, sample());

    auto toXML = runKestrinectl("plist --to xml " + quoted(binary) + " " + quoted(back));
    ASSERT_EQ(toXML.status, 0) << toXML.errors;
    // The bytes are compared, not just the values: going to binary and back must reproduce the
    // file that PropertyList wrote.
    EXPECT_EQ(FileManager::readFile(back, StoredFileKind::Other),
              FileManager::readFile(xml, StoredFileKind::Other));
    EXPECT_EQ(toXML.output, "");
}

TEST(PlistCommandTests, PrintsAFileReadably) {
    const std::string file = path("layout.plist");
    ASSERT_EQ(PropertyList::writeFile(sample(), file, PropertyList::Format::Binary), std::nullopt);
    auto printed = runKestrinectl("plist " + quoted(file));
    ASSERT_EQ(printed.status, 0) << printed.errors;
    EXPECT_EQ(printed.output, sample().description() + "\n");
    EXPECT_EQ(printed.errors, "");
}

TEST(PlistCommandTests, RefusesABadFileWithoutWritingAnything) {
    const std::string bad = path("bad.plist");
    const std::string output = path("out.plist");
    // The first eight bytes are the mark of a binary property list, so the file is taken for one.
    // It is 22 bytes long in all, less than the 32-byte trailer that the format ends with.
    ASSERT_EQ(FileManager::writeAtomically(bad, std::string("bplist00 but cut short")), std::nullopt);

    auto converted = runKestrinectl("plist --to xml " + quoted(bad) + " " + quoted(output));
    EXPECT_EQ(converted.status, 1);
    EXPECT_EQ(converted.errors,
              "kestrinectl plist: " + bad + ": binary property list: the data is too short (22 bytes)\n");
    // The input has to be read in full before the output is created, or a bad file would leave an
    // empty or partial one behind.
    EXPECT_FALSE(FileManager::fileExists(output));

    auto printed = runKestrinectl("plist " + quoted(path("missing.plist")));
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.errors, "kestrinectl plist: cannot read " + path("missing.plist") + "\n");
    EXPECT_EQ(printed.output, "");
}

TEST(PlistCommandTests, BadUsageIsExplained) {
    // The tool's own usage lists every command; only the plist line is checked here.
    const std::string toolUsage = "usage:\n  kestrinectl plist FILE | plist --to binary|xml IN OUT\n";
    const std::vector<std::pair<std::string, std::string>> toolCases = {
        {"", toolUsage},
        {"frobnicate", "kestrinectl: unknown command \"frobnicate\"\n" + toolUsage},
    };
    // Without arguments there is no reason to report, so the errors begin with the usage itself.
    for (const auto& [arguments, errors] : toolCases) {
        SCOPED_TRACE(arguments);
        auto run = runKestrinectl(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.errors.starts_with(errors)) << run.errors;
    }

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plist", "kestrinectl plist: a file is needed\nusage: kestrinectl plist FILE | plist --to "
                  "binary|xml IN OUT\n"},
        {"plist --to json a b", "kestrinectl plist: the format \"json\" is not binary or xml\n"
                                "usage: kestrinectl plist FILE | plist --to binary|xml IN OUT\n"},
        {"plist --to xml a", "kestrinectl plist: --to needs a format, an input file and an output file\n"
                             "usage: kestrinectl plist FILE | plist --to binary|xml IN OUT\n"},
        {"plist a b", "kestrinectl plist: unexpected \"a\"\n"
                      "usage: kestrinectl plist FILE | plist --to binary|xml IN OUT\n"},
    };
    // These messages are compared whole: the reason comes first, then the usage of the plist
    // command alone, without the tool's other commands.
    for (const auto& [arguments, errors] : cases) {
        SCOPED_TRACE(arguments);
        auto run = runKestrinectl(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, errors);
    }
}
