// The view: which rows show, scrolling, and laying the rows out again when
// the box's size or font changes.
#include "ui/textbox/text_box.h"

namespace quillmark::textbox {

void TextBox::clampTop() {
    if (top_.line >= store_.lineCount()) {
        top_ = Row{store_.lineCount() - 1, 0};
    }
    top_.row = std::max<qsizetype>(top_.row, 0);
    // The view goes no further down than to show the last row at its bottom.
    Row bottom = top_;
    const qsizetype wanted = rowsFitting() - 1;
    const qsizetype below = rows_.move(bottom, wanted);
    if (below < wanted) {
        rows_.move(top_, below - wanted);
    }
}

void TextBox::scrollRows(qsizetype rows) {
    const Row before = top_;
    rows_.move(top_, rows);
    clampTop();
    if (top_ != before) {
        updateMicroFocus();
        update();
    }
}

void TextBox::ensureCursorVisible() {
    wrapTimer_.stop(); // the caret's row is found here at once
    const Row before = top_;
    const Row caret = rows_.rowOf(cursor_);
    if (caret < top_) {
        top_ = caret;
    } else {
        Row lastShown = top_;
        rows_.move(lastShown, rowsFitting() - 1);
        if (lastShown < caret) {
            top_ = caret;
            rows_.move(top_, -(rowsFitting() - 1));
        }
    }
    if (top_ != before) {
        update();
    }
}

void TextBox::ensureCursorVisibleSoon() {
    if (rows_.wrapTowards(cursor_, wrapSlice_)) {
        ensureCursorVisible();
    } else {
        wrapTimer_.start(0, this);
    }
}

void TextBox::wrapSlice() {
    if (rows_.wrapTowards(cursor_, wrapSlice_)) {
        ensureCursorVisible();
        updateMicroFocus();
    }
}

void TextBox::relayout() {
    const qsizetype topPos = rows_.rowStart(top_);
    rows_.setFont(font());
    rows_.setWidth(textArea().width());
    top_ = rows_.rowOf(topPos);
    clampTop();
    updateMicroFocus();
    update();
}

void TextBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TextBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        relayout();
    } else if (event->type() == QEvent::PaletteChange ||
               event->type() == QEvent::ActivationChange) {
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace quillmark::textbox
