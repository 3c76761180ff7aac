#include "ui/textbox/text_store.h"

#include "ui/textbox/line_starts.h"

#include <algorithm>
#include <cstring>

namespace quillmark::textbox {

// The array.

char* TextStore::bytes() const {
    return wide_ ? reinterpret_cast<char*>(wideBuffer_.data()) : narrowBuffer_.data();
}

void TextStore::resizeBuffer(qsizetype units) const {
    if (wide_) {
        wideBuffer_.resize(units);
    } else {
        narrowBuffer_.resize(units);
    }
}

void TextStore::moveUnits(qsizetype to, qsizetype from, qsizetype count) const {
    if (count > 0) { // nothing for none (the array of an empty text may be null)
        char* array = bytes();
        std::memmove(array + to * unitBytes(), array + from * unitBytes(),
                     static_cast<std::size_t>(count * unitBytes()));
    }
}

// The text.

void TextStore::closeGap() const {
    if (gapLength_ > 0) {
        moveGapTo(size_);
        resizeBuffer(size_); // keeps the room: the gap opens there again
        gapLength_ = 0;
    }
}

UnitText TextStore::text() const {
    closeGap();
    return wide_ ? UnitText(wideBuffer_) : UnitText::fromNarrow(narrowBuffer_);
}

TextView TextStore::wholeView() const {
    closeGap();
    return view(0, size_);
}

void TextStore::widen() {
    if (wide_) {
        return;
    }
    // The whole array, gap and all: the gap stays where it is.
    QString wide(narrowBuffer_.size(), Qt::Uninitialized);
    widenUnits(reinterpret_cast<const uchar*>(narrowBuffer_.constData()), narrowBuffer_.size(),
               reinterpret_cast<char16_t*>(wide.data()));
    narrowBuffer_ = QByteArray();
    wideBuffer_ = std::move(wide);
    wide_ = true;
}

void TextStore::moveGapTo(qsizetype pos) const {
    if (gapLength_ == 0 || pos == gapStart_) {
        gapStart_ = pos;
        return;
    }
    if (pos < gapStart_) {
        moveUnits(pos + gapLength_, pos, gapStart_ - pos);
    } else {
        moveUnits(gapStart_, gapStart_ + gapLength_, pos - gapStart_);
    }
    gapStart_ = pos;
}

void TextStore::openGap(qsizetype pos, qsizetype count) {
    moveGapTo(pos);
    if (gapLength_ >= count) {
        return;
    }
    // Room for a run of typing beyond what is asked, a little more in a long
    // text, so that growing (a move of the text behind the gap) is rare.
    constexpr qsizetype kLeastRoom = 1024;
    constexpr qsizetype kMostRoom = qsizetype{4} << 20;
    const qsizetype room = std::clamp<qsizetype>(size_ / 64, kLeastRoom, kMostRoom);
    const qsizetype grow = count - gapLength_ + room;
    const qsizetype oldEnd = bufferSize();
    const qsizetype tail = oldEnd - (gapStart_ + gapLength_);
    resizeBuffer(oldEnd + grow);
    moveUnits(gapStart_ + gapLength_ + grow, gapStart_ + gapLength_, tail);
    gapLength_ += grow;
}

TextView TextStore::view(qsizetype from, qsizetype to) const {
    if (gapLength_ > 0 && from < gapStart_ && to > gapStart_) {
        // Out of the way, to the nearer end of the range.
        moveGapTo(gapStart_ - from <= to - gapStart_ ? from : to);
    }
    const qsizetype at = from < gapStart_ ? from : from + gapLength_;
    if (wide_) {
        return QStringView(wideBuffer_.constData() + at, to - from);
    }
    return QLatin1StringView(narrowBuffer_.constData() + at, to - from);
}

QString TextStore::copy(qsizetype from, qsizetype to) const {
    QString result(to - from, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(result.data());
    const qsizetype before = std::clamp(gapStart_ - from, qsizetype{0}, to - from);
    const qsizetype after = to - from - before;
    if (wide_) {
        const auto* units = reinterpret_cast<const char16_t*>(wideBuffer_.constData());
        std::copy_n(units + from, before, out);
        std::copy_n(units + from + before + gapLength_, after, out + before);
    } else {
        const auto* units = reinterpret_cast<const uchar*>(narrowBuffer_.constData());
        widenUnits(units + from, before, out);
        widenUnits(units + from + before + gapLength_, after, out + before);
    }
    return result;
}

UnitText TextStore::copyUnits(qsizetype from, qsizetype to) const {
    if (wide_) {
        return UnitText(copy(from, to));
    }
    QByteArray result(to - from, Qt::Uninitialized);
    const char* units = narrowBuffer_.constData();
    const qsizetype before = std::clamp(gapStart_ - from, qsizetype{0}, to - from);
    std::copy_n(units + from, before, result.data());
    std::copy_n(units + from + before + gapLength_, to - from - before, result.data() + before);
    return UnitText::fromNarrow(std::move(result));
}

void TextStore::setText(UnitText text) {
    if (text.isWide() && !text.isKnownWide()) {
        text = UnitText::compact(text.wideArray()); // shared until narrowed: `text` lets go of it
    }
    wide_ = text.isWide();
    wideBuffer_ = wide_ ? text.wideArray() : QString();
    narrowBuffer_ = wide_ ? QByteArray() : text.narrowArray();
    text = UnitText(); // the store the only holder of what it was given
    gapStart_ = bufferSize();
    gapLength_ = 0;
    size_ = bufferSize();
    std::vector<qsizetype> starts{0};
    scanStarts(1, size_, starts);
    starts_ = Partition::of(std::move(starts)); // the scan's array itself
}

UnitText TextStore::takeText() {
    closeGap();
    UnitText whole =
        wide_ ? UnitText(std::move(wideBuffer_)) : UnitText::fromNarrow(std::move(narrowBuffer_));
    wideBuffer_ = QString();
    narrowBuffer_ = QByteArray();
    wide_ = false;
    gapStart_ = 0;
    gapLength_ = 0;
    size_ = 0;
    starts_ = Partition::startingAtZero();
    return whole;
}

// Appends to `out` every line start s with from <= s <= to. A line starts
// after an LF, and after a CR that no LF follows. The units are compared a
// block at a time, so a text of few breaks and one of many both cost little.
void TextStore::scanStarts(qsizetype from, qsizetype to, std::vector<qsizetype>& out) const {
    const qsizetype first = std::max<qsizetype>(from, 1) - 1;
    if (first >= to) {
        return;
    }
    // The units first..to, with the one at `to` only to tell CR LF apart.
    const qsizetype end = std::min(to + 1, size_);
    const TextView units = view(first, end);
    const bool ends = to == size_;
    units.visit([&](const auto* data, qsizetype) {
        appendLineStarts(data, to - first, !ends, first, out);
    });
}

TextStore::Change TextStore::updateStarts(qsizetype pos, qsizetype removed, qsizetype inserted) {
    // Called after the units changed. Only the line starts from pos to
    // pos + removed can change: whether s starts a line depends on the units
    // at s - 1 and s alone.
    // (The starts still are those of the text before.)
    const qsizetype firstIndex = pos >= 1 ? starts_.lastAtOrBefore(pos - 1) + 1 : 1;
    const qsizetype lastIndex = std::max(firstIndex, starts_.lastAtOrBefore(pos + removed) + 1);
    const qsizetype oldCount = lastIndex - firstIndex;

    std::vector<qsizetype> fresh;
    scanStarts(pos, pos + inserted, fresh);
    starts_.remove(firstIndex, oldCount);
    starts_.shiftAfter(firstIndex - 1, inserted - removed);
    starts_.insert(firstIndex, fresh);

    // Lines are numbered by their starts; line firstIndex - 1 holds pos.
    Change change;
    change.firstLine = firstIndex - 1;
    change.oldLines = oldCount + 1;
    change.newLines = static_cast<qsizetype>(fresh.size()) + 1;
    return change;
}

TextStore::Change TextStore::replace(qsizetype pos, qsizetype removed, TextView inserted) {
    const char* array =
        wide_ ? reinterpret_cast<const char*>(wideBuffer_.constData()) : narrowBuffer_.constData();
    const auto* from = inserted.isWide() ? static_cast<const void*>(inserted.wide())
                                         : static_cast<const void*>(inserted.narrow());
    const auto* start = static_cast<const char*>(from);
    if (start >= array && start < array + bufferSize() * unitBytes()) {
        return replace(pos, removed, UnitText(inserted), nullptr); // a piece of this text
    }
    if (!wide_ && !fitsNarrow(inserted)) {
        widen(); // once: the text stays wide from here on
    }
    openGap(pos, inserted.size() - removed);
    // The removed units join the gap, the inserted ones fill its start.
    gapLength_ += removed;
    if (wide_) {
        auto* gap = reinterpret_cast<char16_t*>(wideBuffer_.data()) + gapStart_;
        inserted.visit([&](const auto* units, qsizetype count) {
            if constexpr (sizeof(*units) == 2) {
                std::copy_n(units, count, gap);
            } else {
                widenUnits(units, count, gap);
            }
        });
    } else {
        auto* gap = reinterpret_cast<uchar*>(narrowBuffer_.data()) + gapStart_;
        inserted.visit([&](const auto* units, qsizetype count) {
            if constexpr (sizeof(*units) == 2) {
                narrowUnits(units, count, gap);
            } else {
                std::copy_n(units, count, gap);
            }
        });
    }
    gapStart_ += inserted.size();
    gapLength_ -= inserted.size();
    size_ += inserted.size() - removed;
    return updateStarts(pos, removed, inserted.size());
}

TextStore::Change TextStore::replace(qsizetype pos, qsizetype removed, UnitText&& inserted,
                                     UnitText* removedText) {
    if (pos == 0 && removed == size_) {
        // The whole text: the arrays change hands.
        const qsizetype oldLines = lineCount();
        UnitText old = takeText();
        if (removedText) {
            *removedText = std::move(old);
        }
        old = UnitText(); // freed before the new text's lines are found
        setText(std::move(inserted));
        inserted = UnitText();
        const bool detached = wide_ ? wideBuffer_.isDetached() : narrowBuffer_.isDetached();
        if (size_ > 0 && detached) {
            // The caret stands at the end of what came in: the gap opens
            // there now, so that the first key after a paste or an undo
            // costs what any key costs. Growing the end of an array no one
            // else holds moves none of its units (for a large one the system
            // maps its pages anew). An array shared with another holder (the
            // clipboard of this process) stays shared: copying it here would
            // only move the copy that its first edit makes, onto the paste.
            openGap(size_, 1);
        }
        return Change{0, oldLines, lineCount()};
    }
    if (removedText) {
        *removedText = copyUnits(pos, pos + removed);
    }
    return replace(pos, removed, inserted.view());
}

qsizetype TextStore::lineLimit(qsizetype line) const {
    return line + 1 < lineCount() ? lineStart(line + 1) : size_;
}

qsizetype TextStore::lineEnd(qsizetype line) const {
    // Every line but the last ends with its break; the last has none.
    const qsizetype start = lineStart(line);
    qsizetype end = lineLimit(line);
    if (end == start || !isLineBreakUnit(at(end - 1))) {
        return end;
    }
    --end;
    if (at(end) == u'\n' && end > start && at(end - 1) == u'\r') {
        --end;
    }
    return end;
}

bool TextStore::insideLineBreak(qsizetype pos) const {
    return pos > 0 && pos < size_ && at(pos - 1) == u'\r' && at(pos) == u'\n';
}

} // namespace quillmark::textbox
