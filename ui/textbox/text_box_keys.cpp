// The keyboard: moving the caret, selecting and editing, with the key
// bindings of the platform (QKeySequence's standard keys), as Qt's own text
// boxes handle them.
#include "ui/textbox/edit_command.h"
#include "ui/textbox/text_box.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace quillmark::textbox {

namespace {

// The keys Qt's text boxes take before a shortcut of the window can.
bool isCommonEditKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
        modifiers == Qt::KeypadModifier) {
        if (key->key() < Qt::Key_Escape) {
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
            return true;
        default:
            return false;
        }
    }
    for (const QKeySequence::StandardKey standard :
         {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Redo,
          QKeySequence::Undo, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
          QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
          QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
          QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
          QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
          QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
          QKeySequence::SelectAll}) {
        if (key->matches(standard)) {
            return true;
        }
    }
    return false;
}

// Whether a key's text goes into the box, as Qt's text boxes decide it.
bool isAcceptableInput(const QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.at(0);
    if (first.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse) {
        return true;
    }
    return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

} // namespace

bool TextBox::handleShortcutOverride(QKeyEvent* event) const {
    return !readOnly_ && isCommonEditKey(event);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::MoveToNextPage) ||
        event->matches(QKeySequence::SelectNextPage)) {
        pageMove(1, event->matches(QKeySequence::SelectNextPage));
        return;
    }
    if (event->matches(QKeySequence::MoveToPreviousPage) ||
        event->matches(QKeySequence::SelectPreviousPage)) {
        pageMove(-1, event->matches(QKeySequence::SelectPreviousPage));
        return;
    }
    if (moveByKey(event)) {
        return;
    }
    if (readOnly_) {
        event->ignore();
        return;
    }
    if (editByKey(event)) {
        return;
    }
    if (isAcceptableInput(event)) {
        const QString typed = withCrLfBreaks(event->text());
        if (hasSelection()) {
            pushEdit(selectionStart(), selectionEnd() - selectionStart(), typed,
                     EditCommand::kInsert);
        } else {
            pushEdit(cursor_, 0, typed, EditCommand::kTyping);
        }
        return;
    }
    event->ignore();
}

bool TextBox::moveByKey(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        enum {
            kPrevious,
            kNext,
            kWordLeft,
            kWordRight,
            kRowStart,
            kRowEnd,
            kLineStart,
            kLineEnd,
            kStart,
            kEnd,
            kUp,
            kDown
        } to;
    };
    static constexpr Move kMoves[] = {
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::kPrevious},
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::kNext},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Move::kWordLeft},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Move::kWordRight},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::kRowStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::kRowEnd},
        {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, Move::kLineStart},
        {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, Move::kLineEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Move::kStart},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::kEnd},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::kUp},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::kDown},
    };
    for (const Move& move : kMoves) {
        const bool select = event->matches(move.select);
        if (!select && !event->matches(move.move)) {
            continue;
        }
        qsizetype target = cursor_;
        bool vertical = false;
        switch (move.to) {
        case Move::kPrevious:
            // Without Shift, a selection collapses to its start.
            target = !select && hasSelection() ? selectionStart() : previousCaretStop(cursor_);
            break;
        case Move::kNext:
            target = !select && hasSelection() ? selectionEnd() : nextCaretStop(cursor_);
            break;
        case Move::kWordLeft:
            target = previousWordPosition(cursor_);
            break;
        case Move::kWordRight:
            target = nextWordPosition(cursor_);
            break;
        case Move::kRowStart:
            target = rowStartOf(cursor_);
            break;
        case Move::kRowEnd: {
            target = rowEndOf(cursor_);
            // A row that wraps after a space ends before it.
            const qsizetype line = store_.lineOf(cursor_);
            if (target < store_.lineEnd(line) && target > rowStartOf(cursor_) &&
                store_.at(target - 1).isSpace()) {
                --target;
            }
            break;
        }
        case Move::kLineStart:
            target = store_.lineStart(store_.lineOf(cursor_));
            break;
        case Move::kLineEnd:
            target = store_.lineEnd(store_.lineOf(cursor_));
            break;
        case Move::kStart:
            target = 0;
            break;
        case Move::kEnd:
            target = length();
            break;
        case Move::kUp:
        case Move::kDown: {
            vertical = true;
            target = verticalTarget(cursor_, move.to == Move::kUp ? -1 : 1);
            if (target < 0) {
                // Past the first or last row: selecting goes to the end;
                // otherwise nothing moves and the selection stays.
                if (!select) {
                    return true;
                }
                target = move.to == Move::kUp ? 0 : length();
            }
            break;
        }
        }
        // Only Up and Down keep the x they started from.
        const qreal keptX = vertical ? preferredX_ : -1;
        moveCaret(target, select);
        preferredX_ = keptX;
        if (select) {
            setPrimarySelection();
        }
        return true;
    }
    return false;
}

qsizetype TextBox::verticalTarget(qsizetype from, qsizetype count) {
    Row row = rows_.rowOf(from);
    const RowLayout::Shape here = rows_.shape(row);
    if (preferredX_ < 0) {
        preferredX_ = here.line.cursorToX(static_cast<int>(from - here.base));
    }
    if (rows_.move(row, count) == 0) {
        return -1;
    }
    const RowLayout::Shape there = rows_.shape(row);
    qsizetype pos = there.base + there.line.xToCursor(preferredX_);
    pos = std::clamp(pos, rows_.rowStart(row), rows_.rowEnd(row));
    return pos;
}

void TextBox::pageMove(int direction, bool keepAnchor) {
    // The view moves by the rows it shows whole, and the caret with it, so
    // that it keeps its place on screen.
    const qsizetype page = std::max(1, rowsFitting() - 1 + (rowsFitting() == 1 ? 1 : 0));
    qsizetype target = verticalTarget(cursor_, direction * page);
    if (target < 0) {
        // Fewer rows than a page: to the first or last row.
        Row row = rows_.rowOf(cursor_);
        const qsizetype moved = rows_.move(row, direction * page);
        target = moved == 0 ? (direction < 0 ? 0 : length())
                            : verticalTarget(cursor_, direction * moved);
        if (target < 0) {
            target = cursor_;
        }
    }
    const qreal keptX = preferredX_;
    scrollRows(direction * page);
    setSelection(keepAnchor ? anchor_ : target, target);
    preferredX_ = keptX;
    ensureCursorVisible();
    if (keepAnchor) {
        setPrimarySelection();
    }
}

bool TextBox::editByKey(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        if (hasSelection()) {
            deleteSelection();
        } else if (cursor_ > 0) {
            // One character back: a surrogate pair as a whole, a line break
            // as a whole, a combining mark on its own.
            qsizetype from = cursor_ - 1;
            int kind = EditCommand::kBackspace;
            if (store_.at(from) == u'\n' || store_.at(from) == u'\r') {
                from = previousCaretStop(cursor_);
                kind = EditCommand::kOther;
            } else if (store_.at(from).isLowSurrogate() && from > 0 &&
                       store_.at(from - 1).isHighSurrogate()) {
                --from;
            }
            pushEdit(from, cursor_ - from, QString(), kind);
        }
        return true;
    }
    if (event->matches(QKeySequence::InsertParagraphSeparator) ||
        event->matches(QKeySequence::InsertLineSeparator) ||
        ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
         !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))) {
        insertText(QStringLiteral("\r\n"));
        return true;
    }
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    if (event->matches(QKeySequence::Delete)) {
        if (hasSelection()) {
            deleteSelection();
        } else if (cursor_ < length()) {
            const qsizetype to = nextCaretStop(cursor_);
            const bool lineBreak = isLineBreakUnit(store_.at(cursor_));
            pushEdit(cursor_, to - cursor_, QString(),
                     lineBreak ? EditCommand::kOther : EditCommand::kDelete);
        }
        return true;
    }
    if (event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteStartOfWord) ||
        event->matches(QKeySequence::DeleteEndOfLine)) {
        // These move a cursor to find what to remove, and so take the
        // caret's x anew even when nothing is removed.
        preferredX_ = -1;
    }
    if (event->matches(QKeySequence::DeleteEndOfWord)) {
        const qsizetype to = hasSelection() ? selectionEnd() : nextWordPosition(cursor_);
        const qsizetype from = hasSelection() ? selectionStart() : cursor_;
        pushEdit(from, to - from, QString(), EditCommand::kOther);
        return true;
    }
    if (event->matches(QKeySequence::DeleteStartOfWord)) {
        const qsizetype from = hasSelection() ? selectionStart() : previousWordPosition(cursor_);
        const qsizetype to = hasSelection() ? selectionEnd() : cursor_;
        pushEdit(from, to - from, QString(), EditCommand::kOther);
        return true;
    }
    if (event->matches(QKeySequence::DeleteEndOfLine)) {
        const qsizetype line = store_.lineOf(cursor_);
        const qsizetype end = store_.lineEnd(line);
        const qsizetype to = cursor_ == end ? nextCaretStop(cursor_) : end;
        pushEdit(cursor_, to - cursor_, QString(), EditCommand::kOther);
        return true;
    }
    return false;
}

} // namespace quillmark::textbox
