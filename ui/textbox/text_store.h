#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace quillmark::textbox {

// The text of a box, unit for unit, and where its lines start.
//
// A line ends at CR LF, at a CR on its own or at an LF on its own; the break
// belongs to the line it ends. Positions are offsets in UTF-16 units, from 0
// to size(). An edit costs a move of the text behind it and a pass over the
// line starts behind it, never a pass over the whole text.
class TextStore {
  public:
    TextStore();

    const QString& text() const { return text_; }
    qsizetype size() const { return text_.size(); }
    QChar at(qsizetype pos) const { return text_.at(pos); }
    QStringView view(qsizetype from, qsizetype to) const {
        return QStringView(text_).sliced(from, to - from);
    }

    // Replaces the whole text.
    void setText(QString text);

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

    // Lines, counted from 0.
    qsizetype lineCount() const { return static_cast<qsizetype>(starts_.size()); }
    qsizetype lineStart(qsizetype line) const { return starts_[static_cast<std::size_t>(line)]; }
    // Where the line's text ends: before its line break, if it has one.
    qsizetype lineEnd(qsizetype line) const;
    // Where the next line starts (size() for the last line).
    qsizetype lineLimit(qsizetype line) const;
    qsizetype lineLength(qsizetype line) const { return lineEnd(line) - lineStart(line); }
    QStringView lineText(qsizetype line) const { return view(lineStart(line), lineEnd(line)); }
    // The line that holds `pos`; a position inside or just after a line
    // break belongs to the line the break ends only when it is not the start
    // of the next line.
    qsizetype lineOf(qsizetype pos) const;

    // Whether `pos` lies between the CR and the LF of one line break, where
    // no caret may stand.
    bool insideLineBreak(qsizetype pos) const;

  private:
    void scanStarts(qsizetype from, qsizetype to, std::vector<qsizetype>& out) const;

    QString text_;
    std::vector<qsizetype> starts_; // starts_[0] == 0; one entry per line
};

// Line breaks as the user enters them: each CR LF, lone CR and lone LF
// becomes CR LF; every other unit stays exactly as it is.
QString withCrLfBreaks(QStringView text);
QString withCrLfBreaks(const QString& text);

inline bool isLineBreakUnit(QChar ch) {
    return ch == u'\r' || ch == u'\n';
}

} // namespace quillmark::textbox
