#pragma once

#include <QString>

class QPlainTextEdit;

namespace quillmark::bench {

// What a text box of the program's own could spend on a key press in one very
// long line, for comparison with Qt's box, which lays the whole line out again
// at every key. Such a box would keep the start of every visual line, found
// from the advance of each character (looked up once per distinct character),
// and would shape, lay out and paint only the lines in view. Each timed run
// inserts a character at the start of `line` (the worst place: every line
// start after it moves), finds all line starts again, and lays out and paints
// the lines in view into an image of the size of `like`'s viewport, in its
// font. Returns the median of `rounds` runs. Editing, the caret, selection,
// input methods and the rest of a real box are not part of the figure.
double customBoxKeyPress(QString line, const QPlainTextEdit& like, int rounds);

} // namespace quillmark::bench
