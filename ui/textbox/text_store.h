#pragma once

#include "ui/textbox/partition.h"
#include "ui/textbox/text_units.h"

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
// The text is held one byte a unit while every unit is below U+0100 (hex
// text, and what most code pages decode to), and is widened to UTF-16 once,
// when a unit above U+00FF arrives. It is narrowed again only when the whole
// text is replaced (setText, a paste or an undo over all of it): the new
// text is then read once anyway. An edit that removes the last wide unit
// leaves the text wide: finding that out would cost a pass over the text.
//
// The text is a gap buffer: one array with a gap where it was edited last.
// An edit moves the units between the last edit and this one into place and
// writes into the gap; with the line starts kept as a Partition it costs the same
// at the start of 256 MiB as at its end. Readers that need the text in one
// piece get it so: text() closes the gap (a move of the text behind it, once
// after edits), and view() moves the gap out of the range it is asked for
// (a move of the units between the gap and the nearer end of the range).
//
// (SplitVector is a gap buffer too, for the row layout's entries: it grows by
// half its size, as a vector of a few entries a line should, where this one
// grows by a share of the text capped at a few MiB, and works on raw units of
// two widths.)
class TextStore {
  public:
    TextStore() = default;

    // The whole text, in one piece, sharing the store's array: no copy.
    UnitText text() const;
    // The same, read where it is.
    TextView wholeView() const;
    qsizetype size() const { return size_; }
    bool isWide() const { return wide_; }
    QChar at(qsizetype pos) const {
        const qsizetype physical = pos < gapStart_ ? pos : pos + gapLength_;
        return QChar(wide_ ? wideBuffer_.constData()[physical].unicode()
                           : char16_t{static_cast<uchar>(narrowBuffer_.constData()[physical])});
    }
    TextView view(qsizetype from, qsizetype to) const;
    // A UTF-16 copy of [from, to), the gap left where it is.
    QString copy(qsizetype from, qsizetype to) const;
    // The same in the store's width.
    UnitText copyUnits(qsizetype from, qsizetype to) const;

    // Replaces the whole text; takes `text` as it is, without a copy, or
    // narrowed when it is wide and every unit fits one byte.
    void setText(UnitText text);
    // Gives up the whole text without a copy: the store is empty after it.
    UnitText takeText();

    // Replaces the `removed` units at `pos` by `inserted`. Reports which lines
    // changed: lines [firstLine, firstLine + oldLines) of the text before are
    // lines [firstLine, firstLine + newLines) now; the lines behind them moved
    // by inserted.size() - removed.
    struct Change {
        qsizetype firstLine = 0;
        qsizetype oldLines = 0;
        qsizetype newLines = 0;
    };
    Change replace(qsizetype pos, qsizetype removed, TextView inserted);
    // The same, handing the removed units back in `removedText`. An empty
    // store takes `inserted` as it is, and replacing the whole text hands back
    // the store's own array: neither copies the text.
    Change replace(qsizetype pos, qsizetype removed, UnitText&& inserted, UnitText* removedText);

    // Lines, counted from 0.
    qsizetype lineCount() const { return starts_.count(); }
    qsizetype lineStart(qsizetype line) const { return starts_[line]; }
    // Where the line's text ends: before its line break, if it has one.
    qsizetype lineEnd(qsizetype line) const;
    // Where the next line starts (size() for the last line).
    qsizetype lineLimit(qsizetype line) const;
    qsizetype lineLength(qsizetype line) const { return lineEnd(line) - lineStart(line); }
    TextView lineText(qsizetype line) const { return view(lineStart(line), lineEnd(line)); }
    // The line that holds `pos`; a position inside or just after a line
    // break belongs to the line the break ends only when it is not the start
    // of the next line.
    qsizetype lineOf(qsizetype pos) const { return starts_.lastAtOrBefore(pos); }

    // Whether `pos` lies between the CR and the LF of one line break, where
    // no caret may stand.
    bool insideLineBreak(qsizetype pos) const;

  private:
    // The array in bytes, whichever width it has.
    char* bytes() const;
    qsizetype unitBytes() const { return wide_ ? 2 : 1; }
    qsizetype bufferSize() const { return wide_ ? wideBuffer_.size() : narrowBuffer_.size(); }
    void resizeBuffer(qsizetype units) const;
    // Moves `count` units inside the array.
    void moveUnits(qsizetype to, qsizetype from, qsizetype count) const;
    void closeGap() const;
    // From one byte a unit to two, the gap kept where it is.
    void widen();
    void moveGapTo(qsizetype pos) const;
    // Makes room for `count` units in the gap, placed at `pos`.
    void openGap(qsizetype pos, qsizetype count);
    // Every line start s with from < s <= to, in order, read from the text.
    void scanStarts(qsizetype from, qsizetype to, std::vector<qsizetype>& out) const;
    Change updateStarts(qsizetype pos, qsizetype removed, qsizetype inserted);

    // [0, gapStart_) and [gapStart_ + gapLength_, buffer size) hold the
    // text; with no gap, the buffer is the text itself. Only the buffer of
    // the store's width is used; the other is empty.
    mutable QByteArray narrowBuffer_;
    mutable QString wideBuffer_;
    bool wide_ = false;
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
