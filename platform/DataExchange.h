// Moves a form's members into its controls and back, with validation.
//
// A form lists its exchanges in one DoDataExchange(DataExchange&) method; the
// same list runs when the form opens (members to controls) and at OK
// (controls to members, with validation). A validation applies to the control
// exchanged just before it. At OK the first failure is reported through
// MessageBox (exclamation icon, OK), its control gets the focus with its text
// selected, and every exchange after it is skipped, so the members after it
// keep their old values and the form stays open. A text holding characters
// that records cannot store (see platform/QtText.h) is refused the same way,
// the message naming the characters and the field; limits count record
// bytes, one per character.
#pragma once

#include <string>
#include <string_view>

class QString;
class QWidget;

namespace tavrin {

class DataExchange {
public:
    // `dialog` holds the controls (see DialogBuilder); `saveAndValidate` is
    // true to read the controls into the members.
    DataExchange(QWidget& dialog, bool saveAndValidate);

    DataExchange(const DataExchange&) = delete;
    DataExchange& operator=(const DataExchange&) = delete;

    bool SaveAndValidate() const { return save_; }
    // True once a validation has failed.
    bool Failed() const { return failed_; }

    // Text of an edit, a static, a button or a combo's typing field.
    void Text(int id, std::string& value);
    // An integer: text read as atoi does (text that is no number gives 0).
    void Int(int id, int& value);
    // A number: text read in the C locale; written as "%.15g". Reading
    // refuses text that is not a number as Number() does.
    void Double(int id, double& value);
    // A check box: ticked or not (int: 0, 1, or 2 for the third state).
    void Check(int id, bool& value);
    void Check(int id, int& value);
    // A radio group: the index, in template order, of the checked button of
    // the group that starts at `firstId`; -1 when none is checked.
    void Radio(int firstId, int& index);
    // A combo's selected entry: its index (-1 when none) or its text (empty
    // when none; for a combo that takes typing, the typed text). Filling by
    // text selects the first entry that begins with it, ignoring case; when
    // none does, a list-only combo keeps its selection.
    void ComboIndex(int id, int& index);
    void ComboText(int id, std::string& text);

    // At most `maxChars` characters in the control just exchanged: filling
    // sets the control's typing limit, reading refuses a longer text with
    // "Enter no more than N characters.".
    void MaxChars(const std::string& value, int maxChars);
    // The control just exchanged holds an integer from `min` to `max`;
    // reading refuses anything else with "Please enter an integer between
    // MIN and MAX.".
    void MinMaxInt(int value, int min, int max);

    // The text of the control just exchanged reads as a number in the C
    // locale (blanks around it allowed; empty stands for 0): reading refuses
    // anything else, "12,50" or "12abc" say, with "Please enter a number.".
    void Number(const std::string& value);
    // The same for a whole number: "3.7" is refused with "Please enter an
    // integer.".
    void Integer(const std::string& value);

    // Refuses control `id` with `message`, as a failed validation does (for a
    // form's own checks).
    void Fail(int id, std::string_view message);

    // The title of the refusal messages.
    static constexpr char kMessageTitle[] = "Tavrin";

    // The refusal of `characters` in the field named `field` (empty when it
    // has no label).
    static QString UnstorableMessage(const QString& characters, const QString& field);

private:
    QWidget* Prepare(int id);
    void Refuse(int id, const QString& message);

    QWidget& dialog_;
    bool save_;
    bool failed_ = false;
    QWidget* last_ = nullptr;  // the control of the latest exchange
    int lastId_ = 0;
};

}  // namespace tavrin
