// Geometry: the text area, the box's sizes, the rows in view and where they
// are drawn, the rectangles of characters and of the caret, and the
// positions under a point.
#include "ui/textbox/text_box.h"

#include <QFontMetricsF>
#include <cmath>

namespace quillmark::textbox {

QRect TextBox::textArea() const {
    return rect().adjusted(kFrame + kMargin, kFrame + kMargin, -(kFrame + kMargin),
                           -(kFrame + kMargin));
}

QSize TextBox::sizeHint() const {
    return {256, 192};
}

QSize TextBox::sizeForWholeText() const {
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    qsizetype lastLine = store_.lineCount() - 1;
    if (lastLine > 0 && store_.lineLength(lastLine) == 0) {
        --lastLine; // the empty row after a final line break holds nothing to show
    }
    for (qsizetype line = 0; line <= lastLine; ++line) {
        widest = std::max(widest, metrics.horizontalAdvance(store_.lineText(line).toString()));
    }
    const int around = 2 * (kFrame + kMargin);
    const qreal rows = static_cast<qreal>(lastLine + 1);
    // One pixel more than the widest line, for the caret at its end; the last
    // row may reach into the bottom margin, as rowsFitting() counts.
    return {static_cast<int>(std::ceil(widest)) + 1 + around,
            static_cast<int>(std::ceil(rows * rows_.rowHeight())) - kMargin + around};
}

int TextBox::rowsFitting() const {
    const qreal height = textArea().height() + kMargin; // the last row may reach the border
    return std::max(1, static_cast<int>(std::floor(height / rows_.rowHeight())));
}

qsizetype TextBox::topRowStart() const {
    return rows_.rowStart(top_);
}

qsizetype TextBox::rowStartOf(qsizetype pos) const {
    return rows_.rowStart(rows_.rowOf(pos));
}

qsizetype TextBox::rowEndOf(qsizetype pos) const {
    return rows_.rowEnd(rows_.rowOf(pos));
}

qreal TextBox::preeditShift(Row row, const PreeditLayout* preedit) const {
    // Rows after the pre-edit's piece of text move down by the rows it adds.
    if (preedit) {
        const Row first = preedit->place().first;
        if (row.line > first.line || (!preedit->place().wholeLine && row > first)) {
            return static_cast<qreal>(preedit->extraRows()) * rows_.rowHeight();
        }
    }
    return 0;
}

qreal TextBox::rowY(Row row, const PreeditLayout* preedit) const {
    if (row < top_) {
        return std::nan("");
    }
    const qreal extra = preeditShift(row, preedit);
    Row probe = top_;
    const qsizetype limit = rowsFitting() + 1;
    for (qsizetype i = 0; i <= limit; ++i) {
        if (probe == row) {
            return textArea().top() + static_cast<qreal>(i) * rows_.rowHeight() + extra;
        }
        if (rows_.move(probe, 1) == 0) {
            break;
        }
    }
    return std::nan("");
}

TextBox::RowInView TextBox::rowInView(qsizetype pos) const {
    // As rows_.rowOf(pos) finds it: the last row of a line holds the
    // positions up to the line's limit (its line break), the last line's up
    // to the end of the text.
    if (pos < rows_.rowStart(top_)) {
        return {};
    }
    Row probe = top_;
    const qsizetype limit = rowsFitting() + 1;
    for (qsizetype i = 0; i <= limit; ++i) {
        const qsizetype end = rows_.rowEnd(probe);
        const bool lastOfLine = end == store_.lineEnd(probe.line);
        const bool lastLine = probe.line + 1 == store_.lineCount();
        if (lastOfLine ? pos < store_.lineLimit(probe.line) || lastLine : pos < end) {
            return {probe, i};
        }
        if (rows_.move(probe, 1) == 0) {
            break;
        }
    }
    return {};
}

QRect TextBox::characterRect(qsizetype pos) const {
    pos = std::clamp<qsizetype>(pos, 0, length());
    const std::unique_ptr<PreeditLayout> preedit = preeditLayout();
    // Without a pre-edit the position is looked for among the rows in view
    // alone: below them, in a long line, its row would wrap every row before it.
    Row row;
    if (preedit) {
        row = rows_.rowOf(pos);
    } else {
        const RowInView found = rowInView(pos);
        if (found.index < 0) {
            return {};
        }
        row = found.row;
    }
    if (preedit) {
        const PreeditPlace& place = preedit->place();
        const qsizetype lineEnd = store_.lineEnd(row.line);
        if (row.line == place.first.line && pos >= place.base &&
            (pos < place.end || place.end == lineEnd)) {
            // Within the text the pre-edit is drawn in: where it stands now
            // (inside a line break: at the line's end).
            const QPointF origin = preeditOrigin(*preedit);
            if (std::isnan(origin.y())) {
                return {};
            }
            pos = std::min(pos, lineEnd);
            const qsizetype next = pos < place.end ? nextCaretStop(pos) : pos;
            return preedit
                ->characterRect(preedit->toLayout(pos - place.base, true),
                                preedit->toLayout(next - place.base, false), origin)
                .toAlignedRect();
        }
    }
    const qreal y = rowY(row, preedit.get());
    if (std::isnan(y)) {
        return {};
    }
    return characterRectInRow(row, pos, y);
}

QRect TextBox::characterRectInRow(Row row, qsizetype pos, qreal y) const {
    const RowLayout::Shape shape = rows_.shape(row);
    const qreal x = shape.line.cursorToX(static_cast<int>(pos - shape.base));
    const qreal next = pos < rows_.rowEnd(row)
                           ? shape.line.cursorToX(static_cast<int>(nextCaretStop(pos) - shape.base))
                           : x;
    return QRectF(textArea().left() + std::min(x, next), y, std::abs(next - x), rows_.rowHeight())
        .toAlignedRect();
}

QRect TextBox::characterRectAnywhere(qsizetype pos) const {
    pos = std::clamp<qsizetype>(pos, 0, length());
    if (const QRect inView = characterRect(pos); !inView.isNull()) {
        return inView;
    }
    const std::unique_ptr<PreeditLayout> preedit = preeditLayout();
    const Row row = rows_.rowOf(pos);
    if (preedit) {
        // A position inside the pre-edit's piece of text is where the pre-edit
        // is drawn, and has no place of its own while out of view.
        const PreeditPlace& place = preedit->place();
        if (row.line == place.first.line && pos >= place.base &&
            (pos < place.end || place.end == store_.lineEnd(row.line))) {
            return {};
        }
    }
    const qreal y = textArea().top() +
                    static_cast<qreal>(rows_.rowsBetween(top_, row)) * rows_.rowHeight() +
                    preeditShift(row, preedit.get());
    return characterRectInRow(row, pos, y);
}

QRect TextBox::cursorRect() const {
    if (const std::unique_ptr<PreeditLayout> preedit = preeditLayout()) {
        // The input method's caret inside its pre-edit.
        const QPointF origin = preeditOrigin(*preedit);
        if (std::isnan(origin.y())) {
            return {};
        }
        QRect rect = preedit->caretRect(preedit->caret(), origin).toAlignedRect();
        rect.setWidth(1);
        return rect;
    }
    QRect rect = characterRect(cursor_);
    if (rect.isNull()) {
        return {};
    }
    // The caret stands at the position's own edge, where the layout draws it:
    // the left edge of its character in left-to-right text, the right edge in
    // right-to-left text.
    const RowLayout::Shape shape = rows_.shape(rowInView(cursor_).row);
    const qreal x = shape.line.cursorToX(static_cast<int>(cursor_ - shape.base));
    rect.moveLeft(textArea().left() + static_cast<int>(std::floor(x)));
    rect.setWidth(1);
    return rect;
}

qsizetype TextBox::positionAt(QPoint point) const {
    const QRect area = textArea();
    const qreal rowHeight = rows_.rowHeight();
    Row row = top_;
    const auto wanted = static_cast<qsizetype>(std::floor((point.y() - area.top()) / rowHeight));
    if (rows_.move(row, wanted) < std::abs(wanted)) {
        // Above the first row is the start of the text, below the last its end.
        return wanted < 0 ? 0 : length();
    }
    const RowLayout::Shape shape = rows_.shape(row);
    qsizetype pos = shape.base + shape.line.xToCursor(point.x() - area.left());
    pos = std::clamp(pos, rows_.rowStart(row), rows_.rowEnd(row));
    if (store_.insideLineBreak(pos)) {
        --pos;
    }
    return pos;
}

qsizetype TextBox::characterAt(QPoint point) const {
    const QRect area = textArea();
    const auto wanted =
        static_cast<qsizetype>(std::floor((point.y() - area.top()) / rows_.rowHeight()));
    Row row = top_;
    if (wanted < 0 || rows_.move(row, wanted) < wanted) {
        return -1;
    }
    const RowLayout::Shape shape = rows_.shape(row);
    const qsizetype pos =
        shape.base + shape.line.xToCursor(point.x() - area.left(), QTextLine::CursorOnCharacter);
    if (pos < rows_.rowStart(row) || pos >= rows_.rowEnd(row)) {
        return -1;
    }
    return characterRect(pos).contains(point) ? pos : -1;
}

} // namespace quillmark::textbox
