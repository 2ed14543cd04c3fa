/*
 * Drives JourneyRun::run() against a small shell script in place of the real program, and judges
 * it by its return value and the files it leaves. The fixture puts the journey, the shot and the
 * shell script in the test's home folder. Environment variables steer both sides: JOURNEY_TEST_*
 * the shell script, KS_UPDATE_GOLDENS the recording of goldens. Tests that compare shots record
 * the goldens first, then clear that variable and run again.
 */
#include "JourneyRun.h"

#include "harness/TestEnvironment.h"

#include "graphics/PNGCodec.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {

// Runs journeys through a stand-in for the program that "takes" the shot
// home.png by copying $JOURNEY_TEST_SHOT beside the script it is given
// ($JOURNEY_TEST_LATER_SHOT, when set, in a later run's folder), and ends
// with $JOURNEY_TEST_STATUS.
class JourneyRunTests : public ::testing::Test {
protected:
    // The shell script drops six arguments so that $1 is the journey's path; with another number
    // of arguments before it, the copy would land in the wrong folder. In a folder named run-* it
    // takes the later shot, or the usual one when the later one is unset or empty.
    void SetUp() override {
        root = TestEnvironment::home();
        program = FileManager::join(root, "program.sh");
        ASSERT_EQ(FileManager::writeAtomically(
                      program, std::string("#!/bin/sh\n"
                                           "shift 6\n"
                                           "shot=\"$JOURNEY_TEST_SHOT\"\n"
                                           "case \"$(dirname \"$1\")\" in */run-*)\n"
                                           "  shot=\"${JOURNEY_TEST_LATER_SHOT:-$shot}\";;\n"
                                           "esac\n"
                                           "cp \"$shot\" \"$(dirname \"$1\")/home.png\"\n"
                                           "exit \"$JOURNEY_TEST_STATUS\"\n")),
                  std::nullopt);
        ::chmod(program.c_str(), 0755);
        // The file name decides where the goldens lie: those of boot.ks are in goldens/boot.
        scriptPath = FileManager::join(root, "boot.ks");
        ASSERT_EQ(FileManager::writeAtomically(scriptPath, std::string("screenshot home.png\n")),
                  std::nullopt);
        shotPath = FileManager::join(root, "shot.png");
        takeShot({10, 20, 30, 255});
        ::setenv("JOURNEY_TEST_STATUS", "0", 1);
        ::setenv("JOURNEY_TEST_SHOT", shotPath.c_str(), 1);
    }

    // Variables belong to the whole process, so one left set would reach the next test run in it;
    // KS_UPDATE_GOLDENS would turn its comparison into a recording. The status and the usual shot
    // need no clearing, as SetUp() overwrites them.
    void TearDown() override {
        ::unsetenv("KS_UPDATE_GOLDENS");
        ::unsetenv("JOURNEY_TEST_LATER_SHOT");
        ::unsetenv("KS_GOLDEN_OUTPUT_DIR");
    }

    // The picture the stand-in will take: 4 x 4 pixels of one colour.
    void takeShot(const TKPixel& colour) { writeShot(shotPath, colour); }

    static void writeShot(const std::string& shotPath, const TKPixel& colour) {
        TKPixelBuffer pixels(4, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                pixels.setPixelAt(x, y, colour);
            }
        }
        auto encoded = PNGCodec::encode(pixels, false);
        ASSERT_EQ(FileManager::writeAtomically(shotPath, std::get<PNGCodec::Bytes>(encoded)), std::nullopt);
    }

    // Reads the script file anew on each call, so a test may rewrite it beforehand. A script that
    // is refused makes std::get throw here. The tests expect 0 for a journey that passes and 1 for
    // one that fails.
    int runJourney(int runs = 1) {
        auto script = JourneyScript::read(scriptPath);
        return JourneyRun::run(std::get<JourneyScript>(script), {program, goldens(), output(), runs});
    }

    std::string goldens() const { return FileManager::join(root, "goldens"); }
    std::string output() const { return FileManager::join(root, "output"); }
    std::string golden() const { return FileManager::join(goldens(), "boot/home.png"); }

    std::string root;
    std::string program;
    std::string scriptPath;
    std::string shotPath;
};

} // namespace

TEST_F(JourneyRunTests, AJourneyWithoutGoldensFailsUntilTheyAreRecorded) {
    // Having nothing to compare with counts as a failure, yet the shot is kept in the output
    // folder.
    EXPECT_EQ(runJourney(), 1);
    EXPECT_TRUE(FileManager::fileExists(FileManager::join(output(), "home-actual.png")));

    ASSERT_EQ(FileManager::createDirectory(FileManager::join(goldens(), "boot")), std::nullopt);
    // The journey takes no shot of this name, so recording has to remove this file as well as
    // write home.png.
    const std::string stale = FileManager::join(goldens(), "boot/renamed.png");
    ASSERT_EQ(FileManager::writeAtomically(stale, std::string("old")), std::nullopt);
    ::setenv("KS_UPDATE_GOLDENS", "1", 1);
    EXPECT_EQ(runJourney(), 0);
    EXPECT_TRUE(FileManager::fileExists(golden()));
    EXPECT_FALSE(FileManager::fileExists(stale));

    ::unsetenv("KS_UPDATE_GOLDENS");
    EXPECT_EQ(runJourney(), 0);
}

TEST_F(JourneyRunTests, AShotThatDiffersFailsWithTheDifferenceBesideIt) {
    ::setenv("KS_UPDATE_GOLDENS", "1", 1);
    ASSERT_EQ(runJourney(), 0);
    ::unsetenv("KS_UPDATE_GOLDENS");
    // One step in one component is a difference: the virtual clock draws the same pixels each run.
    takeShot({10, 20, 31, 255});
    EXPECT_EQ(runJourney(), 1);
    EXPECT_TRUE(FileManager::fileExists(FileManager::join(output(), "home-actual.png")));
    EXPECT_TRUE(FileManager::fileExists(FileManager::join(output(), "home-difference.png")));
}

TEST_F(JourneyRunTests, AFailingScriptFailsAndRecordsNothing) {
    ::setenv("JOURNEY_TEST_STATUS", "1", 1);
    // The shot is copied before the program ends with 1, so the exit status alone has to fail the
    // journey, and recording must not turn that into a success.
    EXPECT_EQ(runJourney(), 1);
    ::setenv("KS_UPDATE_GOLDENS", "1", 1);
    EXPECT_EQ(runJourney(), 1);
    EXPECT_FALSE(FileManager::fileExists(golden()));
}

TEST_F(JourneyRunTests, AShotTheScriptNeverTookFails) {
    // The shell script makes only home.png and still ends with 0, so the missing lock.png is what
    // fails the run, even with recording on.
    ASSERT_EQ(
        FileManager::writeAtomically(scriptPath, std::string("screenshot home.png\nscreenshot lock.png\n")),
        std::nullopt);
    ::setenv("KS_UPDATE_GOLDENS", "1", 1);
    EXPECT_EQ(runJourney(), 1);
}

TEST_F(JourneyRunTests, ALaterRunMustTakeTheSameShotsByteForByte) {
    ::setenv("KS_UPDATE_GOLDENS", "1", 1);
    ASSERT_EQ(runJourney(), 0);
    ::unsetenv("KS_UPDATE_GOLDENS");
    // Runs after the first have folders of their own, the third one output/run-3.
    // JOURNEY_TEST_LATER_SHOT is unset here, so all three take the same picture.
    EXPECT_EQ(runJourney(3), 0);
    EXPECT_TRUE(FileManager::fileExists(FileManager::join(output(), "run-3/home.png")));

    // The first run still matches its golden; the second drew otherwise.
    const std::string later = FileManager::join(root, "later.png");
    writeShot(later, {10, 20, 31, 255});
    ::setenv("JOURNEY_TEST_LATER_SHOT", later.c_str(), 1);
    EXPECT_EQ(runJourney(2), 1);
    // The differing shot is named after its run, while home-actual.png is absent because run 1
    // matched its golden.
    EXPECT_TRUE(FileManager::fileExists(FileManager::join(output(), "home-run-2.png")));
    EXPECT_FALSE(FileManager::fileExists(FileManager::join(output(), "home-actual.png")));
}
