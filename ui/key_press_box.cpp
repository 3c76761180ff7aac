#include "ui/key_press_box.h"

#include "ui/key_codes.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace quillmark::ui {

KeyPressBox::KeyPressBox(QWidget* parent) : QPlainTextEdit(parent) {}

template <typename Codes> void KeyPressBox::raiseKeyPress(const Codes& codes) {
    if (!onKeyPress_) {
        return;
    }
    for (std::int16_t code : codes) {
        onKeyPress_(code); // the box applies the key as it is, whatever the handler did
    }
}

void KeyPressBox::keyPressEvent(QKeyEvent* event) {
    raiseKeyPress(keyPressCodes(event->key(), event->modifiers(), event->text()));

    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would put a line separator into the text; like Enter,
        // it starts a new line.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void KeyPressBox::inputMethodEvent(QInputMethodEvent* event) {
    raiseKeyPress(committedCodes(event->commitString()));
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace quillmark::ui
