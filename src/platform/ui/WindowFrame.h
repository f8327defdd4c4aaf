#pragma once
// The frame the window manager puts around a top-level window, as the
// manager itself declares it. Qt's own idea of the frame is worked out from
// the window's last known geometry and is wrong while the manager is still
// framing or moving the window.
#include <QMargins>

#include <optional>

class QWidget;

namespace qk::ui {

// The frame's left, top, right and bottom widths; none until the window
// manager has framed the window, or where no manager declares its frames.
std::optional<QMargins> DeclaredFrame(const QWidget& window);

}  // namespace qk::ui
