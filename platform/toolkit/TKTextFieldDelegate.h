#pragma once

class TKTextField;

// What a text field asks and tells the object that looks after it. Every
// operation is optional: the defaults let editing begin and let the return
// key do nothing more.
class TKTextFieldDelegate {
public:
    virtual ~TKTextFieldDelegate() = default;
    // Asked before the field becomes first responder; NO keeps it from editing.
    virtual bool textFieldShouldBeginEditing(TKTextField&) { return true; }
    virtual void textFieldDidBeginEditing(TKTextField&) {}
    // The keyboard's return key was pressed while the field edits.
    virtual bool textFieldShouldReturn(TKTextField&) { return true; }
    // After the field resigned first responder.
    virtual void textFieldDidEndEditing(TKTextField&) {}
};
