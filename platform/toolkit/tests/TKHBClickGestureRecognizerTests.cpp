/*
 * Plays timed home button presses through the event injector and checks which click recognizers
 * report, and in what order. Clicks wires the recognizers to one log and registers them with the
 * shared dispatcher, and its clicks() method moves the run loop's clock between presses. The click
 * sequence and the dispatcher are shared instances, so the press limit is set again for each
 * fixture and the table test unregisters its recognizers after each case.
 */
#include "toolkit/TKHBClickGestureRecognizer.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class Together final : public TKGestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) override {
        return true;
    }
};

// Single, double and triple click recognizers on the home button, the
// single waiting for the double and the double for the triple, as the shell
// arranges them; all allowed together so that only the requirements decide.
struct Clicks {
    // The log and the delegate must stay declared above the recognizers: members are initialized
    // in order of declaration, and make() reads both while the recognizers are being built.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<Together> together = std::make_shared<Together>();
    std::shared_ptr<TKHBClickGestureRecognizer> firstDown = make("first down", 1, true);
    std::shared_ptr<TKHBClickGestureRecognizer> single = make("single", 1, false);
    std::shared_ptr<TKHBClickGestureRecognizer> doubleDown = make("double down", 2, true);
    std::shared_ptr<TKHBClickGestureRecognizer> triple = make("triple", 3, false);
    std::shared_ptr<TKHBLongClickGestureRecognizer> longClick = std::make_shared<TKHBLongClickGestureRecognizer>();

    explicit Clicks(long maximumPressCount) {
        window->makeKeyAndVisible();
        // Only the press limit is changed; the other timing values keep their defaults.
        TKHBClickSequence::Timing timing;
        timing.maximumPressCount = maximumPressCount;
        TKHBClickSequence::sharedInstance()->setTiming(timing);
        // These two lines form a chain: the single waits for the double, which itself waits for
        // the triple. The "first down" recognizer waits for nothing, so it comes first in each
        // expected log.
        single->requireGestureRecognizerToFail(doubleDown);
        doubleDown->requireGestureRecognizerToFail(triple);
        // Logged at Began and not at Ended, so the entry appears while the button is still held.
        // The lambda keeps its own pointer to the log.
        longClick->addTargetAction(nullptr, [log = log](TKGestureRecognizer& recognizer) {
            if (recognizer.state() == TKGestureRecognizerState::Began) {
                log->push_back("long");
            }
        });
        longClick->setDelegate(together);
        // The element type is spelled out because the long click recognizer has another class, and
        // a bare braced list could not deduce a common one.
        for (const auto& recognizer : std::vector<std::shared_ptr<TKGestureRecognizer>>{
                 firstDown, single, doubleDown, triple, longClick}) {
            TKEventDispatcher::sharedInstance()->addSystemPressGestureRecognizer(recognizer);
        }
    }

    std::shared_ptr<TKHBClickGestureRecognizer> make(const std::string& name, long count, bool onDown) {
        auto recognizer = std::make_shared<TKHBClickGestureRecognizer>(
            nullptr, [log = log, name](TKGestureRecognizer& changed) {
                if (changed.state() == TKGestureRecognizerState::Ended) {
                    log->push_back(name);
                }
            });
        recognizer->setClickCount(count);
        recognizer->setRecognizesOnPressPhaseBegan(onDown);
        recognizer->setDelegate(together);
        return recognizer;
    }

    // Each click takes `hold` plus 0.1 seconds on the run loop's clock.
    void clicks(int count, double hold = 0.1) {
        auto& injector = *TKEventInjector::sharedInstance();
        for (int index = 0; index < count; ++index) {
            injector.press(TKPressType::HomeButton, true);
            RunLoop::advance(hold);
            injector.press(TKPressType::HomeButton, false);
            RunLoop::advance(0.1);
        }
        // The extra second lets recognizers that wait for a further click give up or fire, and
        // closes the sequence, so a later call starts at one click again.
        RunLoop::advance(1);
    }
};

struct ClickCase {
    const char* name;
    long maximumPressCount;
    int clicks;
    // The whole log in order, so an extra entry fails a case as surely as an absent one.
    Log recognized;
};

TEST(TKHBClickGestureRecognizer, EachSequenceEndsInTheRecognizerOfItsCount) {
    const std::vector<ClickCase> cases{
        {"one click waits out the window", 3, 1, {"first down", "single"}},
        {"two clicks are a double, not a single", 3, 2, {"first down", "double down"}},
        {"three clicks are a triple only", 3, 3, {"first down", "triple"}},
        {"with two allowed the third click starts a new sequence", 2, 3,
         {"first down", "double down", "first down", "single"}},
        {"with one allowed every click is a single", 1, 2, {"first down", "single", "first down", "single"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Clicks clicks(testCase.maximumPressCount);
        clicks.clicks(testCase.clicks);
        EXPECT_EQ(*clicks.log, testCase.recognized);
        for (const auto& recognizer : {clicks.firstDown, clicks.single, clicks.doubleDown, clicks.triple}) {
            // The dispatcher outlives the fixture. Recognizers left registered would still be
            // there when the next case sends its presses.
            TKEventDispatcher::sharedInstance()->removeSystemPressGestureRecognizer(recognizer);
        }
        TKEventDispatcher::sharedInstance()->removeSystemPressGestureRecognizer(clicks.longClick);
    }
}

TEST(TKHBClickGestureRecognizer, AHeldPressIsLongAtTheDefinitionsTimeAndStillASingle) {
    Clicks clicks(2);
    clicks.clicks(1, 0.4);
    EXPECT_EQ(*clicks.log, (Log{"first down", "single"})) << "0.4 s is short of the 0.5 s long press";
    // Emptied so that the next check sees the second press alone.
    clicks.log->clear();
    clicks.clicks(1, 0.6);
    // "long" comes before "single" because it is logged 0.5 seconds into the 0.6 second hold,
    // while the single needs the release and the failure of the double.
    EXPECT_EQ(*clicks.log, (Log{"first down", "long", "single"}));
}

} // namespace
