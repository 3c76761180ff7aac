// Input methods: the pre-edit text drawn at the caret, the committed text
// inserted, and what an input method may ask of the box.
#include "ui/textbox/text_box.h"

#include <QInputMethodEvent>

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
    preedit_ = event->preeditString();
    preeditCursor_ = preedit_.size();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = std::clamp<qsizetype>(attribute.start, 0, preedit_.size());
        }
    }
    updateMicroFocus();
    update();
    event->accept();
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
        return cursorRect();
    case Qt::ImAnchorRectangle:
        return characterRect(anchor_).adjusted(0, 0, -characterRect(anchor_).width() + 1, 0);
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
