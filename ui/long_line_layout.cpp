#include "ui/long_line_layout.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace quillmark::ui {

namespace {

// The modes that look ahead for the end of a word.
bool wrapsAtWords(QTextOption::WrapMode mode) {
    return mode == QTextOption::WordWrap || mode == QTextOption::WrapAtWordBoundaryOrAnywhere;
}

bool isLong(const QTextBlock& block) {
    return block.isValid() && block.length() - 1 > kLongLine; // the length counts the line's end
}

} // namespace

LongLineLayout::LongLineLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

void LongLineLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    if (switching_) {
        // The document lays itself out anew after a change of its wrap mode.
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }

    const QTextOption::WrapMode mode = document()->defaultTextOption().wrapMode();
    if (ownMode_ && mode != QTextOption::WrapAnywhere) {
        ownMode_.reset(); // the box chose a wrap mode of its own meanwhile
    }

    if (!ownMode_) {
        if (wrapsAtWords(mode) && longLineIn(from, charsAdded)) {
            ownMode_ = mode;
            switchTo(QTextOption::WrapAnywhere);
            return;
        }
    } else if (!longLineIn(from, charsAdded) && !longLineAnywhere()) {
        const QTextOption::WrapMode own = *ownMode_;
        ownMode_.reset();
        switchTo(own);
        return;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

// Whether a block that the change touched is long: only those can have become long.
bool LongLineLayout::longLineIn(int from, int charsAdded) {
    const QTextDocument* doc = document();
    const QTextBlock last = doc->findBlock(from + charsAdded);
    for (QTextBlock block = doc->findBlock(from); block.isValid(); block = block.next()) {
        if (isLong(block)) {
            longLineAt_ = block.position();
            return true;
        }
        if (block == last) {
            break;
        }
    }
    return false;
}

bool LongLineLayout::longLineAnywhere() {
    const QTextDocument* doc = document();
    if (doc->characterCount() - 1 <= kLongLine) { // too short to hold a long line
        return false;
    }
    // Most edits leave the long line found last where it was.
    if (isLong(doc->findBlock(longLineAt_))) {
        return true;
    }
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (isLong(block)) {
            longLineAt_ = block.position();
            return true;
        }
    }
    return false;
}

void LongLineLayout::switchTo(QTextOption::WrapMode mode) {
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(mode);
    // Setting the option reports the whole document as changed, which covers
    // the change being reported now: everything is laid out once, in the new mode.
    switching_ = true;
    document()->setDefaultTextOption(option);
    switching_ = false;
}

void wrapLongLinesAnywhere(QPlainTextEdit& box) {
    auto* document = new QTextDocument(&box);
    document->setDocumentLayout(new LongLineLayout(document));
    box.setDocument(document);
}

} // namespace quillmark::ui
