/*
 * Edits a text field by taps, typed text, hardware keys and its clear button, and checks the text,
 * the editing state and what the delegate hears. The fixture shows a window with one field and a
 * delegate that logs the start, the return key and the end of editing and can refuse editing or
 * longer text. Editing goes with being first responder: a tap or becomeFirstResponder starts it,
 * and resigning, or leaving the window, ends it. Typing counts only in between, while setText
 * works at any time.
 */
#include "toolkit/TKTextField.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKKeyCommand.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKTextFieldDelegate.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Logs its calls in order, except the question about changed characters, so typing does not
// disturb the sequences the tests compare. The two settings let a test refuse editing or cap the
// length.
class RecordingTextFieldDelegate final : public TKTextFieldDelegate {
public:
    bool textFieldShouldBeginEditing(TKTextField&) override {
        log.push_back("should begin");
        return allowsEditing;
    }
    void textFieldDidBeginEditing(TKTextField&) override { log.push_back("did begin"); }
    bool textFieldShouldReturn(TKTextField& field) override {
        log.push_back("should return");
        // Editing is ended from inside the callback, which is why "did end" follows "should
        // return" in the log; the tests on the return key rest on this line.
        field.resignFirstResponder();
        return true;
    }
    void textFieldDidEndEditing(TKTextField& field) override { log.push_back("did end: " + field.text()); }
    bool textFieldShouldChangeCharactersInRangeReplacementString(TKTextField& field, std::size_t location,
                                                                std::size_t length,
                                                                const std::string& replacement) override {
        // Works out the size after the change: present bytes, less those replaced, plus the new
        // ones. It counts bytes, not characters. The subtraction is unsigned, so length may not be
        // greater than the text's size.
        return field.text().size() - length + replacement.size() <= maximumLength && location <= field.text().size();
    }

    bool allowsEditing = true;
    std::size_t maximumLength = 100;
    std::vector<std::string> log;
};

// A field of 200 by 30 points in a shown window.
class TKTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        field->setFrame(Rect::make(20, 100, 200, 30));
        field->setDelegate(delegate);
        window->addSubview(field);
        window->layoutIfNeeded();
    }

    void tapField() {
        RunLoop::advance(1);
        // The point is the middle of the field: 20 + 100 across and 100 + 15 down. The finger
        // returned here is needed to lift the same touch again.
        const auto finger = TKEventInjector::sharedInstance()->touchDown({120, 115});
        ASSERT_TRUE(finger);
        TKEventInjector::sharedInstance()->touchUp(*finger);
    }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKTextField> field = std::make_shared<TKTextField>();
    std::shared_ptr<RecordingTextFieldDelegate> delegate = std::make_shared<RecordingTextFieldDelegate>();
};

} // namespace

TEST_F(TKTextFieldTest, ATapBeginsEditingWhenTheDelegateAgreesAndTheReturnKeyEndsIt) {
    delegate->allowsEditing = false;
    tapField();
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->isFirstResponder());

    delegate->allowsEditing = true;
    tapField();
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    field->setText("Hello");
    field->returnKeyPressed();
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->isFirstResponder());
    // The first "should begin" belongs to the refused tap and has no "did begin" after it; the
    // second tap runs through to the end.
    const std::vector<std::string> expected{"should begin", "should begin", "did begin", "should return",
                                            "did end: Hello"};
    EXPECT_EQ(delegate->log, expected);
    field->returnKeyPressed();
    EXPECT_EQ(delegate->log.size(), expected.size()) << "the return key does nothing outside editing";
}

// Typing goes through the delegate's veto, and only while the field edits.
TEST_F(TKTextFieldTest, TypingChangesTheTextWhereTheDelegateLetsIt) {
    field->insertText("ab");
    EXPECT_EQ(field->text(), "") << "not editing";
    tapField();
    ASSERT_TRUE(field->isEditing());
    // With a cap of 4 the "ab" makes 2 bytes and the accented letter, two bytes in UTF-8, makes 4,
    // so the "c" would be the fifth.
    delegate->maximumLength = 4;
    field->insertText("ab");
    field->insertText("\u00e9");
    field->insertText("c");
    EXPECT_EQ(field->text(), "ab\u00e9") << "a fifth byte is refused";
    field->deleteBackward();
    EXPECT_EQ(field->text(), "ab") << "the whole last character goes";
    // Deleting took both bytes of the accented letter, so there are 2 left and these two just fit
    // the cap.
    field->insertText("cd");
    EXPECT_EQ(field->displayedText(), "abcd");
    field->setText({});
    // Going back in an empty field must leave it empty.
    field->deleteBackward();
    EXPECT_EQ(field->text(), "");
}

TEST_F(TKTextFieldTest, WithAllTheTextSelectedTypingReplacesItUntilTheTextChanges) {
    field->setText("Games");
    field->selectAll();
    EXPECT_FALSE(field->isAllTextSelected()) << "not editing";
    ASSERT_TRUE(field->becomeFirstResponder());
    field->selectAll();
    ASSERT_TRUE(field->isAllTextSelected());
    field->insertText("W");
    // The first key used up the selection, so this text is added after the "W" and does not
    // replace it.
    field->insertText("ork");
    EXPECT_EQ(field->text(), "Work") << "the first key replaces, the next ones follow";
    field->selectAll();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "") << "back over the selection empties the field";
    field->selectAll();
    EXPECT_FALSE(field->isAllTextSelected()) << "nothing to select";

    field->setText("Games");
    field->selectAll();
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->isAllTextSelected()) << "editing ended";
}

// A hardware keyboard's keys edit the field as typing does; the keys that
// are no typing, and every key while the field does not edit, go on.
TEST_F(TKTextFieldTest, KeysOfAHardwareKeyboardTypeWhileTheFieldEdits) {
    // Builds an event from one string used for both of its text fields, with no modifiers unless
    // they are given.
    const auto key = [](std::string input, TKKeyModifierFlags modifiers = 0) {
        return TKKeyEvent{true, input, input, modifiers, 1};
    };
    field->setText("Games");
    EXPECT_FALSE(field->handleKeyEvent(key("a"))) << "not editing";
    EXPECT_EQ(field->text(), "Games");

    ASSERT_TRUE(field->becomeFirstResponder());
    // The expected answer of handleKeyEvent, true when the field took the key, and the text that
    // should stand afterwards.
    struct Case {
        TKKeyEvent event;
        bool used;
        std::string text;
    };
    // The cases build on one another, so their order matters: each text is the result of the keys
    // up to that line. Shift still types, while Command, Control and Option pass the key on. The
    // last event, with false in its first place, is taken but types nothing.
    const std::vector<Case> cases = {
        {key("s"), true, "Gamess"},
        {key("\b"), true, "Games"},
        {key("!"), true, "Games!"},
        {key(" "), true, "Games! "},
        {key("a", TKKeyModifierCommand), false, "Games! "},
        {key("a", TKKeyModifierControl), false, "Games! "},
        {key("a", TKKeyModifierOption), false, "Games! "},
        {key("A", TKKeyModifierShift), true, "Games! A"},
        {key(std::string(TKKeyInputEscape)), false, "Games! A"},
        {key(std::string(TKKeyInputLeftArrow)), false, "Games! A"},
        {key("\t"), false, "Games! A"},
        {key(""), false, "Games! A"},
        {TKKeyEvent{false, "b", "b", 0, 1}, true, "Games! A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(field->handleKeyEvent(c.event), c.used) << c.event.input;
        EXPECT_EQ(field->text(), c.text) << c.event.input;
    }

    // The return key comes last because the delegate ends editing on it, after which the field
    // would take no more keys.
    EXPECT_TRUE(field->handleKeyEvent(key("\r")));
    EXPECT_FALSE(field->isEditing()) << "the delegate ends editing at the return key";
    EXPECT_EQ(delegate->log.back(), "did end: Games! A");
}

TEST_F(TKTextFieldTest, LeavingTheWindowEndsEditing) {
    ASSERT_TRUE(field->becomeFirstResponder());
    field->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    ASSERT_FALSE(delegate->log.empty());
    // The field never had any text, so nothing follows the colon.
    EXPECT_EQ(delegate->log.back(), "did end: ");
}

TEST_F(TKTextFieldTest, TheClearButtonShowsByItsModeAndEmptiesTheText) {
    field->setText("Hello");
    const struct {
        TKTextFieldViewMode mode;
        bool shownWhileEditing;
        bool shownOtherwise;
    } cases[] = {
        {TKTextFieldViewMode::Never, false, false},
        {TKTextFieldViewMode::WhileEditing, true, false},
        {TKTextFieldViewMode::UnlessEditing, false, true},
        {TKTextFieldViewMode::Always, true, true},
    };
    // A pass begins and ends outside editing, so the button is read once before the field becomes
    // first responder and once after. Changing the mode and changing the editing state must both
    // update the button at once.
    for (const auto& c : cases) {
        field->setClearButtonMode(c.mode);
        EXPECT_EQ(!field->_clearButton()->isHidden(), c.shownOtherwise) << static_cast<long>(c.mode);
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_EQ(!field->_clearButton()->isHidden(), c.shownWhileEditing) << static_cast<long>(c.mode);
        field->resignFirstResponder();
    }
    // The text leaves room for a shown button.
    field->layoutIfNeeded();
    const Rect bounds = field->bounds();
    // The loop ended with the mode Always, so the button is shown here and the text has to stop
    // before it.
    EXPECT_LE(field->textRectForBounds(bounds).maxX(), field->clearButtonRectForBounds(bounds).minX());
    field->_clearButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(field->text(), "");
}

// A field shown with its clear button while it does not edit (a folder's
// title in editing mode): the button empties it and begins editing, so that
// the keys typed next spell the new text.
TEST_F(TKTextFieldTest, TheClearButtonOfAFieldThatDoesNotEditBeginsEditing) {
    field->setText("Utilities");
    field->setClearButtonMode(TKTextFieldViewMode::Always);
    ASSERT_FALSE(field->isEditing());
    // The action is sent straight to the button, without a touch, so this checks what the button
    // does and not whether a finger can reach it.
    field->_clearButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    field->insertText("Tools");
    EXPECT_EQ(field->text(), "Tools");

    delegate->allowsEditing = false;
    // The refusal is set before this but does not hold editing open: the delegate is asked about
    // beginning, and ending goes ahead.
    field->resignFirstResponder();
    field->setText("Games");
    field->_clearButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(field->text(), "") << "the text goes even where editing may not begin";
    EXPECT_FALSE(field->isEditing());
}

TEST_F(TKTextFieldTest, TheCaretShowsWhileEditingAfterTheText) {
    field->setPlaceholder("Name");
    field->layoutIfNeeded();
    // Before the first editing the caret may not exist yet, so either no caret or a hidden one
    // will do.
    EXPECT_TRUE(!field->_caret() || field->_caret()->isHidden());
    tapField();
    field->layoutIfNeeded();
    ASSERT_TRUE(field->_caret());
    EXPECT_FALSE(field->_caret()->isHidden());
    const double start = field->_caret()->frame().minX();
    EXPECT_LE(start, field->_textLabel()->frame().minX() + 2) << "with no text it stands where the text starts, over the placeholder";
    field->insertText("Hello");
    field->layoutIfNeeded();
    const double afterText = field->_caret()->frame().minX();
    // A lower limit of 20 points is enough to show that the caret moved, without tying the test to
    // the exact width of the font.
    EXPECT_GT(afterText, start + 20) << "it follows the text";
    EXPECT_LT(afterText, field->_textLabel()->frame().maxX());
    field->resignFirstResponder();
    field->layoutIfNeeded();
    // Once made, the caret stays and is only hidden; a null one would fail here, unlike at the
    // start.
    EXPECT_TRUE(field->_caret()->isHidden());
}
