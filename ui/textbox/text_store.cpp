#include "ui/textbox/text_store.h"

#include <algorithm>

namespace quillmark::textbox {

TextStore::TextStore() : starts_{0} {}

void TextStore::setText(QString text) {
    text_ = std::move(text);
    starts_.assign(1, 0);
    scanStarts(1, text_.size(), starts_);
}

// Appends to `out` every line start s with from <= s <= to. A line starts
// after an LF, and after a CR that no LF follows. The search for the next CR
// and the next LF runs over the text in wide steps.
void TextStore::scanStarts(qsizetype from, qsizetype to, std::vector<qsizetype>& out) const {
    const QStringView units(text_);
    const qsizetype size = units.size();
    qsizetype nextCr = -2; // not searched yet
    qsizetype nextLf = -2;
    for (qsizetype at = std::max<qsizetype>(from, 1) - 1; at < to;) {
        if (nextCr != -1 && nextCr < at) {
            nextCr = units.sliced(0, to).indexOf(u'\r', at);
        }
        if (nextLf != -1 && nextLf < at) {
            nextLf = units.sliced(0, to).indexOf(u'\n', at);
        }
        qsizetype unit = -1;
        if (nextCr >= 0 && (nextLf < 0 || nextCr < nextLf)) {
            unit = nextCr;
        } else if (nextLf >= 0) {
            unit = nextLf;
        } else {
            break;
        }
        const qsizetype start = unit + 1; // a line may start behind this unit
        if (units[unit] == u'\n' || start == size || units[start] != u'\n') {
            out.push_back(start);
        }
        at = start;
    }
}

TextStore::Change TextStore::replace(qsizetype pos, qsizetype removed, QStringView inserted) {
    // Only the line starts from pos to pos + removed + 1 can change: whether
    // s starts a line depends on the units at s - 1 and s alone.
    const auto first =
        std::lower_bound(starts_.begin(), starts_.end(), std::max<qsizetype>(pos, 1));
    const auto last = std::upper_bound(first, starts_.end(), pos + removed);
    const auto firstIndex = static_cast<std::size_t>(first - starts_.begin());
    const std::size_t oldCount = static_cast<std::size_t>(last - first);

    text_.replace(pos, removed, inserted.data(), inserted.size());

    std::vector<qsizetype> fresh;
    scanStarts(pos, pos + inserted.size(), fresh);
    const qsizetype delta = inserted.size() - removed;
    for (auto it = last; it != starts_.end(); ++it) {
        *it += delta;
    }
    starts_.erase(first, last);
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(firstIndex), fresh.begin(),
                   fresh.end());

    // Lines are numbered by their starts; line firstIndex - 1 holds pos.
    Change change;
    change.firstLine = static_cast<qsizetype>(firstIndex) - 1;
    change.oldLines = static_cast<qsizetype>(oldCount) + 1;
    change.newLines = static_cast<qsizetype>(fresh.size()) + 1;
    return change;
}

qsizetype TextStore::lineLimit(qsizetype line) const {
    const auto next = static_cast<std::size_t>(line + 1);
    return next < starts_.size() ? starts_[next] : text_.size();
}

qsizetype TextStore::lineEnd(qsizetype line) const {
    // Every line but the last ends with its break; the last has none.
    const qsizetype start = lineStart(line);
    qsizetype end = lineLimit(line);
    if (end == start || !isLineBreakUnit(text_.at(end - 1))) {
        return end;
    }
    --end;
    if (text_.at(end) == u'\n' && end > start && text_.at(end - 1) == u'\r') {
        --end;
    }
    return end;
}

qsizetype TextStore::lineOf(qsizetype pos) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return static_cast<qsizetype>(it - starts_.begin()) - 1;
}

bool TextStore::insideLineBreak(qsizetype pos) const {
    return pos > 0 && pos < text_.size() && text_.at(pos - 1) == u'\r' && text_.at(pos) == u'\n';
}

QString withCrLfBreaks(const QString& text) {
    if (!text.contains(u'\r') && !text.contains(u'\n')) {
        return text; // nothing to change: the same text, not a copy
    }
    return withCrLfBreaks(QStringView(text));
}

QString withCrLfBreaks(QStringView text) {
    QString result;
    result.reserve(text.size() + text.count(u'\n') + 1);
    for (qsizetype from = 0;;) {
        qsizetype at = from;
        while (at < text.size() && !isLineBreakUnit(text[at])) {
            ++at;
        }
        result.append(text.sliced(from, at - from));
        if (at == text.size()) {
            break;
        }
        result.append(u"\r\n");
        from = at + 1;
        if (text[at] == u'\r' && from < text.size() && text[from] == u'\n') {
            ++from;
        }
    }
    return result;
}

} // namespace quillmark::textbox
