// The keyboard: key presses through the key map (key_map.cpp) to the box's
// commands, and the commands themselves: moving the caret, selecting and
// editing, as Qt's own text boxes do them.
#include "ui/textbox/edit_command.h"
#include "ui/textbox/entered_text.h"
#include "ui/textbox/key_map.h"
#include "ui/textbox/text_box.h"
#include "ui/textbox/text_rules.h"

#include <QClipboard>
#include <QGuiApplication>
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

using keys::Command;

// Ctrl+Shift+Insert, a Paste key of the Linux desktops, pastes the primary
// selection where there is one, as in QPlainTextEdit.
bool pastesPrimarySelection(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return event->key() == Qt::Key_Insert &&
           modifiers == (Qt::ControlModifier | Qt::ShiftModifier) &&
           QGuiApplication::clipboard()->supportsSelection();
}

} // namespace

bool TextBox::handleShortcutOverride(QKeyEvent* event) const {
    return !readOnly_ && isCommonEditKey(event);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (const keys::Binding* binding = keys::bindingFor(keys::keyMap(), event)) {
        if (keys::edits(binding->command) && readOnly_) {
            event->ignore();
        } else if (binding->command == Command::Paste && pastesPrimarySelection(event)) {
            insertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Selection), -1);
        } else {
            runCommand(static_cast<int>(binding->command), binding->select);
        }
        return;
    }
    if (!readOnly_ && isAcceptableInput(event)) {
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

void TextBox::runCommand(int which, bool select) {
    const auto command = static_cast<Command>(which);
    switch (command) {
    case Command::SelectAll:
        selectAll();
        return;
    case Command::Copy:
        copy();
        return;
    case Command::PageUp:
    case Command::PageDown:
        pageMove(command == Command::PageUp ? -1 : 1, select);
        return;
    case Command::Backspace:
        backspace();
        return;
    case Command::NewLine:
        insertText(QStringLiteral("\r\n"));
        return;
    case Command::Undo:
        undo();
        return;
    case Command::Redo:
        redo();
        return;
    case Command::Cut:
        cut();
        return;
    case Command::Paste:
        paste();
        return;
    case Command::DeleteChar:
        if (hasSelection()) {
            deleteSelection();
        } else if (cursor_ < length()) {
            const qsizetype to = nextCaretStop(cursor_);
            const bool lineBreak = isLineBreakUnit(store_.at(cursor_));
            pushEdit(cursor_, to - cursor_, QString(),
                     lineBreak ? EditCommand::kOther : EditCommand::kDelete);
        }
        return;
    case Command::DeleteWordAfter:
    case Command::DeleteWordBefore:
    case Command::DeleteToLineEnd: {
        // These move a cursor to find what to remove, and so take the caret's
        // x anew even when nothing is removed.
        preferredX_ = -1;
        qsizetype from = selectionStart();
        qsizetype to = selectionEnd();
        if (command == Command::DeleteToLineEnd) {
            // The caret goes to the end of its line, the anchor stays, and
            // what lies between them goes: at the line end, without a
            // selection, nothing (the line break stays).
            const qsizetype end = store_.lineEnd(store_.lineOf(cursor_));
            if (anchor_ == end) {
                moveCaret(end, false);
                return;
            }
            from = std::min(anchor_, end);
            to = std::max(anchor_, end);
        } else if (!hasSelection()) {
            if (command == Command::DeleteWordAfter) {
                to = nextWordPosition(cursor_);
            } else {
                from = previousWordPosition(cursor_);
            }
        }
        pushEdit(from, to - from, QString(), EditCommand::kOther);
        return;
    }
    default:
        moveByCommand(which, select);
        return;
    }
}

void TextBox::moveByCommand(int which, bool select) {
    const auto command = static_cast<Command>(which);
    qsizetype target = cursor_;
    bool vertical = false;
    switch (command) {
    case Command::PreviousChar:
        // Without Shift, a selection collapses to its start.
        target = !select && hasSelection() ? selectionStart() : previousCaretStop(cursor_);
        break;
    case Command::NextChar:
        target = !select && hasSelection() ? selectionEnd() : nextCaretStop(cursor_);
        break;
    case Command::PreviousWord:
        target = previousWordPosition(cursor_);
        break;
    case Command::NextWord:
        target = nextWordPosition(cursor_);
        break;
    case Command::RowStart:
        target = rowStartOf(cursor_);
        break;
    case Command::RowEnd: {
        target = rowEndOf(cursor_);
        // A row that wraps after a space ends before it.
        const qsizetype line = store_.lineOf(cursor_);
        if (target < store_.lineEnd(line) && target > rowStartOf(cursor_) &&
            rules::isSpace(store_.at(target - 1))) {
            --target;
        }
        break;
    }
    case Command::LineStart:
        target = store_.lineStart(store_.lineOf(cursor_));
        break;
    case Command::LineEnd:
        target = store_.lineEnd(store_.lineOf(cursor_));
        break;
    case Command::TextStart:
        target = 0;
        break;
    case Command::TextEnd:
        target = length();
        break;
    case Command::RowUp:
    case Command::RowDown:
        vertical = true;
        target = verticalTarget(cursor_, command == Command::RowUp ? -1 : 1);
        if (target < 0) {
            // Past the first or last row: selecting goes to the end;
            // otherwise nothing moves and the selection stays.
            if (!select) {
                return;
            }
            target = command == Command::RowUp ? 0 : length();
        }
        break;
    default:
        return;
    }
    // Only Up and Down keep the x they started from.
    const qreal keptX = vertical ? preferredX_ : -1;
    moveCaret(target, select);
    preferredX_ = keptX;
    if (select) {
        setPrimarySelection();
    }
}

void TextBox::backspace() {
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    if (cursor_ == 0) {
        return;
    }
    // One character back: a surrogate pair as a whole, a line break as a
    // whole, a combining mark on its own.
    qsizetype from = cursor_ - 1;
    int kind = EditCommand::kBackspace;
    if (isLineBreakUnit(store_.at(from))) {
        from = previousCaretStop(cursor_);
        kind = EditCommand::kOther;
    } else if (store_.at(from).isLowSurrogate() && from > 0 &&
               store_.at(from - 1).isHighSurrogate()) {
        --from;
    }
    pushEdit(from, cursor_ - from, QString(), kind);
}

qsizetype TextBox::verticalTarget(qsizetype from, qsizetype count) {
    Row row = rows_.rowOf(from);
    takePreferredX();
    if (rows_.move(row, count) == 0) {
        return -1;
    }
    return positionInRow(row);
}

void TextBox::takePreferredX() {
    if (preferredX_ < 0) {
        const RowLayout::Shape here = rows_.shape(rows_.rowOf(cursor_));
        preferredX_ = here.line.cursorToX(static_cast<int>(cursor_ - here.base));
    }
}

qsizetype TextBox::positionInRow(Row row) {
    const RowLayout::Shape there = rows_.shape(row);
    const qsizetype pos = there.base + there.line.xToCursor(preferredX_);
    return std::clamp(pos, rows_.rowStart(row), rows_.rowEnd(row));
}

void TextBox::pageMove(int direction, bool keepAnchor) {
    // As QPlainTextEdit does it. Page Down shows next the first row that was
    // not shown whole, Page Up the page above, and the caret goes with the
    // view: to the row on screen it had when the run of page keys began, at
    // the x it had. Where the view cannot move (the last row is in view
    // already, or the first row is at the top), the caret goes to the last
    // or the first row instead; there it stays.
    ensureCursorVisible();
    takePreferredX();
    const Row caret = rows_.rowOf(cursor_);
    if (pageRow_ < 0) {
        pageRow_ = 0;
        for (Row probe = top_; probe < caret && rows_.move(probe, 1) == 1;) {
            ++pageRow_;
        }
    }
    const qsizetype page = rowsFitting();
    Row target = caret;
    Row probe = top_;
    if (direction > 0 && rows_.move(probe, page) < page) {
        rows_.move(target, page); // to the last row
    } else if (direction < 0 && top_ == Row{}) {
        target = Row{}; // to the first row
    } else {
        scrollRows(direction * page);
        target = top_;
        rows_.move(target, pageRow_);
    }
    if (target == caret) {
        return; // on the last (or first) row already: the caret stays
    }
    const qreal keptX = preferredX_;
    const qsizetype keptRow = pageRow_;
    const qsizetype pos = positionInRow(target);
    setSelection(keepAnchor ? anchor_ : pos, pos);
    preferredX_ = keptX;
    pageRow_ = keptRow;
    ensureCursorVisible();
    if (keepAnchor) {
        setPrimarySelection();
    }
}

} // namespace quillmark::textbox
