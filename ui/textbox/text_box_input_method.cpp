// Input methods: the pre-edit text drawn at the caret, the committed text
// inserted, and what an input method may ask of the box.
#include "ui/textbox/entered_text.h"
#include "ui/textbox/text_box.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <cmath>

namespace quillmark::textbox {

namespace {
// How much text around the caret an input method is told of: all of a line
// of ordinary length, a window of a very long one.
constexpr qsizetype kSurrounding = 1024;
} // namespace

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
    if (readOnly_) {
        event->ignore();
        return;
    }
    // The old pre-edit goes first: while the commit goes in, the caret it
    // reports is the committed one.
    preedit_ = Preedit{};
    const QString commit = event->commitString();
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        qsizetype from = selectionStart();
        qsizetype to = selectionEnd();
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            from = std::clamp<qsizetype>(cursor_ + event->replacementStart(), 0, length());
            to = std::clamp<qsizetype>(from + event->replacementLength(), from, length());
            // The caret keeps its place in the text around the range, as a
            // QTextCursor does when another one edits.
            const qsizetype caret = cursor_;
            const qsizetype inserted = withCrLfBreaks(commit).size();
            replaceRange(from, to, commit);
            setCursorPosition(caret < from  ? caret
                              : caret >= to ? caret + inserted - (to - from)
                                            : from + inserted);
        } else {
            replaceRange(from, to, commit);
        }
    }
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Selection) {
            // Counted, as the positions the input method is told of, from
            // the start of the text around the caret.
            const qsizetype base = surroundingStart();
            setSelection(base + attribute.start, base + attribute.start + attribute.length);
        }
    }
    preedit_ = preeditFromEvent(*event);
    ensurePreeditVisible();
    updateMicroFocus(); // the input method moves its candidate list to the new caret
    update();
    event->accept();
}

std::unique_ptr<PreeditLayout> TextBox::preeditLayout() const {
    if (preedit_.isEmpty()) {
        return nullptr;
    }
    const Row caretRow = rows_.rowOf(cursor_);
    const RowLayout::Shape shape = rows_.shape(caretRow);
    PreeditPlace place;
    if (shape.wholeLine) {
        place = PreeditPlace{Row{caretRow.line, 0}, shape.base, store_.lineEnd(caretRow.line),
                             rows_.rowCount(caretRow.line), true};
    } else {
        // The rows after the caret's take what the pre-edit pushes out of it,
        // as far as the view goes.
        Row last = caretRow;
        qsizetype replaced = 1;
        for (Row next = last;
             replaced < rowsFitting() && rows_.move(next, 1) == 1 && next.line == caretRow.line;
             ++replaced) {
            last = next;
        }
        place = PreeditPlace{caretRow, shape.base, rows_.rowEnd(last), replaced, false};
    }
    return std::make_unique<PreeditLayout>(place, store_.view(place.base, place.end).toString(),
                                           cursor_ - place.base, preedit_, font(), rows_.width(),
                                           rows_.rowHeight());
}

QPointF TextBox::preeditOrigin(const PreeditLayout& preedit) const {
    const Row first = preedit.place().first;
    const QRect area = textArea();
    if (first < top_) {
        if (!preedit.place().wholeLine || top_.line != first.line) {
            return {static_cast<qreal>(area.left()), std::nan("")};
        }
        // The view starts inside the caret's line.
        return {static_cast<qreal>(area.left()),
                area.top() - static_cast<qreal>(top_.row) * rows_.rowHeight()};
    }
    return {static_cast<qreal>(area.left()), rowY(first)};
}

void TextBox::ensurePreeditVisible() {
    if (preedit_.isEmpty()) {
        return;
    }
    ensureCursorVisible(); // as Qt's boxes do for every input method event
    const std::unique_ptr<PreeditLayout> preedit = preeditLayout();
    if (!preedit) {
        return;
    }
    // Scrolls down as far as needed for the row of the input method's caret,
    // never past the first row of the pre-edit's piece of text: the rows it
    // adds are not rows of the text.
    const PreeditPlace& place = preedit->place();
    const Row last = place.wholeLine ? Row{place.first.line, place.replaced - 1} : place.first;
    if (last < top_) {
        return; // the view starts below it: the committed caret is in view
    }
    Row probe = top_;
    qsizetype shown = 0; // rows from the top of the view to the piece's first row
    while (probe < place.first && shown <= rowsFitting() && rows_.move(probe, 1) == 1) {
        ++shown;
    }
    if (top_.line == place.first.line && place.wholeLine) {
        shown = -top_.row;
    }
    const qsizetype caretRow = shown + preedit->caretRow();
    const qsizetype overflow = caretRow - (rowsFitting() - 1);
    if (overflow > 0) {
        Row top = top_;
        rows_.move(top, overflow);
        top_ = std::min(top, last);
        update();
    }
}

void TextBox::commitPreedit() {
    if (preedit_.isEmpty()) {
        return;
    }
    QGuiApplication::inputMethod()->commit();
    if (!preedit_.isEmpty()) {
        // An input method that does not commit on request: its text goes.
        preedit_ = Preedit{};
        updateMicroFocus();
        update();
    }
}

int TextBox::preeditPositionAt(QPoint point) const {
    const std::unique_ptr<PreeditLayout> preedit = preeditLayout();
    if (!preedit) {
        return -1;
    }
    const QPointF origin = preeditOrigin(*preedit);
    if (std::isnan(origin.y())) {
        return -1;
    }
    return preedit->preeditPositionAt(QPointF(point), origin);
}

bool TextBox::pressOnPreedit(QMouseEvent* event) {
    // As in Qt's text boxes, a press inside the pre-edit and on its edges
    // (before its first character, after its last, and past the end of its
    // row when it ends the row) belongs to the input method: the release
    // tells it where the click was, and the input method decides what
    // becomes of its text. Nothing is committed or moved here, so that what
    // is drawn stays what the input method is composing.
    if (preeditPositionAt(event->position().toPoint()) < 0) {
        return false;
    }
    selecting_ = false;
    mightStartDrag_ = false;
    event->accept();
    return true;
}

qsizetype TextBox::surroundingStart() const {
    return std::max(store_.lineStart(store_.lineOf(cursor_)), cursor_ - kSurrounding);
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    const qsizetype line = store_.lineOf(cursor_);
    const qsizetype from = surroundingStart();
    const qsizetype to = std::min(store_.lineEnd(line), cursor_ + kSurrounding);
    const auto inWindow = [&](qsizetype pos) {
        return static_cast<int>(std::clamp(pos, from, to) - from);
    };
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly_ && isEnabled();
    case Qt::ImCursorRectangle:
        return cursorRect(); // inside a pre-edit: the input method's own caret
    case Qt::ImAnchorRectangle: {
        if (anchor_ == cursor_) {
            return cursorRect();
        }
        const QRect rect = characterRect(anchor_);
        return QRect(rect.topLeft(), QSize(1, rect.height()));
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return inWindow(cursor_);
    case Qt::ImAnchorPosition:
        return inWindow(anchor_);
    case Qt::ImAbsolutePosition:
        return static_cast<qlonglong>(cursor_);
    case Qt::ImSurroundingText:
        return store_.view(from, to).toString();
    case Qt::ImCurrentSelection:
        return textRange(std::max(selectionStart(), from), std::min(selectionEnd(), to));
    case Qt::ImTextBeforeCursor:
        return store_.view(from, cursor_).toString();
    case Qt::ImTextAfterCursor:
        return store_.view(cursor_, to).toString();
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints() | Qt::ImhMultiLine);
    case Qt::ImReadOnly:
        return readOnly_;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

} // namespace quillmark::textbox
