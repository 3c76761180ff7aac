// The mouse: placing the caret, selecting by dragging and by double and
// triple clicks, the wheel, the middle-click paste of the X selection, drag
// and drop, and the context menu.
#include "ui/textbox/text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QUndoStack>
#include <QWheelEvent>

namespace quillmark::textbox {

namespace {
constexpr int kDragScrollInterval = 50; // ms between rows while a drag selection scrolls

// Where the last double click was, to tell a triple click. The box is
// watched: another one made later at the same address is not it.
struct LastDoubleClick {
    QPointer<const QWidget> box;
    QPoint at;
    QElapsedTimer since;
};
LastDoubleClick& lastDoubleClick() {
    static LastDoubleClick last;
    return last;
}
} // namespace

void TextBox::mousePressEvent(QMouseEvent* event) {
    commitPreedit(); // what is being composed stays where it is drawn
    const QPoint point = event->position().toPoint();
    lastMouse_ = point;
    if (event->button() == Qt::LeftButton) {
        const qsizetype pos = positionAt(point);
        LastDoubleClick& last = lastDoubleClick();
        if (last.box == this && last.since.isValid() &&
            last.since.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
            (point - last.at).manhattanLength() < QApplication::startDragDistance()) {
            // A triple click selects the row.
            last.box = nullptr;
            setSelection(rowStartOf(pos), rowEndOf(pos));
            wordAnchorStart_ = selectionStart();
            wordAnchorEnd_ = selectionEnd();
            selecting_ = true;
            return;
        }
        wordAnchorStart_ = wordAnchorEnd_ = -1;
        preferredX_ = -1;
        if (hasSelection() && !(event->modifiers() & Qt::ShiftModifier) &&
            pos >= selectionStart() && pos < selectionEnd() && characterRect(pos).contains(point)) {
            mightStartDrag_ = true;
            pressPoint_ = point;
            return;
        }
        if (event->modifiers() & Qt::ShiftModifier) {
            setSelection(anchor_, pos);
        } else {
            setSelection(pos, pos);
        }
        selecting_ = true;
        ensureCursorVisible();
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    lastMouse_ = point;
    if (mightStartDrag_ && (event->buttons() & Qt::LeftButton)) {
        if ((point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
            mightStartDrag_ = false;
            auto* drag = new QDrag(this);
            drag->setMimeData(selectionMimeData());
            const Qt::DropActions actions =
                readOnly_ ? Qt::CopyAction : (Qt::CopyAction | Qt::MoveAction);
            const Qt::DropAction done = drag->exec(actions, Qt::MoveAction);
            if (done == Qt::MoveAction && drag->target() != this && !readOnly_) {
                deleteSelection();
            }
        }
        return;
    }
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QRect area = textArea();
    if (point.y() < area.top() || point.y() > area.bottom()) {
        if (!dragScroll_.isActive()) {
            dragScroll_.start(kDragScrollInterval, this);
        }
    } else {
        dragScroll_.stop();
    }
    qsizetype pos = positionAt(point);
    if (wordAnchorStart_ >= 0) {
        // Selecting by words (after a double click) or by rows (after a triple).
        // The selection grows to the edge of the word under the pointer.
        const bool forward = pos >= wordAnchorStart_;
        const qsizetype line = store_.lineOf(pos);
        const qsizetype start = store_.lineStart(line);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, store_.lineText(line));
        finder.setPosition(pos - start);
        if (!finder.isAtBoundary()) {
            pos = start + (forward ? finder.toNextBoundary() : finder.toPreviousBoundary());
        }
        if (forward) {
            setSelection(wordAnchorStart_, std::max(pos, wordAnchorEnd_));
        } else {
            setSelection(wordAnchorEnd_, pos);
        }
        return;
    }
    setSelection(anchor_, pos);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    dragScroll_.stop();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (mightStartDrag_) {
            mightStartDrag_ = false;
            setSelection(positionAt(point), positionAt(point));
        }
        if (selecting_) {
            selecting_ = false;
            setPrimarySelection();
        }
        return;
    }
    if (event->button() == Qt::MiddleButton && !readOnly_ &&
        QGuiApplication::clipboard()->supportsSelection()) {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        insertFromMimeData(mime, positionAt(point));
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TextBox::selectWordAt(qsizetype pos, bool extend) {
    // As QTextCursor selects the word under the cursor: back to the start of
    // the word the position is in or just before, then on over its letters
    // or its run of separators.
    const qsizetype line = store_.lineOf(pos);
    const qsizetype end = store_.lineEnd(line);
    const auto isSpace = [](QChar ch) {
        return ch == u' ' || ch == u'\t' || ch == QChar::Nbsp || ch == QChar::LineSeparator;
    };
    qsizetype wordStart = pos;
    if (pos > store_.lineStart(line) &&
        !(pos == end && (isSpace(store_.at(pos - 1)) || isWordSeparator(store_.at(pos - 1))))) {
        wordStart = previousWordPosition(pos < end ? pos + 1 : pos);
    }
    qsizetype wordEnd = wordStart;
    if (wordEnd < end && isWordSeparator(store_.at(wordEnd))) {
        while (wordEnd < end && isWordSeparator(store_.at(wordEnd))) {
            ++wordEnd;
        }
    } else {
        while (wordEnd < end && !isSpace(store_.at(wordEnd)) &&
               !isWordSeparator(store_.at(wordEnd))) {
            ++wordEnd;
        }
    }
    if (extend && hasSelection()) {
        setSelection(std::min(anchor_, wordStart), std::max(cursor_, wordEnd));
    } else {
        setSelection(wordStart, wordEnd);
    }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    selectWordAt(positionAt(point), false);
    wordAnchorStart_ = selectionStart();
    wordAnchorEnd_ = selectionEnd();
    selecting_ = true;
    mightStartDrag_ = false;
    LastDoubleClick& last = lastDoubleClick();
    last.box = this;
    last.at = point;
    last.since.start();
}

void TextBox::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (steps == 0) {
        event->ignore();
        return;
    }
    scrollRows(-static_cast<qsizetype>(steps) * QApplication::wheelScrollLines());
    event->accept();
}

QMenu* TextBox::createContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("textBoxContextMenu"));
    const auto add = [menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                            auto slot) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
        QString label = text;
        if (!bindings.isEmpty()) {
            label += u'\t' + bindings.first().toString(QKeySequence::NativeText);
        }
        QAction* action = menu->addAction(label);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, slot);
        return action;
    };
    const bool canPaste = QGuiApplication::clipboard()->mimeData() &&
                          QGuiApplication::clipboard()->mimeData()->hasText();
    if (!readOnly_) {
        add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), [this] {
            undo();
        })->setObjectName(QStringLiteral("edit-undo"));
        add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), [this] {
            redo();
        })->setObjectName(QStringLiteral("edit-redo"));
        menu->addSeparator();
        add(tr("Cu&t"), QKeySequence::Cut, hasSelection(), [this] {
            cut();
        })->setObjectName(QStringLiteral("edit-cut"));
    }
    add(tr("&Copy"), QKeySequence::Copy, hasSelection(), [this] {
        copy();
    })->setObjectName(QStringLiteral("edit-copy"));
    if (!readOnly_) {
        add(tr("&Paste"), QKeySequence::Paste, canPaste, [this] {
            paste();
        })->setObjectName(QStringLiteral("edit-paste"));
        QAction* remove = menu->addAction(tr("Delete"));
        remove->setObjectName(QStringLiteral("edit-delete"));
        remove->setEnabled(hasSelection());
        connect(remove, &QAction::triggered, this, [this] { deleteSelection(); });
    }
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !isEmpty(), [this] {
        selectAll();
    })->setObjectName(QStringLiteral("select-all"));
    return menu;
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Drag and drop.

void TextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    dropCaret_ = positionAt(event->position().toPoint());
    update();
    event->acceptProposedAction();
}

void TextBox::dragLeaveEvent(QDragLeaveEvent* event) {
    dropCaret_ = -1;
    update();
    QWidget::dragLeaveEvent(event);
}

void TextBox::dropEvent(QDropEvent* event) {
    dropCaret_ = -1;
    update();
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    qsizetype at = positionAt(event->position().toPoint());
    const bool fromHere = event->source() == this;
    Qt::DropAction action = event->dropAction();
    if (fromHere) {
        action = (event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
        if (at >= selectionStart() && at <= selectionEnd()) {
            event->ignore(); // dropped onto itself
            return;
        }
    }
    const QString text = event->mimeData()->text();
    undo_->beginMacro(tr("Drop"));
    if (fromHere && action == Qt::MoveAction) {
        const qsizetype start = selectionStart();
        const qsizetype removed = selectionEnd() - start;
        deleteSelection();
        if (at > start) {
            at -= removed;
        }
    }
    setSelection(at, at);
    insertText(text);
    undo_->endMacro();
    // The move is done here; the source must not remove the text again.
    event->setDropAction(fromHere ? Qt::CopyAction : action);
    event->accept();
}

} // namespace quillmark::textbox
