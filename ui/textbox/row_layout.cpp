#include "ui/textbox/row_layout.h"

#include "ui/textbox/text_rules.h"

#include <QTextOption>
#include <algorithm>

namespace quillmark::textbox {

namespace {
constexpr qsizetype kKeptLayouts = 256; // lines laid out whole, kept for painting
constexpr std::size_t kKeptRowShapes = 64;

QTextOption rowOption(QTextOption::WrapMode mode) {
    QTextOption option;
    option.setWrapMode(mode);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    return option;
}
} // namespace

RowLayout::RowLayout(const TextStore& store) : store_(store) {}

void RowLayout::setFont(const QFont& font) {
    font_ = font;
    advances_.reset(); // measured again when a long line first needs them
    rowHeight_ = -1;   // and the height when a row is first placed
    invalidateAll();
}

qreal RowLayout::rowHeight() const {
    if (rowHeight_ < 0) {
        // The height of a row, as QTextLayout gives it to a line of this
        // font with its leading.
        QTextLayout probe(QStringLiteral("X"), font_);
        probe.beginLayout();
        QTextLine line = probe.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(1000);
        probe.endLayout();
        rowHeight_ = line.height();
    }
    return rowHeight_;
}

void RowLayout::setWidth(qreal width) {
    if (width != width_) {
        width_ = width;
        invalidateAll();
    }
}

void RowLayout::invalidateAll() {
    lines_.assignDefault(store_.lineCount());
    rowCounts_.assignDefault(store_.lineCount());
    liveLayouts_ = 0;
    rowShapes_.clear();
}

void RowLayout::reset() {
    invalidateAll();
}

void RowLayout::dropEntry(qsizetype line) {
    std::unique_ptr<Entry>& slot = lines_[line];
    if (slot && slot->layout) {
        --liveLayouts_;
    }
    slot.reset();
}

RowLayout::Entry& RowLayout::entry(qsizetype line) {
    std::unique_ptr<Entry>& slot = lines_[line];
    if (!slot) {
        slot = std::make_unique<Entry>();
    }
    Entry& found = *slot;
    found.used = ++clock_; // first: laying it out may forget the layouts used longest ago
    if (found.starts.empty() || (store_.lineLength(line) <= kExactLimit && !found.layout)) {
        layOut(line, found);
    }
    return found;
}

std::unique_ptr<QTextLayout> RowLayout::exactLayout(TextView text, Partition* starts) {
    auto layout = std::make_unique<QTextLayout>(text.toString(), font_);
    layout->setTextOption(rowOption(QTextOption::WrapAtWordBoundaryOrAnywhere));
    layout->setCacheEnabled(true);
    layout->beginLayout();
    for (qsizetype row = 0;; ++row) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLeadingIncluded(true);
        line.setLineWidth(width_);
        line.setPosition(QPointF(0, static_cast<qreal>(row) * rowHeight()));
        if (starts) {
            starts->push_back(line.textStart());
        }
    }
    layout->endLayout();
    return layout;
}

void RowLayout::layOut(qsizetype line, Entry& found) {
    found.starts.clear();
    if (found.layout) {
        found.layout.reset();
        --liveLayouts_;
    }
    if (store_.lineLength(line) <= kExactLimit) {
        found.layout = exactLayout(store_.lineText(line), &found.starts);
        found.exact = true;
        found.complete = true; // QTextLayout found every row
        if (++liveLayouts_ > kKeptLayouts) {
            forgetOldLayouts();
        }
        return;
    }
    found.starts.push_back(0);
    found.exact = false;
    found.complete = false;
}

template <typename OnRow>
bool RowLayout::wrapFrom(qsizetype line, qsizetype from, const OnRow& onRow) {
    if (!advances_) {
        advances_ = std::make_unique<Advances>(font_);
    }
    // The text from a little before the row on: reading the line from its
    // start would have the store move its gap out of the whole line.
    const qsizetype base = from - std::min(from, rules::kContext);
    const qsizetype lineStart = store_.lineStart(line);
    const TextView text = store_.view(lineStart + base, store_.lineEnd(line));
    std::vector<qsizetype> scratch; // each row found, in the view's positions
    return wrapRows(WrapRequest{text, width_}, *advances_, from - base, scratch,
                    [&](qsizetype start) {
                        scratch.clear();
                        return onRow(base + start);
                    });
}

template <typename Stop> void RowLayout::wrapOn(qsizetype line, Entry& found, const Stop& stop) {
    if (found.complete) {
        return;
    }
    found.complete = wrapFrom(line, found.starts.back(), [&](qsizetype start) {
        found.starts.push_back(start);
        return stop(start);
    });
}

qsizetype RowLayout::knownRows(qsizetype line, Entry& found, qsizetype count) {
    if (found.starts.count() < count) {
        wrapOn(line, found, [&](qsizetype) { return found.starts.count() >= count; });
    }
    return found.starts.count();
}

void RowLayout::rowsPast(qsizetype line, Entry& found, qsizetype rel) {
    if (found.starts.back() <= rel) {
        wrapOn(line, found, [rel](qsizetype start) { return start > rel; });
    }
}

void RowLayout::forgetOldLayouts() {
    // Keep the half used last.
    const quint64 keepFrom = clock_ > kKeptLayouts / 2 ? clock_ - kKeptLayouts / 2 : 0;
    for (qsizetype line = 0; line < lines_.size(); ++line) {
        const Entry* kept = lines_[line].get();
        if (kept && kept->layout && kept->used < keepFrom) {
            dropEntry(line); // laid out whole: its rows come again with its layout
        }
    }
}

void RowLayout::replaced(const TextStore::Change& change, qsizetype pos, qsizetype removed,
                         qsizetype inserted) {
    if (pos == 0 && inserted == store_.size()) {
        invalidateAll(); // a whole new text (a paste into an empty box, or over all of it)
        return;
    }
    rowShapes_.clear();
    rowCounts_.erase(change.firstLine, change.oldLines);
    rowCounts_.insertDefault(change.firstLine, change.newLines);
    if (change.oldLines == 1 && change.newLines == 1) {
        Entry* kept = lines_[change.firstLine].get();
        const qsizetype length = store_.lineLength(change.firstLine);
        const bool wasLong = kept && !kept->starts.empty() && !kept->exact;
        if (wasLong && length > kExactLimit) {
            rewrapLong(change.firstLine, *kept, pos - store_.lineStart(change.firstLine), removed,
                       inserted);
            return;
        }
        dropEntry(change.firstLine);
        return;
    }
    for (qsizetype line = change.firstLine; line < change.firstLine + change.oldLines; ++line) {
        dropEntry(line);
    }
    // Where the change is: the entries of the lines behind it stay in place.
    lines_.erase(change.firstLine, change.oldLines);
    lines_.insertDefault(change.firstLine, change.newLines);
}

void RowLayout::rewrapLong(qsizetype line, Entry& found, qsizetype rel, qsizetype removed,
                           qsizetype inserted) {
    // Rows up to the one two above the change keep their places.
    Partition& starts = found.starts;
    const bool wasComplete = found.complete;
    const qsizetype begin = std::max<qsizetype>(0, starts.lastAtOrBefore(rel) - 2);
    found.complete = false;
    if (!wasComplete && begin + 3 >= starts.count()) {
        starts.truncate(begin + 1); // the change lies past the rows found so far
        return;
    }
    // The rows that started inside what was removed go; those behind it move
    // with the change (at once for all of them: the partition keeps the step).
    const qsizetype behind = std::max(begin + 1, starts.lastAtOrBefore(rel + removed) + 1);
    starts.remove(begin + 1, behind - (begin + 1));
    starts.shiftAfter(begin, inserted - removed);

    // Wrap on from there until a row start meets one of the rows behind, for
    // a few rows at most; past that, the rest is found when it is asked for.
    constexpr qsizetype kRowsToMeet = 64;
    const qsizetype changeEnd = rel + inserted;
    qsizetype next = begin + 1; // where the next row found goes
    qsizetype tried = 0;
    bool met = false;
    const bool reachedEnd = wrapFrom(line, starts[begin], [&](qsizetype start) {
        while (next < starts.count() && starts[next] < start) {
            starts.remove(next, 1); // a row the new ones passed over
        }
        if (next < starts.count() && starts[next] == start) {
            met = true; // from here on the rows are those of before
            return true;
        }
        starts.insert(next, start);
        ++next;
        return start > changeEnd && ++tried >= kRowsToMeet;
    });
    if (met) {
        found.complete = wasComplete;
        return;
    }
    starts.truncate(next);
    found.complete = reachedEnd;
}

qsizetype RowLayout::rowCount(qsizetype line) {
    qsizetype& known = rowCounts_[line];
    if (known == 0) {
        Entry& found = entry(line);
        if (!found.layout) {
            wrapOn(line, found, [](qsizetype) { return false; });
        }
        known = found.starts.count();
    }
    return known;
}

qsizetype RowLayout::rowStart(Row row) {
    Entry& found = entry(row.line);
    const qsizetype known = knownRows(row.line, found, row.row + 1);
    const qsizetype at = std::min(row.row, known - 1);
    return store_.lineStart(row.line) + found.starts[at];
}

qsizetype RowLayout::rowEnd(Row row) {
    Entry& found = entry(row.line);
    const qsizetype next = row.row + 1;
    if (knownRows(row.line, found, row.row + 2) > row.row + 1) {
        return store_.lineStart(row.line) + found.starts[next];
    }
    return store_.lineEnd(row.line);
}

Row RowLayout::rowOf(qsizetype pos) {
    Row row;
    row.line = store_.lineOf(pos);
    Entry& found = entry(row.line);
    const qsizetype rel = std::min(pos, store_.lineEnd(row.line)) - store_.lineStart(row.line);
    if (!found.layout) {
        rowsPast(row.line, found, rel);
    }
    row.row = found.starts.lastAtOrBefore(rel);
    return row;
}

bool RowLayout::knowsRowOf(qsizetype pos) {
    const qsizetype line = store_.lineOf(pos);
    const Entry& found = entry(line);
    const qsizetype rel = std::min(pos, store_.lineEnd(line)) - store_.lineStart(line);
    return found.layout || found.complete || found.starts.back() > rel;
}

bool RowLayout::wrapTowards(qsizetype pos, qsizetype units) {
    if (knowsRowOf(pos)) {
        return true;
    }
    const qsizetype line = store_.lineOf(pos);
    Entry& found = entry(line);
    const qsizetype rel = std::min(pos, store_.lineEnd(line)) - store_.lineStart(line);
    const qsizetype limit = found.starts.back() + std::max<qsizetype>(units, 1);
    wrapOn(line, found, [&](qsizetype start) { return start > rel || start >= limit; });
    return found.complete || found.starts.back() > rel;
}

qsizetype RowLayout::move(Row& row, qsizetype count) {
    qsizetype moved = 0;
    while (count > 0) {
        Entry& found = entry(row.line);
        const qsizetype rows = knownRows(row.line, found, row.row + count + 1);
        const qsizetype step = std::min(count, rows - 1 - row.row);
        row.row += step;
        moved += step;
        count -= step;
        if (count == 0 || row.line + 1 >= store_.lineCount()) {
            break;
        }
        ++row.line;
        row.row = 0;
        ++moved;
        --count;
    }
    while (count < 0) {
        const qsizetype step = std::min(-count, row.row);
        row.row -= step;
        moved += step;
        count += step;
        if (count == 0 || row.line == 0) {
            break;
        }
        --row.line;
        row.row = rowCount(row.line) - 1;
        ++moved;
        ++count;
    }
    return moved;
}

qsizetype RowLayout::rowsBetween(Row from, Row to) {
    if (to < from) {
        return -rowsBetween(to, from);
    }
    if (from.line == to.line) {
        return to.row - from.row;
    }
    qsizetype rows = rowCount(from.line) - from.row;
    for (qsizetype line = from.line + 1; line < to.line; ++line) {
        rows += rowCount(line);
    }
    return rows + to.row;
}

RowLayout::Shape RowLayout::shape(Row row) {
    Entry& found = entry(row.line);
    const qsizetype lineStart = store_.lineStart(row.line);
    if (found.layout) {
        return Shape{found.layout.get(), found.layout->lineAt(static_cast<int>(row.row)), lineStart,
                     true};
    }
    for (RowShape& kept : rowShapes_) {
        if (kept.row == row) {
            return Shape{kept.layout.get(), kept.layout->lineAt(0), rowStart(row), false};
        }
    }
    const qsizetype start = rowStart(row);
    const qsizetype end = rowEnd(row);
    auto layout = std::make_unique<QTextLayout>(store_.view(start, end).toString(), font_);
    layout->setTextOption(rowOption(QTextOption::NoWrap));
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(width_);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    if (rowShapes_.size() < kKeptRowShapes) {
        rowShapes_.push_back(RowShape{row, std::move(layout)});
        const RowShape& kept = rowShapes_.back();
        return Shape{kept.layout.get(), kept.layout->lineAt(0), start, false};
    }
    RowShape& slot = rowShapes_[nextRowShape_];
    nextRowShape_ = (nextRowShape_ + 1) % kKeptRowShapes;
    slot = RowShape{row, std::move(layout)};
    return Shape{slot.layout.get(), slot.layout->lineAt(0), start, false};
}

} // namespace quillmark::textbox
