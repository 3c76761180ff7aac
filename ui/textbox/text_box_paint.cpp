// Painting: the border, the rows in view with the selection and the caret,
// the input method's pre-edit text at the caret (drawn by preedit.cpp), and
// where a drop would go.
#include "ui/textbox/text_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace quillmark::textbox {

namespace {
const QColor kBorder{0xB8, 0xB8, 0xB8};

// The selection within the text from `base` to `end` (a row, or a whole
// line), as a format range of that text. `limit` is where the next line
// starts when the text ends at the line's break: a selected break shows as
// selected room after the text.
QList<QTextLayout::FormatRange> selectionIn(qsizetype selStart, qsizetype selEnd, qsizetype base,
                                            qsizetype end, qsizetype limit,
                                            const QTextCharFormat& selected) {
    QList<QTextLayout::FormatRange> ranges;
    if (selStart < selEnd && selStart < std::max(end, limit) && selEnd > base) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(std::max(selStart, base) - base);
        const qsizetype last = selEnd > end && limit > end ? end + 1 : std::min(selEnd, end);
        range.length = static_cast<int>(last - base) - range.start;
        range.format = selected;
        ranges.append(range);
    }
    return ranges;
}
} // namespace

void TextBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    paintBorder(painter);

    const QRect inner = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
    const QRect clip = inner.intersected(event->rect());
    painter.setClipRect(clip);
    painter.setPen(palette().color(QPalette::Text));
    paintRows(painter, clip);

    if (dropCaret_ >= 0) {
        const QRect at = characterRect(dropCaret_);
        painter.fillRect(QRect(at.left(), at.top(), 1, at.height()),
                         palette().color(QPalette::Text));
    }
}

void TextBox::paintBorder(QPainter& painter) const {
    // Whole at every scale: one line of device pixels on each side (two from
    // 200 % on), whatever fraction of a pixel the box starts at.
    painter.save();
    const qreal ratio = devicePixelRatioF();
    painter.scale(1 / ratio, 1 / ratio);
    const qreal w = width() * ratio;
    const qreal h = height() * ratio;
    const qreal b = std::max(1.0, std::floor(ratio + 0.01));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(0, 0, w, b), kBorder);
    painter.fillRect(QRectF(0, h - b, w, b), kBorder);
    painter.fillRect(QRectF(0, 0, b, h), kBorder);
    painter.fillRect(QRectF(w - b, 0, b, h), kBorder);
    painter.restore();
}

void TextBox::paintRows(QPainter& painter, const QRect& clip) const {
    // From the first row in view down to the clip's bottom. A line laid out
    // whole is drawn at once, its rows above the view outside the clip.
    const QRect area = textArea();
    const qreal rowHeight = rows_.rowHeight();
    const bool drawCaret = caretShown_ && hasFocus();
    const qsizetype selStart = selectionStart();
    const qsizetype selEnd = selectionEnd();
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));

    const std::unique_ptr<PreeditLayout> preedit = preeditLayout();
    // The caret's row. Without a pre-edit it is looked for among the rows in
    // view alone (a caret below them is not: in a long line that would wrap
    // every row before it); a row of -1 stands for "not in view".
    const Row caretRow = [&] {
        if (preedit) {
            return rows_.rowOf(cursor_);
        }
        const RowInView found = rowInView(cursor_);
        return found.index >= 0 ? found.row : Row{store_.lineOf(cursor_), -1};
    }();
    qreal y = area.top();
    Row row = top_;
    while (y < clip.bottom() + 1) {
        const RowLayout::Shape shape = rows_.shape(row);
        const qsizetype lineEnd = store_.lineEnd(row.line);
        const qsizetype lineLimit = store_.lineLimit(row.line);
        // The caret's line (or rows of a long line) is drawn with the
        // pre-edit in it, over as many rows as the two take.
        const bool withPreedit = preedit && row.line == preedit->place().first.line &&
                                 (shape.wholeLine || row == preedit->place().first);
        if (shape.wholeLine) {
            const QPointF origin(area.left(), y - static_cast<qreal>(row.row) * rowHeight);
            const auto selection =
                selectionIn(selStart, selEnd, shape.base, lineEnd, lineLimit, selected);
            if (withPreedit) {
                preedit->draw(painter, origin, selection, clip, drawCaret);
            } else {
                shape.layout->draw(&painter, origin, selection, clip);
                if (drawCaret && caretRow.line == row.line) {
                    shape.layout->drawCursor(&painter, origin,
                                             static_cast<int>(cursor_ - shape.base), 1);
                }
            }
            const qsizetype rows =
                (withPreedit ? preedit->rows() : rows_.rowCount(row.line)) - row.row;
            y += static_cast<qreal>(std::max<qsizetype>(rows, 1)) * rowHeight;
            if (row.line + 1 >= store_.lineCount()) {
                break;
            }
            row = Row{row.line + 1, 0};
            continue;
        }
        const QPointF origin(area.left(), y);
        const qsizetype rowEnd = rows_.rowEnd(row);
        const bool lastRow = rowEnd == lineEnd;
        const auto selection = selectionIn(selStart, selEnd, shape.base, rowEnd,
                                           lastRow ? lineLimit : rowEnd, selected);
        if (withPreedit) {
            preedit->draw(painter, origin, selection, clip, drawCaret);
        } else {
            shape.layout->draw(&painter, origin, selection, clip);
            if (drawCaret && row == caretRow) {
                shape.layout->drawCursor(&painter, origin, static_cast<int>(cursor_ - shape.base),
                                         1);
            }
        }
        y += static_cast<qreal>(withPreedit ? preedit->rows() : 1) * rowHeight;
        const qsizetype step = withPreedit ? preedit->place().replaced : 1;
        if (rows_.move(row, step) < step) {
            break;
        }
    }
}

} // namespace quillmark::textbox
