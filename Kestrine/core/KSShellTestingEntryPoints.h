#pragma once

#include "foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

class Notification;

// What test tools drive in the shell: the performance tests (the home
// screen acts out its own, alert items pend while any runs) and the input
// the next voice or assistant recognition takes. Keeps nothing of its own:
// the current test's name lives with the application testing manager. A
// value of the application object. Main thread only.
class KSShellTestingEntryPoints {
public:
    // Runs the named test with its options: the home screen's folder and
    // firm-press tests. false, logged, for a name the shell has no test for.
    bool runTestOptions(const std::string& name, const Value& options);
    // The running test (or `name`) failed: reported, alert items no longer
    // pend for it and no test is current.
    void failedTestWithResults(const std::optional<std::string>& name, const Value& results);
    // Alert items pend while a performance test runs; when it ends no test is
    // current.
    void performanceTestDidChange(const Notification& notification);
    // Test input of the next voice recognition: false, and nothing is kept, as
    // soon as one path names no file; none clears it.
    bool setNextVoiceRecognitionAudioInputPaths(const std::optional<std::vector<std::string>>& paths);
    // The strings the next assistant recognition hears; none clears them.
    void setNextAssistantRecognitionStrings(const std::optional<std::vector<std::string>>& strings);
};
