/*
 * Carries values between a dialog's controls and its members, the same calls serving both
 * directions: with save_ false they load the controls, with save_ true they read them back. Each
 * value call finds its control through Prepare, which remembers it, so a check such as Number or
 * MaxChars must directly follow the call for the control it judges. The first refusal shows a
 * message, moves the focus to the control and sets failed_, after which the value calls and checks
 * do nothing. A DoDataExchange can therefore run to its end without testing for failure.
 */
#include "platform/DataExchange.h"

#include <cctype>
#include <climits>
#include <cmath>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>

#include "data/FixedText.h"
#include "data/NumberText.h"
#include "platform/DialogBuilder.h"
#include "platform/MessageBox.h"
#include "platform/QtText.h"

namespace tavrin {
namespace {

constexpr char kNotANumber[] = "Please enter a number.";

QString ControlText(const QWidget* w) {
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        return edit->text();
    }
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) {
        return edit->toPlainText();
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        if (combo->isEditable()) {
            return combo->currentText();
        }
        // With nothing selected the index is -1 and the text is empty.
        return combo->currentIndex() >= 0 ? combo->itemText(combo->currentIndex()) : QString();
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text();
    }
    return w->windowTitle();
}

void SetControlText(QWidget* w, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        edit->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else if (!text.isEmpty()) {
            // A list that cannot be edited can only select one of its entries; an empty text
            // leaves its selection as it is.
            ComboSelectString(combo, -1, FromQString(text));
        }
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else {
        w->setWindowTitle(text);
    }
}

// What the user sees as the name of `control`: the name the dialog builder
// gave it from its label (see DialogBuilder), without a closing colon; empty
// when nothing names it.
QString FieldName(const QWidget& control) {
    QString name = control.accessibleName().trimmed();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name.trimmed();
}

}  // namespace

// Splits by code point, so a character stored as two UTF-16 units is listed and counted once. Two
// refused characters are joined by a space and the sentence ends in "them"; a single one ends in
// "it".
QString DataExchange::UnstorableMessage(const QString& characters, const QString& field) {
    QStringList each;
    for (char32_t c : characters.toUcs4()) {
        each << QString::fromUcs4(&c, 1);
    }
    const QString where = field.isEmpty() ? QStringLiteral("this field")
                                          : QLatin1Char('"') + field + QLatin1Char('"');
    // One arg call fills all three places in a single pass, so a percent sign and digit within a
    // field name is not taken for a placeholder.
    return QStringLiteral(
               "%1 cannot be stored in %2. Records hold only the Western European "
               "characters of Windows-1252; please replace %3.")
        .arg(each.join(QLatin1Char(' ')), where,
             each.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

DataExchange::DataExchange(QWidget& dialog, bool saveAndValidate)
    : dialog_(dialog), save_(saveAndValidate) {}

// Returns null once the exchange has failed or when the control is missing. A missing control also
// clears last_, so the checks that follow are skipped instead of judging the control before it.
QWidget* DataExchange::Prepare(int id) {
    if (failed_) {
        return nullptr;
    }
    QWidget* w = ControlById(dialog_, id);
    if (w == nullptr) {
        qWarning("data exchange: no control %d", id);
    }
    last_ = w;
    lastId_ = id;
    return w;
}

void DataExchange::Text(int id, std::string& value) {
    if (QWidget* w = Prepare(id)) {
        if (save_) {
            // A character the record set lacks is refused, never replaced:
            // two different names must not become one.
            QString unstorable;
            if (!TryFromQString(ControlText(w), value, &unstorable)) {
                Refuse(id, UnstorableMessage(unstorable, FieldName(*w)));
            }
        } else {
            SetControlText(w, ToQString(value));
        }
    }
}

void DataExchange::Int(int id, int& value) {
    if (QWidget* w = Prepare(id)) {
        if (save_) {
            // Nothing is refused here; a MinMaxInt call after this one is what rejects text that
            // is not a whole number.
            value = static_cast<int>(ParseLong(FromQString(ControlText(w))));
        } else {
            SetControlText(w, ToQString(FormatC("%d", value)));
        }
    }
}

void DataExchange::Double(int id, double& value) {
    if (QWidget* w = Prepare(id)) {
        if (save_) {
            const std::string text = FromQString(ControlText(w));
            // Tested before converting, so a refused text leaves the old value in place.
            if (!ReadsAsNumber(text)) {
                Fail(lastId_, kNotANumber);
                return;
            }
            value = ParseDouble(text);
        } else {
            // Fifteen significant digits show 0.1 as 0.1, without the binary remainder that 17
            // digits would reveal.
            SetControlText(w, ToQString(FormatC("%.15g", value)));
        }
    }
}

void DataExchange::Check(int id, bool& value) {
    if (auto* button = qobject_cast<QAbstractButton*>(Prepare(id))) {
        if (save_) {
            value = button->isChecked();
        } else {
            button->setChecked(value);
        }
    }
}

// Maps three states to numbers: 0 unchecked, 1 checked, 2 partially checked. Any other value loads
// as checked and so reads back as 1. Buttons that are not check boxes know only 0 and 1.
void DataExchange::Check(int id, int& value) {
    QWidget* w = Prepare(id);
    // QCheckBox is itself a QAbstractButton, so it has to be tried first or the third state would
    // be lost.
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        if (save_) {
            Qt::CheckState state = box->checkState();
            value = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
        } else {
            if (value == 2) {
                box->setTristate(true);
            }
            box->setCheckState(value == 0   ? Qt::Unchecked
                               : value == 2 ? Qt::PartiallyChecked
                                            : Qt::Checked);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (save_) {
            value = button->isChecked() ? 1 : 0;
        } else {
            button->setChecked(value != 0);
        }
    }
}

// The index is a position in the button group, not an offset from firstId, so the order in which
// buttons joined the group matters. With the third of six checked, saving gives 2; with none
// checked it gives -1. A button without a group counts as a list of one.
void DataExchange::Radio(int firstId, int& index) {
    auto* first = qobject_cast<QAbstractButton*>(Prepare(firstId));
    if (first == nullptr) {
        return;
    }
    QButtonGroup* group = first->group();
    QList<QAbstractButton*> buttons = group ? group->buttons() : QList<QAbstractButton*>{first};
    if (save_) {
        index = -1;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) {
                index = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    // An index outside the group, such as -1, falls through and clears every button.
    if (index >= 0 && index < buttons.size()) {
        buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group will not let its last checked button go.
    if (group) {
        group->setExclusive(false);
    }
    for (QAbstractButton* b : buttons) {
        b->setChecked(false);
    }
    if (group) {
        // Exclusivity must come back, or the user could check several buttons at once.
        group->setExclusive(true);
    }
}

void DataExchange::ComboIndex(int id, int& index) {
    if (auto* combo = qobject_cast<QComboBox*>(Prepare(id))) {
        if (save_) {
            index = combo->currentIndex();
        } else {
            // An index the list does not have becomes -1, which selects nothing.
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        }
    }
}

void DataExchange::ComboText(int id, std::string& text) {
    Text(id, text);
}

// Works in both directions: loading limits what can be typed, saving checks the length of the
// value read. With a limit of 19, a text of 19 passes and one of 20 is refused.
void DataExchange::MaxChars(const std::string& value, int maxChars) {
    if (failed_ || last_ == nullptr) {
        return;
    }
    if (!save_) {
        SetEditLimit(last_, maxChars);
        return;
    }
    if (static_cast<long long>(value.size()) > maxChars) {
        Fail(lastId_, FormatC("Enter no more than %d characters.", maxChars));
    }
}

void DataExchange::MinMaxInt(int value, int min, int max) {
    if (failed_ || last_ == nullptr || !save_) {
        return;
    }
    long long read = 0;
    // The text itself is checked: atoi would take "25x" or "" for a number.
    bool whole = ReadStrictInt(FromQString(ControlText(last_)), read);
    // Both limits are allowed values. The value must come from an Int call on the same control,
    // because the text is read again from last_.
    if (!whole || value < min || value > max) {
        Fail(lastId_, FormatC("Please enter an integer between %d and %d.", min, max));
    }
}

// Judges the string passed in, while a refusal points at the last control; the two belong together
// only if that control's Text call filled the string.
void DataExchange::Number(const std::string& value) {
    if (failed_ || last_ == nullptr || !save_) {
        return;
    }
    if (!ReadsAsNumber(value)) {
        Fail(lastId_, kNotANumber);
    }
}

void DataExchange::Integer(const std::string& value) {
    if (failed_ || last_ == nullptr || !save_) {
        return;
    }
    if (!ReadsAsInteger(value)) {
        Fail(lastId_, "Please enter an integer.");
    }
}

void DataExchange::Fail(int id, std::string_view message) {
    Refuse(id, ToQString(message));
}

// Only the first refusal in an exchange is reported, so the user sees one message and lands in one
// field.
void DataExchange::Refuse(int id, const QString& message) {
    if (failed_) {
        return;
    }
    failed_ = true;
    MessageBox::ShowText(&dialog_, message, kMessageTitle,
                         MsgStyle::IconExclamation | MsgStyle::Ok);
    QWidget* w = ControlById(dialog_, id);
    if (w == nullptr) {
        return;
    }
    w->setFocus(Qt::OtherFocusReason);
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A combo box that cannot be edited has no line edit, so it gets the focus but no
        // selection.
        edit = combo->lineEdit();
    }
    if (edit != nullptr) {
        edit->selectAll();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        text->selectAll();
    }
}

}  // namespace tavrin
