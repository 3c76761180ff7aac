#pragma once

class QWidget;

namespace quillmark::ui {

// Places the top-level `window`, not yet shown, centred over the top-level
// `over`, frame and all, and moves it as little as needed to keep its frame
// on the available area of the screen `over` is on (top-left corner first
// when it is too big for the screen). The window manager's frame of `window`
// is taken to be that of `over`, the only frame known before it is shown.
void placeOver(QWidget& window, const QWidget& over);

} // namespace quillmark::ui
