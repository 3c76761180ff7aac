#include "bench/ui/rig.h"

#include "ui/design.h"
#include "ui/key_press_box.h"
#include "ui/look.h"

#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <cstdio>
#include <cstdlib>

namespace quillmark::bench {

namespace {

void waitExposed(QWidget& window) {
    window.show();
    check(QTest::qWaitForWindowExposed(&window), "a window was not exposed");
}

} // namespace

Window::Window() : form(std::make_unique<ui::Form1>()) {
    waitExposed(*form);
    inpPaints = new PaintProbe(*form->inp->viewport());
    outPaints = new PaintProbe(*form->out->viewport());
}

PlainBox::PlainBox() : box(std::make_unique<QPlainTextEdit>()) {
    const ui::Placement& inp = ui::kForm1Controls[1];
    box->setFont(ui::windowFont());
    box->setWordWrapMode(QTextOption::WrapAnywhere);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->resize(ui::pixels(inp.width), ui::pixels(inp.height));
    waitExposed(*box);
    paints = new PaintProbe(*box->viewport());
}

qsizetype lengthOf(const QPlainTextEdit& box) {
    return box.document()->characterCount() - 1; // the document's closing separator
}

void caretToEnd(QPlainTextEdit& box) {
    box.moveCursor(QTextCursor::End);
}

void caretToStart(QPlainTextEdit& box) {
    box.moveCursor(QTextCursor::Start);
}

void pressKey(QPlainTextEdit& box) {
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
}

void pasteInto(QPlainTextEdit& box) {
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "quillmark_bench_ui: %s\n", what);
        std::exit(1);
    }
}

} // namespace quillmark::bench
