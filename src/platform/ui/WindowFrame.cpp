/*
 * Asks the X server for a window's _NET_FRAME_EXTENTS property and turns it into margins. A
 * platform other than xcb, or a missing or malformed answer, gives an empty result.
 */
#include "platform/ui/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace qk::ui {

namespace {

// The caller owns xcb replies and must release them with free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t FrameExtentsAtom(xcb_connection_t* c) {
    static const xcb_atom_t atom = [c] {
        static const char kName[] = "_NET_FRAME_EXTENTS";
        // The 1 is only_if_exists: the server makes no new atom and answers NONE when nobody has
        // named it yet. The length leaves out the closing null.
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr),
                                         &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    return atom;
}

}  // namespace

// The windowHandle test also comes before winId(), which would create a native window for a widget
// that has none.
std::optional<QMargins> DeclaredFrame(const QWidget& window) {
    // the offscreen platform answers as X11 too, with no server behind it
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb") || !window.windowHandle())
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    const xcb_atom_t atom = FrameExtentsAtom(c);
    if (atom == XCB_ATOM_NONE) return std::nullopt;
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(window.winId()), atom, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // Four 32-bit values are expected, and the length is counted in bytes, hence 16.
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) != 4 * 4) return std::nullopt;
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    // left, right, top, bottom; a manager frames no window wider than a screen
    for (int i = 0; i < 4; ++i)
        if (v[i] > 4096) return std::nullopt;
    // QMargins takes left, top, right, bottom, so the middle values change places: 1, 2, 30, 4
    // becomes {1, 30, 2, 4}.
    const QMargins m{int(v[0]), int(v[2]), int(v[1]), int(v[3])};
    if (m.isNull()) return std::nullopt;
    return m;
}

}  // namespace qk::ui
