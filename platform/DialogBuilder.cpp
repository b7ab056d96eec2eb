#include "platform/DialogBuilder.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include "data/FixedText.h"
#include "platform/QtText.h"
#include "platform/WindowHints.h"

namespace tavrin {
namespace {

constexpr char kStyleProperty[] = "tavrinStyle";

// Letter case and digits-only rules of an edit. They apply to what the
// program puts there too, as the edit styles do.
class EditRules : public QValidator {
public:
    EditRules(unsigned style, QObject* parent) : QValidator(parent), style_(style) {}

    State validate(QString& input, int&) const override {
        if (style_ & CtlStyle::Uppercase) {
            for (QChar& c : input) {
                c = c.toUpper();
            }
        } else if (style_ & CtlStyle::Lowercase) {
            for (QChar& c : input) {
                c = c.toLower();
            }
        }
        if (style_ & CtlStyle::Number) {
            for (QChar c : input) {
                if (!c.isDigit()) {
                    return Invalid;
                }
            }
        }
        return Acceptable;
    }

private:
    unsigned style_;
};

// The typing limit of a line edit. Only the user's edits are cut back: text
// the program sets stays whole, so that validation at OK can refuse it.
class EditLimit : public QObject {
public:
    explicit EditLimit(QLineEdit* edit) : QObject(edit), edit_(edit), length_(edit->text().size()) {
        setObjectName(QStringLiteral("tavrinEditLimit"));
        // textEdited comes before textChanged, so length_ still holds the
        // length before the edit when OnEdited runs.
        connect(edit, &QLineEdit::textEdited, this, [this] { OnEdited(); });
        connect(edit, &QLineEdit::textChanged, this, [this] { length_ = edit_->text().size(); });
    }

    void SetMax(int maxChars) { max_ = maxChars; }

private:
    void OnEdited() {
        QString text = edit_->text();
        qsizetype allowed = std::max<qsizetype>(max_, length_);
        if (max_ <= 0 || text.size() <= allowed) {
            return;
        }
        // Drop what was inserted beyond the limit: the characters just before
        // the cursor, as a paste that does not fit is cut.
        qsizetype excess = text.size() - allowed;
        qsizetype cursor = edit_->cursorPosition();
        qsizetype start = std::max<qsizetype>(0, cursor - excess);
        text.remove(start, excess);
        edit_->setText(text);
        edit_->setCursorPosition(static_cast<int>(start));
    }

    QLineEdit* edit_;
    qsizetype length_;
    int max_ = 0;
};

// Tells the window manager, as the dialog is about to show (its native
// window made anew, perhaps), that it is fixed in size.
class FixedSizeHints : public QObject {
public:
    explicit FixedSizeHints(QWidget* dialog) : QObject(dialog) { dialog->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            MarkFixedSize(*static_cast<QWidget*>(watched));
        }
        return false;
    }
};

// Some styles drop a list-only combo as a menu of every entry, whatever its
// visible-row count; a template's combo drops the rows it was drawn with,
// list-only or not.
class DropListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One for the whole run, owned by the application (a style must outlive the
// widgets that use it).
QStyle* TemplateComboStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new DropListStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

bool IsMsSansSerif(const std::string& name) {
    return EqualNoCase(name, "MS Sans Serif") || EqualNoCase(name, "MS Shell Dlg") ||
           EqualNoCase(name, "MS Shell Dlg 2");
}

// The rows a combo's list shows when the template gives it `templateHeight`
// pixels, closed box and dropped-down list together: one line of its font a
// row, and at least one.
int ComboDropRows(const QComboBox& combo, int templateHeight) {
    const int closed = combo.sizeHint().height();
    const int row = std::max(1, QFontMetrics(combo.font()).height());
    return std::max(1, (templateHeight - closed) / row);
}

bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit:
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::ComboBox:
            return true;
        default:
            return false;
    }
}

bool IsField(const ControlTemplate& c) {
    return c.kind == ControlKind::Edit || c.kind == ControlKind::ComboBox;
}

// A static that names what lies beside it: one line of fixed text, not a
// record text, not a framed notice.
bool IsFieldLabel(const ControlTemplate& c) {
    return c.kind == ControlKind::StaticText && !c.text.empty() && c.recordChars == 0 &&
           c.cy < 16 && !(c.style & (CtlStyle::Sunken | CtlStyle::ClientEdge | CtlStyle::Border));
}

// A control's rectangle in dialog units; a combo's without its list.
QRect UnitRect(const ControlTemplate& c) {
    const int height = c.kind == ControlKind::ComboBox ? std::min(c.cy, 14) : c.cy;
    return QRect(c.x, c.y, c.cx, height);
}

// The control that names field `f` as a person reading the form takes it:
// the nearest label on its left on the same line, with nothing that takes
// the focus between them; else the label just above it. Where there is no
// such label, a radio button or check box on its left (whose text then names
// the field, though it cannot be a buddy). -1 when nothing names it.
int NamingControl(const DialogTemplate& tmpl, std::size_t f) {
    const QRect field = UnitRect(tmpl.controls[f]);
    auto onLeft = [&](const QRect& r) {
        const int middle = r.y() + r.height() / 2;
        return r.x() < field.x() && r.x() + r.width() <= field.x() + 2 && middle >= field.y() - 2 &&
               middle <= field.y() + field.height() + 2;
    };
    auto nothingBetween = [&](const QRect& label) {
        const int from = label.x() + label.width();
        for (std::size_t j = 0; j < tmpl.controls.size(); ++j) {
            const QRect r = UnitRect(tmpl.controls[j]);
            if (j != f && TakesFocus(tmpl.controls[j].kind) && r.x() >= from - 2 &&
                r.x() < field.x() && r.y() < field.y() + field.height() &&
                r.y() + r.height() > field.y()) {
                return false;
            }
        }
        return true;
    };
    int best = -1;
    int bestEdge = 0;
    // The labels on the left, then the labels above, then the buttons on the left.
    for (int pass = 0; pass < 3 && best < 0; ++pass) {
        for (std::size_t j = 0; j < tmpl.controls.size(); ++j) {
            const ControlTemplate& c = tmpl.controls[j];
            const QRect r = UnitRect(c);
            int edge = 0;
            if (pass == 0 && IsFieldLabel(c) && onLeft(r) && nothingBetween(r)) {
                edge = r.x() + r.width();
            } else if (pass == 1 && IsFieldLabel(c) && r.y() + r.height() <= field.y() + 1 &&
                       r.y() + r.height() >= field.y() - 14 && r.x() < field.x() + field.width() &&
                       r.x() + r.width() > field.x()) {
                edge = r.y() + r.height();
            } else if (pass == 2 &&
                       (c.kind == ControlKind::RadioButton || c.kind == ControlKind::CheckBox) &&
                       !c.text.empty() && onLeft(r) && nothingBetween(r)) {
                edge = r.x() + r.width();
            } else {
                continue;
            }
            if (best < 0 || edge > bestEdge) {
                best = static_cast<int>(j);
                bestEdge = edge;
            }
        }
    }
    return best;
}

// Gives every field the text of what names it as its accessible name, and
// makes a naming label its buddy, so that a screen reader announces the field
// by its label and a click on the label focuses the field. A label with a
// mnemonic keeps the buddy that its mnemonic chose.
void NameFields(const DialogTemplate& tmpl, const std::vector<QWidget*>& built) {
    for (std::size_t f = 0; f < built.size(); ++f) {
        if (!IsField(tmpl.controls[f])) {
            continue;
        }
        int naming = -1;
        for (std::size_t j = 0; j < built.size() && naming < 0; ++j) {
            auto* l = qobject_cast<QLabel*>(built[j]);
            if (l != nullptr && l->buddy() == built[f]) {
                naming = static_cast<int>(j);
            }
        }
        if (naming < 0) {
            naming = NamingControl(tmpl, f);
        }
        if (naming < 0) {
            continue;
        }
        const ControlTemplate& c = tmpl.controls[static_cast<std::size_t>(naming)];
        const QString text = ToQString(c.text);
        built[f]->setAccessibleName(c.kind == ControlKind::StaticText &&
                                            (c.style & CtlStyle::NoPrefix)
                                        ? text
                                        : WithoutMnemonic(text));
        auto* label = qobject_cast<QLabel*>(built[static_cast<std::size_t>(naming)]);
        if (label != nullptr && label->buddy() == nullptr) {
            label->setBuddy(built[f]);
        }
    }
}

QWidget* MakeControl(QDialog& dialog, const ControlTemplate& c, QButtonGroup*& radioGroup) {
    QString text = ToQString(c.text);
    QWidget* w = nullptr;
    switch (c.kind) {
        case ControlKind::StaticText: {
            auto* label = new QLabel(&dialog);
            // Record texts must never be taken for markup.
            label->setTextFormat(Qt::PlainText);
            // A label one line high shows the start of its text, not a second
            // line that its height would cut away.
            label->setWordWrap(c.cy >= 16);
            Qt::Alignment h = (c.style & CtlStyle::Center)  ? Qt::AlignHCenter
                              : (c.style & CtlStyle::Right) ? Qt::AlignRight
                                                            : Qt::AlignLeft;
            label->setAlignment(h | Qt::AlignTop);
            if (c.style & (CtlStyle::Sunken | CtlStyle::ClientEdge | CtlStyle::Border)) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            }
            label->setText(text);
            w = label;
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new QFrame(&dialog);
            frame->setFrameStyle(QFrame::Panel |
                                 ((c.style & (CtlStyle::Sunken | CtlStyle::ClientEdge))
                                      ? QFrame::Sunken
                                      : QFrame::Plain));
            w = frame;
            break;
        }
        case ControlKind::Edit: {
            if (c.style & CtlStyle::Multiline) {
                auto* edit = new QPlainTextEdit(&dialog);
                edit->setReadOnly(c.style & CtlStyle::ReadOnly);
                edit->setPlainText(text);
                edit->setTabChangesFocus(!(c.style & CtlStyle::WantReturn));
                w = edit;
            } else {
                auto* edit = new QLineEdit(&dialog);
                edit->setReadOnly(c.style & CtlStyle::ReadOnly);
                edit->setFrame(c.style & (CtlStyle::Border | CtlStyle::ClientEdge));
                if (c.style & CtlStyle::Password) {
                    edit->setEchoMode(QLineEdit::Password);
                }
                if (c.style & (CtlStyle::Uppercase | CtlStyle::Lowercase | CtlStyle::Number)) {
                    edit->setValidator(new EditRules(c.style, edit));
                }
                edit->setText(text);
                w = edit;
            }
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(text, &dialog);
            button->setAutoDefault(true);
            if (c.kind == ControlKind::DefPushButton) {
                button->setDefault(true);
            }
            if (c.id == kIdOk) {
                QObject::connect(button, &QPushButton::clicked, &dialog,
                                 [&dialog] { dialog.accept(); });
            } else if (c.id == kIdCancel) {
                QObject::connect(button, &QPushButton::clicked, &dialog,
                                 [&dialog] { dialog.reject(); });
            }
            w = button;
            break;
        }
        case ControlKind::CheckBox:
            w = new QCheckBox(text, &dialog);
            break;
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text, &dialog);
            if (radioGroup == nullptr || (c.style & CtlStyle::Group)) {
                radioGroup = new QButtonGroup(&dialog);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(radio);
            w = radio;
            break;
        }
        case ControlKind::GroupBox:
            w = new QGroupBox(text, &dialog);
            break;
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(&dialog);
            combo->setStyle(TemplateComboStyle());
            combo->setEditable(c.style & CtlStyle::DropDown);
            if (combo->isEditable()) {
                combo->setInsertPolicy(QComboBox::NoInsert);
            }
            w = combo;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(&dialog);
            QIcon icon = QApplication::windowIcon();
            if (!icon.isNull()) {
                label->setPixmap(icon.pixmap(32, 32));
            }
            w = label;
            break;
        }
    }
    if (c.kind != ControlKind::RadioButton) {
        radioGroup = nullptr;  // any other control ends a radio group
    }
    return w;
}

}  // namespace

QString WithoutMnemonic(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

QFont DialogFontFor(const DialogFont& font) {
    QFont f;
    if (IsMsSansSerif(font.name)) {
        // The templates were drawn for MS Sans Serif: a face with its metrics
        // (Liberation Sans, Arimo and Arial share them) gives dialog units the
        // proportions the layouts assume, whatever the desktop's own font.
        f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                       QStringLiteral("Arial"), QStringLiteral("Helvetica")});
        f.setStyleHint(QFont::SansSerif);
    } else {
        f.setFamily(ToQString(font.name));
    }
    f.setPointSize(font.pointSize > 0 ? font.pointSize : 8);
    return f;
}

DialogBaseUnits ComputeBaseUnits(const QFont& font) {
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogBaseUnits units;
    units.x = std::max(1, (width / 26 + 1) / 2);
    units.y = std::max(1, metrics.height());
    return units;
}

QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    auto h = [&](int v) { return (v * units.x + 2) / 4; };
    auto v = [&](int v) { return (v * units.y + 4) / 8; };
    return QRect(h(x), v(y), h(cx), v(cy));
}

void BuildDialog(QDialog& dialog, const DialogTemplate& tmpl) {
    dialog.setWindowTitle(ToQString(tmpl.caption));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (tmpl.style & DlgStyle::Caption) {
        flags |= Qt::WindowTitleHint;
        if (tmpl.style & DlgStyle::SysMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    // A dialog of fixed size has nothing to maximise or minimise.
    flags &= ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    flags |= Qt::MSWindowsFixedSizeDialogHint;
    dialog.setWindowFlags(flags);
    dialog.setFont(DialogFontFor(tmpl.font));
    DialogBaseUnits units = ComputeBaseUnits(dialog.font());
    dialog.setFixedSize(DialogUnitsToPixels(units, 0, 0, tmpl.cx, tmpl.cy).size());
    if (tmpl.style & DlgStyle::Caption) {
        new FixedSizeHints(&dialog);
    }

    std::vector<QWidget*> built;
    built.reserve(tmpl.controls.size());
    QButtonGroup* radioGroup = nullptr;
    for (const ControlTemplate& c : tmpl.controls) {
        QWidget* w = MakeControl(dialog, c, radioGroup);
        w->setObjectName(QString::number(c.id));
        w->setProperty(kStyleProperty, c.style);
        w->setProperty(kTemplateIndexProperty, static_cast<int>(built.size()));
        QRect r = DialogUnitsToPixels(units, c.x, c.y, c.cx, c.cy);
        if (c.kind == ControlKind::ComboBox) {
            // The template's height includes the dropped-down list, whose
            // rows are one line of the combo's font each.
            auto* combo = static_cast<QComboBox*>(w);
            combo->setMaxVisibleItems(ComboDropRows(*combo, r.height()));
            r.setHeight(combo->sizeHint().height());
        } else if (c.kind == ControlKind::Icon) {
            r.setSize(QSize(32, 32));
        }
        w->setGeometry(r);
        if (TakesFocus(c.kind)) {
            w->setFocusPolicy((c.style & CtlStyle::TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        } else {
            w->setFocusPolicy(Qt::NoFocus);
        }
        w->setEnabled(!(c.style & CtlStyle::Disabled));
        if (c.style & CtlStyle::Hidden) {
            w->setHidden(true);
        }
        built.push_back(w);
    }

    // Group boxes and frames are drawn behind the controls they surround and
    // never take their clicks.
    for (std::size_t i = 0; i < built.size(); ++i) {
        ControlKind kind = tmpl.controls[i].kind;
        if (kind == ControlKind::GroupBox || kind == ControlKind::Frame) {
            built[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
            built[i]->lower();
        }
    }

    // Tab order is template order; a label's mnemonic moves to the next
    // control that takes the focus.
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < built.size(); ++i) {
        const ControlTemplate& c = tmpl.controls[i];
        if (TakesFocus(c.kind)) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, built[i]);
            }
            previous = built[i];
        }
        if (c.kind == ControlKind::StaticText) {
            auto* label = static_cast<QLabel*>(built[i]);
            if (!c.text.empty() && c.text.find('&') != std::string::npos) {
                QWidget* buddy = nullptr;
                for (std::size_t j = i + 1; j < built.size() && buddy == nullptr; ++j) {
                    if (TakesFocus(tmpl.controls[j].kind)) {
                        buddy = built[j];
                    }
                }
                if (buddy != nullptr && !(c.style & CtlStyle::NoPrefix)) {
                    label->setBuddy(buddy);
                } else if (!(c.style & CtlStyle::NoPrefix)) {
                    label->setText(WithoutMnemonic(label->text()));
                }
            }
        }
    }
    NameFields(tmpl, built);
}

QWidget* ControlById(const QWidget& dialog, int id) {
    return dialog.findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void SetEditLimit(QWidget* control, int maxChars) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    if (edit == nullptr) {
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            edit = combo->lineEdit();
        }
    }
    if (edit == nullptr) {
        return;
    }
    auto* limit =
        edit->findChild<EditLimit*>(QStringLiteral("tavrinEditLimit"), Qt::FindDirectChildrenOnly);
    if (limit == nullptr) {
        limit = new EditLimit(edit);
    }
    limit->SetMax(maxChars);
}

int ComboInsertString(QComboBox* combo, int index, std::string_view text) {
    if (index < 0 || index > combo->count()) {
        index = combo->count();
    }
    combo->insertItem(index, ToQString(text));
    return index;
}

int ComboAddString(QComboBox* combo, std::string_view text) {
    unsigned style = combo->property(kStyleProperty).toUInt();
    if (!(style & CtlStyle::Sort)) {
        return ComboInsertString(combo, -1, text);
    }
    // After every entry that does not sort after it, so equal entries keep
    // the order they were added in.
    int index = 0;
    while (index < combo->count() &&
           CompareNoCase(FromQString(combo->itemText(index)), text) <= 0) {
        ++index;
    }
    return ComboInsertString(combo, index, text);
}

int ComboFindString(const QComboBox* combo, int startAfter, std::string_view prefix) {
    int count = combo->count();
    if (count == 0) {
        return -1;
    }
    int start = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        int i = (start + n) % count;
        if (StartsWithNoCase(FromQString(combo->itemText(i)), prefix)) {
            return i;
        }
    }
    return -1;
}

int ComboSelectString(QComboBox* combo, int startAfter, std::string_view prefix) {
    int index = ComboFindString(combo, startAfter, prefix);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    }
    return index;
}

}  // namespace tavrin
