#pragma once

#include <cstddef>
#include <string>

class TKTextField;

// What a text field asks and tells the object that looks after it. Every
// operation is optional: the defaults let editing begin, let typing change
// the text and let the return key do nothing more.
class TKTextFieldDelegate {
public:
    virtual ~TKTextFieldDelegate() = default;
    // Asked before the field becomes first responder; NO keeps it from editing.
    virtual bool textFieldShouldBeginEditing(TKTextField&) { return true; }
    virtual void textFieldDidBeginEditing(TKTextField&) {}
    // Asked before typing replaces `length` bytes of the text from byte
    // `location` (UTF-8) by `replacement`; NO leaves the text as it is.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TKTextField&, std::size_t /*location*/,
                                                                        std::size_t /*length*/,
                                                                        const std::string& /*replacement*/) {
        return true;
    }
    // The keyboard's return key was pressed while the field edits.
    virtual bool textFieldShouldReturn(TKTextField&) { return true; }
    // After the field resigned first responder.
    virtual void textFieldDidEndEditing(TKTextField&) {}
};
