#pragma once

#include "bench/ui/paint_probe.h"
#include "ui/form1.h"

#include <QPlainTextEdit>
#include <QString>
#include <memory>

namespace quillmark::bench {

// A shown main window, with probes on the viewports of both boxes.
struct Window {
    Window();

    std::unique_ptr<ui::Form1> form;
    PaintProbe* inpPaints = nullptr;
    PaintProbe* outPaints = nullptr;
};

// Qt's text box as it comes, set up like the input box (its size, font and
// wrapping anywhere), shown on its own: what the standard box does with the
// same text.
struct PlainBox {
    PlainBox();

    std::unique_ptr<QPlainTextEdit> box;
    PaintProbe* paints = nullptr;
};

// The number of characters in a box, without copying its text.
qsizetype lengthOf(const QPlainTextEdit& box);

void caretToEnd(QPlainTextEdit& box);
void caretToStart(QPlainTextEdit& box);

// One key press (and release) of the letter a, as the keyboard sends it.
void pressKey(QPlainTextEdit& box);
// Ctrl+V in the box.
void pasteInto(QPlainTextEdit& box);

// Stops the benchmark with a message when a run did not do what it should.
void check(bool ok, const char* what);

} // namespace quillmark::bench
