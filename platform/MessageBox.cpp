/*
 * Turns a style word into a modal QMessageBox and the pressed button back into a MsgResult id, or
 * in test mode answers from a script without opening anything. Show converts the 8-bit text and
 * hands over to ShowText, which does the work. DefaultAnswer and CloseAnswer both start from the
 * list Buttons gives, so the real box and the scripted path agree on what a style offers. The test
 * switch, the queued answers and the record share one process-wide TestState.
 */
#include "platform/MessageBox.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "platform/QtText.h"

namespace tavrin {
namespace {

struct TestState {
    bool on = false;
    std::deque<int> answers;
    std::vector<ShownMessage> shown;
};

TestState& State() {
    static TestState state;
    return state;
}

QMessageBox::StandardButton ToQt(int result) {
    switch (result) {
        case MsgResult::Ok:
            return QMessageBox::Ok;
        case MsgResult::Cancel:
            return QMessageBox::Cancel;
        case MsgResult::Abort:
            return QMessageBox::Abort;
        case MsgResult::Retry:
            return QMessageBox::Retry;
        case MsgResult::Ignore:
            return QMessageBox::Ignore;
        case MsgResult::Yes:
            return QMessageBox::Yes;
        case MsgResult::No:
            return QMessageBox::No;
        default:
            return QMessageBox::NoButton;
    }
}

// The icon is one value held in bits 4 to 7, not a set of flags, so it is compared whole: 0x30 is
// a warning, not a hand (0x10) together with a question (0x20).
QMessageBox::Icon IconFor(unsigned style) {
    switch (style & MsgStyle::IconMask) {
        case MsgStyle::IconHand:
            return QMessageBox::Critical;
        case MsgStyle::IconQuestion:
            return QMessageBox::Question;
        case MsgStyle::IconExclamation:
            return QMessageBox::Warning;
        case MsgStyle::IconAsterisk:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The answer that closing the box (Escape, the close button) stands for, or
// 0 when the box can only be closed by a button, as a Yes/No box.
int CloseAnswer(unsigned style) {
    std::vector<int> buttons = MessageBox::Buttons(style);
    for (int b : buttons) {
        if (b == MsgResult::Cancel) {
            return b;
        }
    }
    // A lone button also stands for closing: style 0x0 offers {Ok} and gives 1. Yes/No and
    // Abort/Retry/Ignore have several buttons and no Cancel, so they give 0.
    return buttons.size() == 1 ? buttons.front() : 0;
}

}  // namespace

// Button values without a case, 0x6 to 0xF, get a single OK. The list is therefore never empty,
// which DefaultAnswer and CloseAnswer rely on when they call front().
std::vector<int> MessageBox::Buttons(unsigned style) {
    using namespace MsgResult;
    switch (style & MsgStyle::ButtonsMask) {
        case MsgStyle::OkCancel:
            return {Ok, Cancel};
        case MsgStyle::AbortRetryIgnore:
            return {Abort, Retry, Ignore};
        case MsgStyle::YesNoCancel:
            return {Yes, No, Cancel};
        case MsgStyle::YesNo:
            return {Yes, No};
        case MsgStyle::RetryCancel:
            return {Retry, Cancel};
        default:
            return {Ok};
    }
}

int MessageBox::DefaultAnswer(unsigned style) {
    std::vector<int> buttons = Buttons(style);
    // The default button's index sits in bits 8 to 11. Style 0x104 is Yes/No with the second
    // button as default: 0x100 >> 8 is 1, which picks No. Style 0x201 gives index 2 on a
    // two-button box and falls back to Ok.
    std::size_t index = (style & MsgStyle::DefButtonMask) >> 8;
    // A default beyond the last button falls back to the first, as Windows does.
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int MessageBox::Show(QWidget* parent, std::string_view text, std::string_view title,
                     unsigned style) {
    return ShowText(parent, ToQString(text), title, style);
}

int MessageBox::ShowText(QWidget* parent, const QString& text, std::string_view title,
                         unsigned style) {
    TestState& state = State();
    if (state.on) {
        int answer = DefaultAnswer(style);
        if (!state.answers.empty()) {
            // A scripted answer is taken as it stands, whether or not the style offers that
            // button.
            answer = state.answers.front();
            state.answers.pop_front();
        }
        state.shown.push_back(
            {FromQString(text), text.toUtf8().toStdString(), std::string(title), style, answer});
        return answer;
    }

    QMessageBox box(IconFor(style), ToQString(title), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);  // record texts must never be read as markup
    int defaultAnswer = DefaultAnswer(style);
    for (int id : Buttons(style)) {
        QPushButton* button = box.addButton(ToQt(id));
        // Some desktop styles put an icon on every dialog button; a message
        // box's buttons are words only.
        button->setIcon(QIcon());
        if (id == defaultAnswer) {
            box.setDefaultButton(button);
        }
    }
    int closeAnswer = CloseAnswer(style);
    if (closeAnswer != 0) {
        box.setEscapeButton(box.button(ToQt(closeAnswer)));
    } else {
        // No Cancel to stand for: the box can only be answered by its buttons.
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // With no button recorded, the close answer is used if the style has one, else the default:
    // Yes for a Yes/No box that names no other default.
    if (clicked == nullptr) {
        return closeAnswer != 0 ? closeAnswer : defaultAnswer;
    }
    for (int id : Buttons(style)) {
        if (box.button(ToQt(id)) == clicked) {
            return id;
        }
    }
    return defaultAnswer;
}

void MessageBox::SetTestMode(bool on) {
    TestState& state = State();
    state.on = on;
    state.answers.clear();
    state.shown.clear();
}

bool MessageBox::InTestMode() {
    return State().on;
}

void MessageBox::SetNextAnswer(int answer) {
    TestState& state = State();
    // Unlike SetTestMode(true), this clears nothing, so several calls in a row script several
    // messages.
    state.on = true;
    state.answers.push_back(answer);
}

std::size_t MessageBox::PendingAnswers() {
    return State().answers.size();
}

// The reference is to the live record: ClearShown and SetTestMode empty it, and later messages may
// move its elements. Copy whatever has to outlast them.
const std::vector<ShownMessage>& MessageBox::Shown() {
    return State().shown;
}

void MessageBox::ClearShown() {
    State().shown.clear();
}

}  // namespace tavrin
