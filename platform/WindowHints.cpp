/*
 * Tells an X11 window manager, through a window property, which functions and decorations a
 * fixed-size dialog gets, and reads that property back. FixedDialogHints picks the bits,
 * MarkFixedSize writes them and ReadMotifHints fetches the first three items. Writing and reading
 * both need an X11 connection and a native window that already exists; otherwise, or without
 * TAVRIN_HAVE_XCB, the one does nothing and the other gives false.
 */
#include "platform/WindowHints.h"

#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QWidget>

#ifdef TAVRIN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace tavrin {
namespace {

#ifdef TAVRIN_HAVE_XCB
// Null when there is no application object yet or when Qt runs on another platform, such as
// Wayland.
xcb_connection_t* X11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t MotifAtom(xcb_connection_t* connection) {
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    // X takes the name with its length, so the closing zero is left out. The 0 asks the server to
    // create the atom if it does not exist. The reply is malloc'ed by xcb and has to be released
    // with free, which accepts null.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
#endif

}  // namespace

MotifHints FixedDialogHints(bool closable) {
    using namespace MotifBits;
    MotifHints hints;
    hints.flags = HintFunctions | HintDecorations;
    // Resizing, minimising and maximising are withheld by leaving their bits out.
    hints.functions = FuncMove | (closable ? FuncClose : 0);
    hints.decorations = DecorBorder | DecorTitle | (closable ? DecorMenu : 0);
    return hints;
}

void MarkFixedSize(QWidget& dialog) {
#ifdef TAVRIN_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    // winId() would create the native window if there were none, so its existence is tested first.
    if (connection == nullptr || !dialog.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const xcb_atom_t atom = MotifAtom(connection);
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    const MotifHints hints =
        FixedDialogHints(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Five 32-bit items: flags, functions, decorations, input mode, status.
    const uint32_t data[5] = {static_cast<uint32_t>(hints.flags),
                              static_cast<uint32_t>(hints.functions),
                              static_cast<uint32_t>(hints.decorations), 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(dialog.winId()), atom, atom, 32, 5, data);
    // xcb buffers its requests; the flush sends the change now.
    xcb_flush(connection);
#else
    (void)dialog;
#endif
}

bool ReadMotifHints(const QWidget& window, MotifHints& hints) {
#ifdef TAVRIN_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        return false;
    }
    const xcb_atom_t atom = MotifAtom(connection);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), atom, atom, 0,
                         5),
        nullptr);
    bool read = false;
    // Twelve bytes are the three 32-bit items read here. On a shorter or missing property `hints`
    // keeps its old values.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        uint32_t items[3];
        std::memcpy(items, xcb_get_property_value(reply), sizeof items);
        hints = {items[0], items[1], items[2]};
        read = true;
    }
    std::free(reply);
    return read;
#else
    (void)window;
    (void)hints;
    return false;
#endif
}

}  // namespace tavrin
