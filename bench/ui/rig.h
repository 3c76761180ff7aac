#pragma once

#include "bench/ui/paint_probe.h"
#include "ui/form1.h"

#include <QPlainTextEdit>
#include <QString>
#include <memory>

namespace quillmark::textbox {
class TextBox;
}

namespace quillmark::bench {

// A shown main window, with probes on both boxes (the program's text boxes
// paint themselves: they have no viewport).
struct Window {
    Window();

    std::unique_ptr<ui::Form1> form;
    PaintProbe* inpPaints = nullptr;
    PaintProbe* outPaints = nullptr;
};

// Qt's text box as it comes, set up like the input box (its size, font and
// wrapping anywhere), shown on its own: the reference that every window
// figure is set against, fed the same text and the same events.
struct PlainBox {
    PlainBox();

    std::unique_ptr<QPlainTextEdit> box;
    PaintProbe* paints = nullptr; // on its viewport, where it paints
};

// The number of characters in a box, without copying its text.
qsizetype lengthOf(const QPlainTextEdit& box);
qsizetype lengthOf(const textbox::TextBox& box);

void setText(QPlainTextEdit& box, const QString& text);
void setText(textbox::TextBox& box, const QString& text);

// The events go to the box as the keyboard and the mouse send them, so that
// both kinds of box take the same path.
void caretToEnd(QWidget& box);   // Ctrl+End
void caretToStart(QWidget& box); // Ctrl+Home
// One key press (and release) of the letter a.
void pressKey(QWidget& box);
// One key press of a character of typed prose: a lower-case letter, a space,
// a comma or a full stop.
void typeCharacter(QWidget& box, QChar ch);
// A key with modifiers, text-less (Ctrl+V, PgDn...).
void pressKey(QWidget& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// One step of the mouse wheel, down, in the middle of `target`.
void wheelDown(QWidget& target);
// Where a box takes its mouse events.
QWidget& mouseTarget(QPlainTextEdit& box);
QWidget& mouseTarget(textbox::TextBox& box);

// Stops the benchmark with a message when a run did not do what it should.
void check(bool ok, const char* what);

} // namespace quillmark::bench
