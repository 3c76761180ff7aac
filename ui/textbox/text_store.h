#pragma once

#include "ui/textbox/partition.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace quillmark::textbox {

// The text of a box, unit for unit, and where its lines start.
//
// A line ends at CR LF, at a CR on its own or at an LF on its own; the break
// belongs to the line it ends. Positions are offsets in UTF-16 units, from 0
// to size().
//
// The text is a gap buffer: one array with a gap where it was edited last.
// An edit moves the units between the last edit and this one into place and
// writes into the gap; with the line starts kept as a Partition it costs the same
// at the start of 256 MiB as at its end. Readers that need the text in one
// piece get it so: text() closes the gap (a move of the text behind it, once
// after edits), and view() moves the gap out of the range it is asked for
// (a move of the units between the gap and the nearer end of the range).
class TextStore {
  public:
    TextStore() = default;

    // The whole text, in one piece; no copy.
    const QString& text() const;
    qsizetype size() const { return size_; }
    QChar at(qsizetype pos) const {
        return buffer_.constData()[pos < gapStart_ ? pos : pos + gapLength_];
    }
    QStringView view(qsizetype from, qsizetype to) const;
    // A copy of [from, to), the gap left where it is.
    QString copy(qsizetype from, qsizetype to) const;

    // Replaces the whole text; takes `text` as it is, without a copy.
    void setText(QString text);
    // Gives up the whole text without a copy: the store is empty after it.
    QString takeText();

    // Replaces the `removed` units at `pos` by `inserted`. Reports which lines
    // changed: lines [firstLine, firstLine + oldLines) of the text before are
    // lines [firstLine, firstLine + newLines) now; the lines behind them moved
    // by inserted.size() - removed.
    struct Change {
        qsizetype firstLine = 0;
        qsizetype oldLines = 0;
        qsizetype newLines = 0;
    };
    Change replace(qsizetype pos, qsizetype removed, QStringView inserted);
    // The same, handing the removed units back in `removedText`. An empty
    // store takes `inserted` as it is, and replacing the whole text hands back
    // the store's own array: neither copies the text.
    Change replace(qsizetype pos, qsizetype removed, QString&& inserted, QString* removedText);

    // Lines, counted from 0.
    qsizetype lineCount() const { return starts_.count(); }
    qsizetype lineStart(qsizetype line) const { return starts_[line]; }
    // Where the line's text ends: before its line break, if it has one.
    qsizetype lineEnd(qsizetype line) const;
    // Where the next line starts (size() for the last line).
    qsizetype lineLimit(qsizetype line) const;
    qsizetype lineLength(qsizetype line) const { return lineEnd(line) - lineStart(line); }
    QStringView lineText(qsizetype line) const { return view(lineStart(line), lineEnd(line)); }
    // The line that holds `pos`; a position inside or just after a line
    // break belongs to the line the break ends only when it is not the start
    // of the next line.
    qsizetype lineOf(qsizetype pos) const { return starts_.lastAtOrBefore(pos); }

    // Whether `pos` lies between the CR and the LF of one line break, where
    // no caret may stand.
    bool insideLineBreak(qsizetype pos) const;

  private:
    void moveGapTo(qsizetype pos) const;
    // Makes room for `count` units in the gap, placed at `pos`.
    void openGap(qsizetype pos, qsizetype count);
    // Every line start s with from < s <= to, in order, read from the text.
    void scanStarts(qsizetype from, qsizetype to, std::vector<qsizetype>& out) const;
    Change updateStarts(qsizetype pos, qsizetype removed, qsizetype inserted);

    // [0, gapStart_) and [gapStart_ + gapLength_, buffer_.size()) hold the
    // text; with no gap, buffer_ is the text itself.
    mutable QString buffer_;
    mutable qsizetype gapStart_ = 0;
    mutable qsizetype gapLength_ = 0;
    qsizetype size_ = 0;
    Partition starts_{Partition::startingAtZero()}; // one per line; the first is 0
};

// Line breaks as the user enters them: each CR LF, lone CR and lone LF
// becomes CR LF; every other unit stays exactly as it is.
QString withCrLfBreaks(QStringView text);
QString withCrLfBreaks(const QString& text);

inline bool isLineBreakUnit(QChar ch) {
    return ch == u'\r' || ch == u'\n';
}

} // namespace quillmark::textbox
