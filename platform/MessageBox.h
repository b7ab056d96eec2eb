// The one way the program tells the user something or asks a question.
//
// Styles and answers keep the numeric values of the Windows message-box flags
// and result ids, so a message is written as its original flags read.
// Show() runs a modal QMessageBox with the matching icon, buttons, default
// button and title and gives the id of the button pressed; its buttons carry
// no icons, whatever the style offers. In test mode
// nothing opens: each call takes the next scripted answer (or, with none
// scripted, the default button) and is recorded for the test to read back.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TestModeScope.h"

class QString;
class QWidget;

namespace tavrin {

namespace MsgStyle {
// Buttons (one of).
inline constexpr unsigned Ok = 0x0;
inline constexpr unsigned OkCancel = 0x1;
inline constexpr unsigned AbortRetryIgnore = 0x2;
inline constexpr unsigned YesNoCancel = 0x3;
inline constexpr unsigned YesNo = 0x4;
inline constexpr unsigned RetryCancel = 0x5;
inline constexpr unsigned ButtonsMask = 0xF;
// Icons (one of).
inline constexpr unsigned IconHand = 0x10;
inline constexpr unsigned IconStop = 0x10;
inline constexpr unsigned IconQuestion = 0x20;
inline constexpr unsigned IconExclamation = 0x30;
inline constexpr unsigned IconAsterisk = 0x40;
inline constexpr unsigned IconInformation = 0x40;
inline constexpr unsigned IconMask = 0xF0;
// Default button (one of; the first when none is named).
inline constexpr unsigned DefButton1 = 0x000;
inline constexpr unsigned DefButton2 = 0x100;
inline constexpr unsigned DefButton3 = 0x200;
inline constexpr unsigned DefButtonMask = 0xF00;
}  // namespace MsgStyle

namespace MsgResult {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace MsgResult

// One message as it was shown, and the answer it got.
struct ShownMessage {
    std::string text;      // in the program's 8-bit set
    std::string textUtf8;  // the same text as shown, in UTF-8
    std::string title;
    unsigned style = 0;
    int answer = 0;
};

class MessageBox {
public:
    // Shows `text` titled `title` and gives the MsgResult of the button pressed.
    // Closing the box counts as its Cancel button, or its only button.
    static int Show(QWidget* parent, std::string_view text, std::string_view title,
                    unsigned style = MsgStyle::Ok);
    // The same for a text that may hold characters beyond the 8-bit set (one
    // that names what a record cannot store, say).
    static int ShowText(QWidget* parent, const QString& text, std::string_view title,
                        unsigned style = MsgStyle::Ok);

    // The buttons a style offers, in order, as MsgResult ids.
    static std::vector<int> Buttons(unsigned style);
    // The MsgResult of the style's default button.
    static int DefaultAnswer(unsigned style);

    // Test mode: nothing modal opens. Switching it on or off forgets every
    // scripted answer and every recorded message.
    static void SetTestMode(bool on);
    static bool InTestMode();
    // Scripts the answer of the next message (queued in order; also turns on
    // test mode).
    static void SetNextAnswer(int answer);
    // Answers scripted but not yet used.
    static std::size_t PendingAnswers();
    // Every message shown in test mode, oldest first.
    static const std::vector<ShownMessage>& Shown();
    static void ClearShown();

    // Test mode for the life of a scope.
    using TestScope = TestModeScope<MessageBox>;
};

}  // namespace tavrin
