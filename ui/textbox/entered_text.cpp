#include "ui/textbox/entered_text.h"

#include "ui/textbox/unit_blocks.h"

#include <algorithm>
#include <cstring>

namespace quillmark::textbox {

namespace {

// Calls `onBreak(at)` for each CR and LF unit, in order, a block at a time
// past the units between them.
template <typename Unit, typename OnBreak>
void forEachBreak(const Unit* units, qsizetype size, const OnBreak& onBreak) {
    qsizetype at = 0;
    for (; at + blocks::kUnits<Unit> <= size; at += blocks::kUnits<Unit>) {
        for (unsigned mask = blocks::breaksIn(units + at); mask != 0;
             mask = blocks::withoutFirst<Unit>(mask)) {
            onBreak(at + blocks::firstUnit<Unit>(mask));
        }
    }
    for (; at < size; ++at) {
        if (units[at] == u'\r' || units[at] == u'\n') {
            onBreak(at);
        }
    }
}

// Whether the break at `at` is a lone CR or a lone LF, which CR LF replaces.
template <typename Unit> bool loneBreakAt(const Unit* units, qsizetype size, qsizetype at) {
    return units[at] == u'\r' ? at + 1 == size || units[at + 1] != u'\n'
                              : at == 0 || units[at - 1] != u'\r';
}

// How many units making every break CR LF adds: one for each lone CR and
// each lone LF.
template <typename Unit> qsizetype addedByCrLf(const Unit* units, qsizetype size) {
    qsizetype added = 0;
    forEachBreak(units, size, [&](qsizetype at) { added += loneBreakAt(units, size, at); });
    return added;
}

// The same for UTF-16, and in the same pass whether every unit fits one byte.
struct WideLook {
    qsizetype added = 0;
    bool fits = false;
};
WideLook lookAtWide(const char16_t* units, qsizetype size) {
    WideLook look;
    blocks::UnitsOr all;
    qsizetype at = 0;
    for (; at + blocks::kUnits<char16_t> <= size; at += blocks::kUnits<char16_t>) {
        all.add(units + at);
        for (unsigned mask = blocks::breaksIn(units + at); mask != 0;
             mask = blocks::withoutFirst<char16_t>(mask)) {
            look.added += loneBreakAt(units, size, at + blocks::firstUnit<char16_t>(mask));
        }
    }
    for (; at < size; ++at) {
        all.add(units[at]);
        if (units[at] == u'\r' || units[at] == u'\n') {
            look.added += loneBreakAt(units, size, at);
        }
    }
    look.fits = all.belowU0100();
    return look;
}

// `count` units from one width into another.
template <typename In, typename Out> void convertUnits(const In* from, qsizetype count, Out* out) {
    if constexpr (sizeof(In) == sizeof(Out)) {
        std::copy_n(from, count, out);
    } else if constexpr (sizeof(In) == 2) {
        narrowUnits(from, count, out);
    } else {
        widenUnits(from, count, out);
    }
}

// Writes the units to `out` with every break CR LF: the runs between breaks
// go over whole.
template <typename In, typename Out> void writeWithCrLf(const In* units, qsizetype size, Out* out) {
    qsizetype done = 0; // the units before it are written
    forEachBreak(units, size, [&](qsizetype at) {
        if (at < done) {
            return; // the LF of a CR LF, written with its CR
        }
        convertUnits(units + done, at - done, out);
        out += at - done;
        *out++ = Out{'\r'};
        *out++ = Out{'\n'};
        const bool crLf = units[at] == u'\r' && at + 1 < size && units[at + 1] == u'\n';
        done = at + (crLf ? 2 : 1);
    });
    convertUnits(units + done, size - done, out);
}

// The same, given what it adds: with nothing added every break is CR LF
// already, and the units go over as they are, with no look for breaks.
template <typename In, typename Out>
void writeWithCrLf(const In* units, qsizetype size, qsizetype added, Out* out) {
    if (added == 0) {
        convertUnits(units, size, out);
    } else {
        writeWithCrLf(units, size, out);
    }
}

template <typename Unit>
UnitText narrowWithCrLf(const Unit* units, qsizetype size, qsizetype added) {
    QByteArray narrow(size + added, Qt::Uninitialized);
    writeWithCrLf(units, size, added, reinterpret_cast<uchar*>(narrow.data()));
    return UnitText::fromNarrow(std::move(narrow));
}

// Calls `onSpecial(at)` for the bytes from `from` on that are CR, LF or 0x80
// and above, in order, passing over the others a block at a time. It returns
// where to go on from (past `at`), or a negative number to stop; the scan
// returns whether it went to the end.
template <typename OnSpecial>
bool forEachSpecialByte(const uchar* bytes, qsizetype from, qsizetype size,
                        const OnSpecial& onSpecial) {
    qsizetype at = from; // the bytes before it are passed
    qsizetype block = from;
    for (; block + 16 <= size; block += 16) {
        // Every special byte of the block in turn, but those that the one
        // before took with it (the LF of a CR LF, the second byte of a pair).
        for (unsigned mask = blocks::breaksOrHighIn(bytes + block); mask != 0;
             mask = blocks::withoutFirst<uchar>(mask)) {
            const qsizetype special = block + blocks::firstUnit<uchar>(mask);
            if (special >= at) {
                at = onSpecial(special);
                if (at < 0) {
                    return false;
                }
            }
        }
    }
    for (at = std::max(at, block); at < size;) {
        if (const uchar b = bytes[at]; b < 0x80 && b != '\r' && b != '\n') {
            ++at;
        } else if (at = onSpecial(at); at < 0) {
            return false;
        }
    }
    return true;
}

// Whether `at` starts a two-byte sequence of U+0080 to U+00FF.
bool latin1PairAt(const uchar* bytes, qsizetype at, qsizetype size) {
    return (bytes[at] == 0xC2 || bytes[at] == 0xC3) && at + 1 < size &&
           (bytes[at + 1] & 0xC0) == 0x80;
}

} // namespace

QString withCrLfBreaks(QStringView text) {
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype added = addedByCrLf(units, text.size());
    QString result(text.size() + added, Qt::Uninitialized);
    writeWithCrLf(units, text.size(), added, reinterpret_cast<char16_t*>(result.data()));
    return result;
}

QString withCrLfBreaks(const QString& text) {
    if (addedByCrLf(reinterpret_cast<const char16_t*>(text.utf16()), text.size()) == 0) {
        return text; // nothing to change: the same text, not a copy
    }
    return withCrLfBreaks(QStringView(text));
}

UnitText enteredText(UnitText text) {
    const TextView view = text.view();
    if (!view.isWide()) {
        const qsizetype added = addedByCrLf(view.narrow(), view.size());
        return added == 0 ? std::move(text) : narrowWithCrLf(view.narrow(), view.size(), added);
    }
    const WideLook look = lookAtWide(view.wide(), view.size());
    if (look.fits) {
        return narrowWithCrLf(view.wide(), view.size(), look.added);
    }
    if (look.added == 0) {
        return UnitText::knownWide(text.wideArray());
    }
    QString wide(view.size() + look.added, Qt::Uninitialized);
    writeWithCrLf(view.wide(), view.size(), reinterpret_cast<char16_t*>(wide.data()));
    return UnitText::knownWide(std::move(wide));
}

UnitText enteredTextFromUtf8(QByteArray utf8) {
    const auto* bytes = reinterpret_cast<const uchar*>(utf8.constData());
    const qsizetype size = utf8.size();
    // QString::fromUtf8 drops a byte order mark at the very start only.
    const bool bom = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    const qsizetype from = bom ? 3 : 0;

    // First a look at every byte that is not plain ASCII: the text is read
    // one byte a unit only when each of them is a break or a well-formed
    // sequence of U+0080 to U+00FF.
    qsizetype pairs = 0; // each decodes two bytes into one unit
    qsizetype added = 0; // each lone CR and LF gains a unit
    const bool fits = forEachSpecialByte(bytes, from, size, [&](qsizetype at) -> qsizetype {
        if (bytes[at] == '\r') {
            added += at + 1 == size || bytes[at + 1] != '\n';
            return at + 1;
        }
        if (bytes[at] == '\n') {
            added += at == from || bytes[at - 1] != '\r';
            return at + 1;
        }
        if (latin1PairAt(bytes, at, size)) {
            ++pairs;
            return at + 2;
        }
        return -1;
    });
    if (!fits) {
        // A unit above U+00FF, or a broken sequence, which decodes to U+FFFD
        // (the one sequence that decodes to nothing, a byte order mark at the
        // start, is passed over above): Qt's own decoder reads the bytes, let
        // go of first, and the text is wide.
        QString wide = QString::fromUtf8(utf8);
        utf8 = QByteArray();
        return enteredText(UnitText::knownWide(std::move(wide)));
    }
    if (from == 0 && pairs == 0 && added == 0) {
        // ASCII with every break CR LF: the bytes are the units. An array
        // that someone else holds too (Qt's Wayland clipboard keeps what it
        // read) is copied now, not at the first key after the paste.
        if (!utf8.isDetached()) {
            utf8 = QByteArray(utf8.constData(), size);
        }
        return UnitText::fromNarrow(std::move(utf8));
    }
    QByteArray narrow(size - from - pairs + added, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(narrow.data());
    qsizetype done = from; // the bytes before it are written
    const uchar* const outEnd = out + narrow.size();
    forEachSpecialByte(bytes, from, size, [&](qsizetype at) -> qsizetype {
        const qsizetype run = at - done;
        if (run <= 16 && done + 16 <= size && out + 16 <= outEnd) {
            std::memcpy(out, bytes + done, 16); // a short run (a short line) in one move
        } else {
            std::memcpy(out, bytes + done, static_cast<std::size_t>(run));
        }
        out += run;
        if (bytes[at] == '\r' || bytes[at] == '\n') {
            *out++ = '\r';
            *out++ = '\n';
            const bool crLf = bytes[at] == '\r' && at + 1 < size && bytes[at + 1] == '\n';
            done = at + (crLf ? 2 : 1);
        } else {
            *out++ = static_cast<uchar>((bytes[at] & 0x03) << 6 | (bytes[at + 1] & 0x3F));
            done = at + 2;
        }
        return done;
    });
    std::memcpy(out, bytes + done, static_cast<std::size_t>(size - done));
    return UnitText::fromNarrow(std::move(narrow));
}

} // namespace quillmark::textbox
