#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextOption>
#include <optional>

class QPlainTextEdit;

namespace quillmark::ui {

// Lines longer than this wrap anywhere rather than at word boundaries.
inline constexpr int kLongLine = 4096;

// The layout of a text box's document, keeping the wrapping of very long lines
// linear in their length.
//
// Wrapping at word boundaries looks, for every visual line, for the end of the
// word that crosses the right edge. On a line without spaces (a hex dump) that
// word is the rest of the line, so laying out the line takes quadratic time: a
// 512K-character line takes seconds, again at every key press. While the
// document holds a line longer than kLongLine characters, this layout has it
// wrap anywhere instead; once no such line is left, the document's own wrap
// mode comes back. The switch is made before the changed text is laid out, so
// the long line is never laid out the slow way.
class LongLineLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

  public:
    explicit LongLineLayout(QTextDocument* document);

  protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

  private:
    bool longLineIn(int from, int charsAdded);
    bool longLineAnywhere();
    void switchTo(QTextOption::WrapMode mode);

    std::optional<QTextOption::WrapMode> ownMode_; // the document's mode while wrapping anywhere
    int longLineAt_ = 0; // where a long line was last seen: a hint, checked before use
    bool switching_ = false;
};

// Gives `box` a fresh, empty document laid out by a LongLineLayout. Call it
// before anything else is set on the box: the box's wrap settings carry over,
// but what was set on its old document (text, undo history, default font) is
// gone with it.
void wrapLongLinesAnywhere(QPlainTextEdit& box);

} // namespace quillmark::ui
