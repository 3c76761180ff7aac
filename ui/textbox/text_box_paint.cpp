// Painting: the border, the rows in view with the selection and the caret,
// the input method's pre-edit text at the caret, and where a drop would go.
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

    const Row caretRow = rows_.rowOf(cursor_);
    qreal y = area.top();
    Row row = top_;
    while (y < clip.bottom() + 1) {
        const RowLayout::Shape shape = rows_.shape(row);
        const qsizetype lineEnd = store_.lineEnd(row.line);
        const qsizetype lineLimit = store_.lineLimit(row.line);
        const bool withPreedit = !preedit_.isEmpty() && row.line == caretRow.line;
        if (shape.wholeLine) {
            const QPointF origin(area.left(), y - static_cast<qreal>(row.row) * rowHeight);
            if (withPreedit) {
                drawWithPreedit(painter, store_.lineText(row.line), cursor_ - shape.base, true,
                                origin, clip, drawCaret);
            } else {
                shape.layout->draw(
                    &painter, origin,
                    selectionIn(selStart, selEnd, shape.base, lineEnd, lineLimit, selected), clip);
                if (drawCaret && caretRow.line == row.line) {
                    shape.layout->drawCursor(&painter, origin,
                                             static_cast<int>(cursor_ - shape.base), 1);
                }
            }
            const qsizetype rows = rows_.rowCount(row.line) - row.row;
            y += static_cast<qreal>(rows) * rowHeight;
            if (row.line + 1 >= store_.lineCount()) {
                break;
            }
            row = Row{row.line + 1, 0};
            continue;
        }
        const QPointF origin(area.left(), y);
        const qsizetype rowEnd = rows_.rowEnd(row);
        if (withPreedit && row == caretRow) {
            drawWithPreedit(painter, store_.view(shape.base, rowEnd), cursor_ - shape.base, false,
                            origin, clip, drawCaret);
        } else {
            const bool lastRow = rowEnd == lineEnd;
            shape.layout->draw(&painter, origin,
                               selectionIn(selStart, selEnd, shape.base, rowEnd,
                                           lastRow ? lineLimit : rowEnd, selected),
                               clip);
            if (drawCaret && row == caretRow) {
                shape.layout->drawCursor(&painter, origin, static_cast<int>(cursor_ - shape.base),
                                         1);
            }
        }
        y += rowHeight;
        if (rows_.move(row, 1) == 0) {
            break;
        }
    }
}

void TextBox::drawWithPreedit(QPainter& painter, QStringView text, qsizetype caret, bool wrap,
                              QPointF origin, const QRect& clip, bool drawCaret) const {
    // The text of a line (or of a row of a long line) with the input method's
    // pre-edit text at the caret, underlined, laid out as the box lays out text.
    QTextLayout layout(text.toString(), font());
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    const int at = static_cast<int>(caret);
    layout.setPreeditArea(at, preedit_);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    layout.setFormats(
        {QTextLayout::FormatRange{at, static_cast<int>(preedit_.size()), underlined}});
    layout.beginLayout();
    for (qsizetype row = 0;; ++row) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLeadingIncluded(true);
        line.setLineWidth(rows_.width());
        line.setPosition(QPointF(0, static_cast<qreal>(row) * rows_.rowHeight()));
    }
    layout.endLayout();
    layout.draw(&painter, origin, {}, clip);
    if (drawCaret) {
        layout.drawCursor(&painter, origin, at + static_cast<int>(preeditCursor_), 1);
    }
}

} // namespace quillmark::textbox
