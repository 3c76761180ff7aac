#include "ui/placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quillmark::ui {

namespace {

// The start of a span of `length` inside [low, high), as near `start` as it
// can be; at `low` when it does not fit.
int keepInside(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

} // namespace

void placeOver(QWidget& window, const QWidget& over) {
    const QRect overFrame = over.frameGeometry();
    const QRect overClient = over.geometry();
    const QMargins frame(overClient.left() - overFrame.left(), overClient.top() - overFrame.top(),
                         overFrame.right() - overClient.right(),
                         overFrame.bottom() - overClient.bottom());

    QRect placed(QPoint(), window.size().grownBy(frame));
    placed.moveCenter(overFrame.center());
    if (const QScreen* screen = over.screen()) {
        const QRect area = screen->availableGeometry();
        placed.moveTo(
            keepInside(placed.left(), placed.width(), area.left(), area.left() + area.width()),
            keepInside(placed.top(), placed.height(), area.top(), area.top() + area.height()));
    }
    window.move(placed.topLeft()); // a window's position is that of its frame
}

} // namespace quillmark::ui
