// The text box's editing against a plain model, for any sequence of typing,
// Enter, Backspace and Delete (also by words), insertions and replacements
// through the box's functions, pastes, cuts and copies, caret moves by key
// and by position, selections, undo and redo. The box runs under Qt's
// offscreen platform, as a user drives it.
//
// The model is a string and a stack of steps, each with the whole text before
// and after it. It makes steps by the box's rules, written out here: typing
// goes on the step of the typing or insertion just before it, where that
// ended and when nothing was inserted since, unless it ended with a line
// break; Backspace presses go on one step when each removes what is just
// before the last one's place, Delete presses when each removes at the same
// place; every other edit is a step of its own. An undo puts back the text
// before the step with the caret after what it put back; a redo the text
// after it, with the caret after what it inserted (a caret never stands
// between the CR and the LF of a line break, nor inside a surrogate pair).
// What one Delete removes and where a word ends for Ctrl+Delete and
// Ctrl+Backspace come from plain rules of the model's own (namespace plain
// below), not from the box's.
//
// Input: a first byte for how many units of a long line the box wraps
// between events while an edit leaves the caret's row to be found (0: the
// program's 2^20; 1 to 127: 1 to 16 units, a row at each turn; 128 to 255:
// that many units, some rows at each turn), so that an edit in a line of a
// few thousand units leaves the rest to slices. Then one operation per byte
// (value modulo 20), some followed by their argument bytes. After every
// operation the texts, the caret, the selection and whether undo and redo
// are there must agree. While slices pend, the rows in view and where their
// characters are must be those of a fresh box given the same text and
// caret; when the operation byte is from 80 to 159, so must the rows of the
// caret and the anchor, read (and so wrapped to) at once. The event loop
// then runs no turn, one, four or until the slices end (the operation byte
// divided by 20, modulo 4), so that the next operation lands while rows are
// being found or after; when they end the view must show the caret. At the
// end of a share of the inputs the box is painted and the rows it kept
// through the edits are compared: a line of up to 1024 units with
// QTextLayout's rows for it (the box lays such a line out as Qt's text
// widgets do), a longer one with the rows a box given the same text afresh
// finds in one go from the line's start (it measures those by kept advances,
// which QTextLayout's shaping may beat by a kerning pair).

#include "fuzz/fuzz_input.h"
#include "ui/textbox/text_box.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

using quillmark::fuzz::ByteReader;
using quillmark::fuzz::check;
using quillmark::textbox::TextBox;

// The model's rules of characters and words, inside one line.
namespace plain {

// A character (what Delete removes) is a unit, or a surrogate pair, with the
// combining marks after it; a control stands alone. That is Unicode's rule of
// grapheme clusters for the units the fuzzer makes most (letters, digits,
// punctuation, spaces, CJK, marks, emoji without joiners). For a line that
// holds a unit the plain rule does not cover (Hangul jamo, spacing marks,
// joiners, regional indicators, prepended marks, lone surrogates, unassigned
// code points, the letters and marks of the scripts whose clusters Qt's finder
// makes syllables of...), Qt's own finder of clusters over the whole line
// decides. (The syllables reach past the plain rule: two marks before a
// Gurmukhi letter at a line's start are two clusters there.)
bool isControl(QChar::Category category) {
    return category == QChar::Other_Control || category == QChar::Other_Format ||
           category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}
bool isMark(QChar::Category category) {
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}
// The scripts whose clusters are syllables in Qt's finder.
bool bySyllables(QChar::Script script) {
    switch (script) {
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Thai:
    case QChar::Script_Tibetan:
    case QChar::Script_Myanmar:
    case QChar::Script_Khmer:
        return true;
    default:
        return false;
    }
}
bool covered(char32_t code) {
    const QChar::Category category = QChar::category(code);
    if (bySyllables(QChar::script(code))) {
        return false;
    }
    if (code > 0xFFFF) {
        const bool emoji =
            (code >= 0x1F300 && code <= 0x1F3FA) || (code >= 0x1F400 && code <= 0x1FAFF);
        const bool ideograph = code >= 0x20000 && code <= 0x2FFFF;
        return (emoji || ideograph) && category != QChar::Other_NotAssigned;
    }
    const bool hangul = (code >= 0x1100 && code <= 0x11FF) || (code >= 0xA960 && code <= 0xA97F) ||
                        (code >= 0xAC00 && code <= 0xD7FF);
    const bool prepended = (code >= 0x0600 && code <= 0x0605) || code == 0x06DD || code == 0x070F ||
                           code == 0x0890 || code == 0x0891 || code == 0x08E2 || code == 0x0D4E;
    const bool otherJoining = code == 0x200C || code == 0x200D || code == 0x0E33 ||
                              code == 0x0EB3 || code == 0xFF9E || code == 0xFF9F;
    return !hangul && !prepended && !otherJoining && category != QChar::Mark_SpacingCombining &&
           category != QChar::Other_NotAssigned && category != QChar::Other_Surrogate;
}

// The code point at `at` and how many units it takes.
char32_t codeAt(QStringView line, qsizetype at, qsizetype& units) {
    units = 1;
    if (line[at].isHighSurrogate() && at + 1 < line.size() && line[at + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(line[at], line[at + 1]);
    }
    return line[at].unicode();
}

bool allCovered(QStringView line) {
    for (qsizetype at = 0, units = 1; at < line.size(); at += units) {
        if (!covered(codeAt(line, at, units))) {
            return false;
        }
    }
    return true;
}

qsizetype nextCharacter(QStringView line, qsizetype pos) {
    if (!allCovered(line)) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
        finder.setPosition(pos);
        const qsizetype next = finder.toNextBoundary();
        return next < 0 ? line.size() : next;
    }
    qsizetype units = 1;
    const char32_t base = codeAt(line, pos, units);
    qsizetype end = pos + units;
    if (isControl(QChar::category(base))) {
        return end;
    }
    while (end < line.size() && isMark(QChar::category(codeAt(line, end, units)))) {
        end += units;
    }
    return end;
}

// Words, as Ctrl+Delete and Ctrl+Backspace find their ends: over a run of
// punctuation that separates words, or over a word (a run of anything else
// but spaces), then over the spaces after it; back the same way.
bool isSeparator(QChar ch) {
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(ch);
}
bool isSpace(QChar ch) {
    return ch.isSpace();
}
bool isWordUnit(QChar ch) {
    return !isSpace(ch) && !isSeparator(ch);
}

qsizetype nextWord(QStringView line, qsizetype pos) {
    const auto over = [&](bool (*kind)(QChar)) {
        while (pos < line.size() && kind(line[pos])) {
            ++pos;
        }
    };
    over(pos < line.size() && isSeparator(line[pos]) ? isSeparator : isWordUnit);
    over(isSpace);
    return pos;
}

qsizetype previousWord(QStringView line, qsizetype pos) {
    const auto back = [&](bool (*kind)(QChar)) {
        while (pos > 0 && kind(line[pos - 1])) {
            --pos;
        }
    };
    back(isSpace);
    back(pos > 0 && isSeparator(line[pos - 1]) ? isSeparator : isWordUnit);
    return pos;
}

} // namespace plain

bool isBreak(QChar ch) {
    return ch == u'\r' || ch == u'\n';
}

// Each CR LF, lone CR and lone LF as CR LF.
QString withCrLf(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i])) {
            out += text[i];
            continue;
        }
        out += QStringLiteral("\r\n");
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
    }
    return out;
}

// Where a caret asked for at `pos` stands: before a line break it would
// split, before a surrogate pair it would split.
qsizetype settled(const QString& text, qsizetype pos) {
    if (pos > 0 && pos < text.size() && text[pos - 1] == u'\r' && text[pos] == u'\n') {
        return pos - 1;
    }
    if (pos > 0 && pos < text.size() && text[pos].isLowSurrogate() &&
        text[pos - 1].isHighSurrogate()) {
        return pos - 1;
    }
    return pos;
}

class Model {
  public:
    enum Kind { kOther, kTyping, kInsert, kBackspace, kDelete };

    const QString& text() const { return text_; }
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    qsizetype caret() const { return caret_; }
    // Whether the last operation changed the text (and so placed the caret).
    bool changed() const { return changed_; }
    void beginOperation() { changed_ = false; }

    // Whether the box holds its text two bytes a unit: from the first unit
    // above U+00FF it is given on, until an edit or an undo replaces the
    // whole text, which is then held in the width it fits.
    bool wide() const { return wide_; }

    void reset(const QString& text) {
        text_ = text;
        wide_ = hasWide(text);
        steps_.clear();
        done_ = 0;
        caret_ = 0;
    }

    void edit(qsizetype pos, qsizetype removed, const QString& inserted, Kind kind) {
        if (removed == 0 && inserted.isEmpty()) {
            return; // no step; the caret stays
        }
        changed_ = true;
        const qsizetype insertedAt = unitsInserted_;
        unitsInserted_ += inserted.size();
        const QString before = text_;
        text_.replace(pos, removed, inserted);
        settleWidth(pos, removed, before.size(), inserted);
        caret_ = settled(text_, pos + inserted.size());
        steps_.resize(done_); // what could be redone is gone
        if (done_ > 0) {
            Step& last = steps_[done_ - 1];
            if (mergeInto(last, pos, removed, inserted, kind, insertedAt)) {
                last.after = text_;
                return;
            }
        }
        steps_.push_back(Step{before, text_, pos, removed, inserted.size(), kind, insertedAt,
                              inserted.isEmpty() ? QChar() : inserted.back()});
        ++done_;
    }

    void undo() {
        if (done_ > 0) {
            changed_ = true;
            const Step& step = steps_[--done_];
            text_ = step.before;
            settleWidth(step.pos, step.inserted, step.after.size(),
                        QStringView(text_).sliced(step.pos, step.removed));
            caret_ = settled(text_, step.pos + step.removed);
        }
    }

    void redo() {
        if (done_ < steps_.size()) {
            changed_ = true;
            const Step& step = steps_[done_++];
            text_ = step.after;
            settleWidth(step.pos, step.removed, step.before.size(),
                        QStringView(text_).sliced(step.pos, step.inserted));
            caret_ = settled(text_, step.pos + step.inserted);
        }
    }

  private:
    static bool hasWide(QStringView text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar unit) { return unit.unicode() > 0xFF; });
    }
    // After `removed` units at `pos` of a text of `oldSize` units became `inserted`.
    void settleWidth(qsizetype pos, qsizetype removed, qsizetype oldSize, QStringView inserted) {
        wide_ = pos == 0 && removed == oldSize ? hasWide(text_) : wide_ || hasWide(inserted);
    }

    struct Step {
        QString before;
        QString after;
        qsizetype pos; // `removed` units there became `inserted` units
        qsizetype removed;
        qsizetype inserted;
        Kind kind;
        qsizetype insertedAt; // how many units all edits before it inserted
        QChar lastInserted;
    };

    static bool mergeInto(Step& last, qsizetype pos, qsizetype removed, const QString& inserted,
                          Kind kind, qsizetype insertedAt) {
        switch (kind) {
        case kTyping:
            if ((last.kind != kTyping && last.kind != kInsert) || last.inserted == 0 ||
                pos != last.pos + last.inserted || insertedAt != last.insertedAt + last.inserted ||
                isBreak(last.lastInserted)) {
                return false;
            }
            last.inserted += inserted.size();
            last.lastInserted = inserted.back();
            return true;
        case kBackspace:
            if (last.kind != kBackspace || pos + removed != last.pos) {
                return false;
            }
            last.pos = pos;
            last.removed += removed;
            return true;
        case kDelete:
            if (last.kind != kDelete || pos != last.pos) {
                return false;
            }
            last.removed += removed;
            return true;
        case kOther:
        case kInsert:
            return false;
        }
        return false;
    }

    QString text_;
    bool wide_ = false;
    std::vector<Step> steps_;
    std::size_t done_ = 0;
    qsizetype unitsInserted_ = 0;
    qsizetype caret_ = 0;
    bool changed_ = false;
};

// Where the line that holds `pos` starts and ends (before its break).
qsizetype lineStartOf(const QString& text, qsizetype pos) {
    while (pos > 0 && !isBreak(text[pos - 1])) {
        --pos;
    }
    return pos;
}
qsizetype lineEndOf(const QString& text, qsizetype pos) {
    while (pos < text.size() && !isBreak(text[pos])) {
        ++pos;
    }
    return pos;
}
// The line break that ends at `pos` (2 for CR LF, 1 for a lone CR or LF).
qsizetype breakBefore(const QString& text, qsizetype pos) {
    if (pos >= 2 && text[pos - 1] == u'\n' && text[pos - 2] == u'\r') {
        return 2;
    }
    return pos >= 1 && isBreak(text[pos - 1]) ? 1 : 0;
}
qsizetype breakAt(const QString& text, qsizetype pos) {
    if (pos + 1 < text.size() && text[pos] == u'\r' && text[pos + 1] == u'\n') {
        return 2;
    }
    return pos < text.size() && isBreak(text[pos]) ? 1 : 0;
}

class Session {
  public:
    Session() {
        // A few rows of a few words: wrapping and scrolling. Shown, as a
        // hidden widget gets its size only when it is shown; the box to
        // compare with is given its size the same way, but not put on screen
        // (where it would take the focus).
        // Their font draws every character from one font, with no fallback:
        // Qt loads a fallback font when a character first needs one, and a
        // character measured before may then measure otherwise (U+0002, once
        // U+E2E2 brought in a font that has both), so that a line laid out
        // twice in one run could wrap in two ways with no fault of the box.
        QFont font = box_.font();
        font.setStyleStrategy(QFont::NoFontMerging);
        fresh_.setAttribute(Qt::WA_DontShowOnScreen);
        for (TextBox* each : {&fresh_, &box_}) {
            each->setFont(font);
            each->resize(160, 110);
            each->show();
        }
    }

    void start(std::uint8_t slice) {
        box_.setWrapSlice(slice == 0 ? TextBox::kWrapSlice : slice < 128 ? 1 + slice / 8 : slice);
        box_.setText(QString());
        model_.reset(QString());
        QGuiApplication::clipboard()->clear();
        compare("start");
    }

    void run(ByteReader& in) {
        const std::uint8_t code = in.byte();
        const int op = code % 20;
        model_.beginOperation();
        const qsizetype cursor = box_.cursorPosition();
        const qsizetype from = box_.selectionStart();
        const qsizetype to = box_.selectionEnd();
        const QString& text = model_.text();
        const bool roomy = text.size() < 6000; // keeps every input quick
        switch (op) {
        case 0:
        case 1: { // typing
            static const char16_t* const kTyped[] = {
                u"a",      u"b",      u"x",      u" ",          u" ",      u".", u"-",
                u"\u00A0", u"\u00E9", u"\u0301", u"\U0001F600", u"\u4E2D", u"\t"};
            const QString typed = QString::fromUtf16(kTyped[in.byte() % std::size(kTyped)]);
            if (typed != u"\t") {
                if (from < to) {
                    model_.edit(from, to - from, typed, Model::kInsert);
                } else {
                    model_.edit(cursor, 0, typed, Model::kTyping);
                }
            }
            key(Qt::Key_unknown, {}, typed);
            editDone("typing");
            break;
        }
        case 2:
            model_.edit(from, to - from, QStringLiteral("\r\n"), Model::kInsert);
            key(Qt::Key_Return);
            editDone("Enter");
            break;
        case 3:
        case 4:
            backspace(cursor, from, to);
            key(Qt::Key_Backspace);
            editDone("Backspace");
            break;
        case 5:
            deleteKey(cursor, from, to);
            key(Qt::Key_Delete);
            editDone("Delete");
            break;
        case 6: { // a word at a time
            const bool back = in.byte() & 1;
            qsizetype a = from;
            qsizetype b = to;
            if (from == to) {
                (back ? a : b) = back ? previousWord(cursor) : nextWord(cursor);
            }
            model_.edit(a, b - a, QString(), Model::kOther);
            key(back ? Qt::Key_Backspace : Qt::Key_Delete, Qt::ControlModifier);
            editDone("a word removed");
            break;
        }
        case 7:
        case 8: { // caret moves, with Shift or without
            static const Qt::Key kKeys[] = {Qt::Key_Left,   Qt::Key_Right,   Qt::Key_Up,
                                            Qt::Key_Down,   Qt::Key_Home,    Qt::Key_End,
                                            Qt::Key_PageUp, Qt::Key_PageDown};
            const std::uint8_t which = in.byte();
            Qt::KeyboardModifiers modifiers;
            if (which & 0x10) {
                modifiers |= Qt::ShiftModifier;
            }
            if (which & 0x20) {
                modifiers |= Qt::ControlModifier;
            }
            key(kKeys[which % std::size(kKeys)], modifiers);
            settledCaret("a caret move");
            break;
        }
        case 9: { // a selection set from outside, anywhere
            const qsizetype length = text.size() + 1;
            const qsizetype anchor = in.unit() % length;
            const qsizetype position = in.unit() % length;
            box_.setSelection(anchor, position);
            check(box_.anchorPosition() == settled(text, anchor), "anchor set from outside");
            check(box_.cursorPosition() == settled(text, position), "caret set from outside");
            break;
        }
        case 10:
            if (roomy) {
                const QString inserted = textArg(in);
                model_.edit(from, to - from, withCrLf(inserted), Model::kInsert);
                box_.insertText(inserted);
                editDone("insertText");
            }
            break;
        case 11:
            if (roomy) {
                const qsizetype length = text.size() + 1;
                qsizetype a = in.unit() % length;
                qsizetype b = in.unit() % length;
                if (a > b) {
                    std::swap(a, b);
                }
                const QString inserted = textArg(in);
                if (trace()) {
                    std::fprintf(stderr, "replaceRange %lld %lld %s\n", static_cast<long long>(a),
                                 static_cast<long long>(b),
                                 inserted.toUtf8().toPercentEncoding().constData());
                }
                model_.edit(a, b - a, withCrLf(inserted), Model::kInsert);
                box_.replaceRange(a, b, inserted);
                editDone("replaceRange");
            }
            break;
        case 12:
            if (roomy) { // a paste
                const QString pasted = textArg(in);
                QGuiApplication::clipboard()->setText(pasted);
                // As QPlainTextEdit: a text that is there, even if empty,
                // replaces the selection; no text at all changes nothing.
                const QString offered = QGuiApplication::clipboard()->text();
                if (!offered.isNull() && (!offered.isEmpty() || from < to)) {
                    model_.edit(from, to - from, withCrLf(offered), Model::kInsert);
                }
                key(Qt::Key_V, Qt::ControlModifier);
                editDone("paste");
            }
            break;
        case 13: { // cut or copy
            const bool cut = in.byte() & 1;
            const QString selected = text.mid(from, to - from);
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            if (cut) {
                model_.edit(from, to - from, QString(), Model::kOther);
            }
            key(cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
            check(QGuiApplication::clipboard()->text() ==
                      (from < to ? selected : QStringLiteral("before")),
                  "the clipboard after a cut or copy");
            if (cut) {
                editDone("cut");
            }
            break;
        }
        case 14:
            model_.edit(from, to - from, QString(), Model::kOther);
            box_.deleteSelection();
            editDone("deleteSelection");
            break;
        case 15:
        case 16:
            model_.undo();
            if (in.byte() & 1) {
                key(Qt::Key_Z, Qt::ControlModifier);
            } else {
                box_.undo();
            }
            undoDone("undo");
            break;
        case 17:
            model_.redo();
            if (in.byte() & 1) {
                key(Qt::Key_Y, Qt::ControlModifier);
            } else {
                key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            }
            undoDone("redo");
            break;
        case 18:
            if (roomy) { // a run of words long enough for a line of the long kind
                const int words = 1 + in.byte() % 64;
                QString run;
                for (int i = 0; i < words; ++i) {
                    run += QStringLiteral("word%1 ").arg(i * 7919 % 1000);
                }
                model_.edit(from, to - from, run, Model::kInsert);
                box_.insertText(run);
                editDone("a long run");
            }
            break;
        case 19:
            if (in.byte() % 8 == 0) { // rarely: all new text, no history
                const QString given = textArg(in);
                box_.setText(given);
                model_.reset(given);
                compare("setText");
            } else {
                key(Qt::Key_A, Qt::ControlModifier);
                check(box_.selectionStart() == 0 && box_.selectionEnd() == text.size(),
                      "select all");
            }
            break;
        }
        compare("after an operation");
        if (trace()) {
            std::fprintf(stderr, "op %d: %s caret %lld anchor %lld%s\n", op,
                         box_.text().toUtf8().toPercentEncoding().constData(),
                         static_cast<long long>(box_.cursorPosition()),
                         static_cast<long long>(box_.anchorPosition()),
                         slicesPending() ? ", slices pending" : "");
        }
        whileSlicesPend(code / 20u);
    }

    // The costly checks, at the end of an input: painting, and the rows the
    // box kept through all the edits: in a line of up to 1024 units those of
    // QTextLayout, in a longer one those the box finds when given the same
    // text afresh (with the same measures of the characters).
    void finish() {
        QImage image(box_.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        box_.render(&painter);
        painter.end();

        const std::vector<qsizetype> kept = rowsOf(box_);
        const QString text = box_.text();
        box_.setText(QString(text));
        model_.reset(text);
        std::vector<qsizetype> afresh = rowsOf(box_, true);
        withTextLayoutRows(text, afresh);
        if (kept != afresh) {
            std::size_t i = 0;
            while (i < kept.size() && i < afresh.size() && kept[i] == afresh[i]) {
                ++i;
            }
            std::fprintf(stderr, "rows part at row %zu (of %zu kept, %zu afresh) in %s\n", i,
                         kept.size(), afresh.size(),
                         box_.text().toUtf8().toPercentEncoding().constData());
            quillmark::fuzz::fail("the rows kept through the edits");
        }
    }

    // Puts QTextLayout's rows in `rows` (each row's start and end, line by
    // line) for every line of up to 1024 units.
    void withTextLayoutRows(const QString& text, std::vector<qsizetype>& rows) const {
        constexpr qsizetype kLaidOutWhole = 1024;
        std::vector<qsizetype> out;
        std::size_t at = 0; // in `rows`
        for (qsizetype start = 0;;) {
            const qsizetype end = lineEndOf(text, start);
            std::size_t next = at; // the first row of the next line
            while (next < rows.size() && rows[next] <= end) {
                next += 2;
            }
            if (end - start > kLaidOutWhole) {
                out.insert(out.end(), rows.begin() + static_cast<std::ptrdiff_t>(at),
                           rows.begin() + static_cast<std::ptrdiff_t>(next));
            } else {
                QTextLayout layout(text.mid(start, end - start), box_.font());
                QTextOption option;
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                option.setTextDirection(Qt::LayoutDirectionAuto);
                layout.setTextOption(option);
                layout.beginLayout();
                std::vector<qsizetype> starts;
                for (QTextLine line = layout.createLine(); line.isValid();
                     line = layout.createLine()) {
                    line.setLineWidth(box_.textArea().width());
                    starts.push_back(start + line.textStart());
                }
                layout.endLayout();
                for (std::size_t row = 0; row < starts.size(); ++row) {
                    out.push_back(starts[row]);
                    out.push_back(row + 1 < starts.size() ? starts[row + 1] : end);
                }
            }
            at = next;
            const qsizetype lineBreak = breakAt(text, end);
            if (lineBreak == 0) {
                break;
            }
            start = end + lineBreak;
        }
        rows = std::move(out);
    }

    // Where every row starts and ends, as the box has them; with
    // `eachLineInOneGo`, the row of each line's end is asked for first, so
    // that a long line the box has not wrapped yet is wrapped in one go from
    // its start (and not a row at a time, each going on from the last).
    static std::vector<qsizetype> rowsOf(TextBox& box, bool eachLineInOneGo = false) {
        const QString text = box.text();
        std::vector<qsizetype> rows;
        for (qsizetype pos = 0;;) {
            if (eachLineInOneGo && (pos == 0 || breakBefore(text, pos) > 0)) {
                (void)box.rowStartOf(lineEndOf(text, pos));
            }
            const qsizetype start = box.rowStartOf(pos);
            const qsizetype end = box.rowEndOf(pos);
            rows.push_back(start);
            rows.push_back(end);
            if (const qsizetype lineBreak = breakAt(text, end)) {
                pos = end + lineBreak;
            } else if (end >= box.length()) {
                break;
            } else {
                check(end > pos, "an empty row inside a line");
                pos = end;
            }
        }
        return rows;
    }

  private:
    // Whether the box has slices of a long line to wrap toward the caret: its
    // zero timer (the only timer of the box that runs at 0 ms) is registered.
    bool slicesPending() {
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&box_);
        return std::any_of(timers.begin(), timers.end(),
                           [](const auto& timer) { return timer.interval == 0; });
    }

    // After an operation that left slices pending: the rows read meanwhile
    // against a fresh box, then turns of the event loop. `turns` is the
    // operation byte divided by 20 (0 to 12): from 4 to 7, the rows of the
    // caret and the anchor are read first (so each choice of turns below
    // meets rows found on demand once, and slices left to themselves twice
    // or more); modulo 4, it is no turn, one, four, or as many as the slices
    // take.
    void whileSlicesPend(unsigned turns) {
        if (!slicesPending()) {
            return;
        }
        fresh_.setText(box_.text());
        fresh_.setSelection(box_.anchorPosition(), box_.cursorPosition());
        compareRowsInView();
        if (turns / 4u == 1u) {
            compareRowsAt(box_.cursorPosition());
            compareRowsAt(box_.anchorPosition());
            compareRect(box_.cursorPosition(), box_.characterRectAnywhere(box_.cursorPosition()));
        }
        constexpr int kUntilTheEnd = 100000; // turns: far more than a line of this size needs
        const int wanted = std::array{0, 1, 4, kUntilTheEnd}[turns % 4u];
        int turned = 0;
        while (turned < wanted && slicesPending()) {
            QCoreApplication::processEvents();
            ++turned;
        }
        if (trace()) {
            std::fprintf(stderr, "slices pending: %d turns of %d wanted, %s\n", turned, wanted,
                         slicesPending() ? "still pending" : "ended");
        }
        check(!slicesPending() || turned < kUntilTheEnd, "slices that never end");
        if (turned > 0 && !slicesPending()) {
            check(caretInView(), "the view after the slices ended");
        }
        compare("while slices pend");
    }

    // Where `pos` is drawn in the box (`rect`, in the box's coordinates) and
    // in the fresh box, each taken from the top of the box's first row in
    // view: the same rectangle, but for a pixel up or down where the rows'
    // tops, a fraction of a pixel apart, are rounded on their own.
    void compareRect(qsizetype pos, QRect rect) {
        const qsizetype top = box_.topRowStart();
        const QRect boxTop = box_.characterRectAnywhere(top);
        const QRect freshTop = fresh_.characterRectAnywhere(top);
        const QRect fresh = fresh_.characterRectAnywhere(pos);
        const int dy = (rect.top() - boxTop.top()) - (fresh.top() - freshTop.top());
        if (rect.left() != fresh.left() || rect.width() != fresh.width() || std::abs(dy) > 1 ||
            std::abs(rect.height() - fresh.height()) > 1) {
            std::fprintf(stderr, "position %lld: box %d,%d %dx%d, fresh %d,%d %dx%d from the top\n",
                         static_cast<long long>(pos), rect.x(), rect.y() - boxTop.top(),
                         rect.width(), rect.height(), fresh.x(), fresh.y() - freshTop.top(),
                         fresh.width(), fresh.height());
            std::fprintf(stderr,
                         "its row: box %lld to %lld (top %lld), fresh %lld to %lld; caret %lld\n",
                         static_cast<long long>(box_.rowStartOf(pos)),
                         static_cast<long long>(box_.rowEndOf(pos)), static_cast<long long>(top),
                         static_cast<long long>(fresh_.rowStartOf(pos)),
                         static_cast<long long>(fresh_.rowEndOf(pos)),
                         static_cast<long long>(box_.cursorPosition()));
            quillmark::fuzz::fail("where a character is drawn while slices pend");
        }
    }

    void compareRowsAt(qsizetype pos) {
        check(box_.rowStartOf(pos) == fresh_.rowStartOf(pos) &&
                  box_.rowEndOf(pos) == fresh_.rowEndOf(pos),
              "a row read while slices pend");
    }

    // The row starts from the view's top on: the first `count` rows, or as
    // many as the text has.
    std::vector<qsizetype> rowsFromTop(std::size_t count) const {
        const QString& text = model_.text();
        std::vector<qsizetype> starts;
        for (qsizetype pos = box_.topRowStart(); starts.size() < count;) {
            starts.push_back(pos);
            const qsizetype end = box_.rowEndOf(pos);
            if (const qsizetype lineBreak = breakAt(text, end)) {
                pos = end + lineBreak;
            } else if (end >= text.size()) {
                break;
            } else {
                pos = end;
            }
        }
        return starts;
    }

    // The rows in view and the one below, each where the fresh box has it,
    // and where their first characters, the caret and the anchor are drawn.
    void compareRowsInView() {
        const auto rows = static_cast<std::size_t>(box_.rowsInView()) + 1;
        for (const qsizetype start : rowsFromTop(rows)) {
            compareRowsAt(start);
            check(fresh_.rowStartOf(start) == start, "a row in view while slices pend");
            compareRect(start, box_.characterRect(start));
        }
        for (const qsizetype pos : {box_.cursorPosition(), box_.anchorPosition()}) {
            if (const QRect rect = box_.characterRect(pos); !rect.isNull()) {
                compareRect(pos, rect);
            }
        }
    }

    // Whether the caret's row is one of the rows the view shows whole.
    bool caretInView() const {
        const std::vector<qsizetype> shown =
            rowsFromTop(static_cast<std::size_t>(box_.rowsInView()));
        return std::find(shown.begin(), shown.end(), box_.rowStartOf(box_.cursorPosition())) !=
               shown.end();
    }

    // QUILLMARK_FUZZ_TRACE=1 prints every operation and what it left.
    static bool trace() {
        static const bool on = qEnvironmentVariableIntValue("QUILLMARK_FUZZ_TRACE") == 1;
        return on;
    }

    void key(Qt::Key code, Qt::KeyboardModifiers modifiers = {}, const QString& typed = {}) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, typed);
        QApplication::sendEvent(&box_, &press);
    }

    // Up to 15 units of text, any units but mostly letters and line breaks.
    static QString textArg(ByteReader& in) {
        QString out;
        for (int n = in.byte() % 16; n > 0; --n) {
            out += QChar(in.textUnit());
        }
        return out;
    }

    void backspace(qsizetype cursor, qsizetype from, qsizetype to) {
        const QString& text = model_.text();
        if (from < to) {
            model_.edit(from, to - from, QString(), Model::kOther);
        } else if (cursor > 0) {
            if (const qsizetype lineBreak = breakBefore(text, cursor)) {
                model_.edit(cursor - lineBreak, lineBreak, QString(), Model::kOther);
            } else {
                const bool pair = cursor >= 2 && text[cursor - 1].isLowSurrogate() &&
                                  text[cursor - 2].isHighSurrogate();
                const qsizetype n = pair ? 2 : 1;
                model_.edit(cursor - n, n, QString(), Model::kBackspace);
            }
        }
    }

    void deleteKey(qsizetype cursor, qsizetype from, qsizetype to) {
        const QString& text = model_.text();
        if (from < to) {
            model_.edit(from, to - from, QString(), Model::kOther);
        } else if (const qsizetype lineBreak = breakAt(text, cursor)) {
            model_.edit(cursor, lineBreak, QString(), Model::kOther);
        } else if (cursor < text.size()) {
            const qsizetype start = lineStartOf(text, cursor);
            const QStringView line =
                QStringView(text).sliced(start, lineEndOf(text, cursor) - start);
            model_.edit(cursor, start + plain::nextCharacter(line, cursor - start) - cursor,
                        QString(), Model::kDelete);
        }
    }

    qsizetype nextWord(qsizetype pos) const {
        const QString& text = model_.text();
        if (const qsizetype lineBreak = breakAt(text, pos)) {
            return pos + lineBreak;
        }
        const qsizetype end = lineEndOf(text, pos);
        return pos + plain::nextWord(QStringView(text).sliced(pos, end - pos), 0);
    }

    qsizetype previousWord(qsizetype pos) const {
        const QString& text = model_.text();
        if (const qsizetype lineBreak = breakBefore(text, pos)) {
            return pos - lineBreak;
        }
        const qsizetype start = lineStartOf(text, pos);
        return start +
               plain::previousWord(QStringView(text).sliced(start, pos - start), pos - start);
    }

    void editDone(const char* what) {
        compare(what);
        if (trace() && model_.changed() && box_.cursorPosition() != model_.caret()) {
            std::fprintf(stderr, "%s: caret %lld, model %lld\n", what,
                         static_cast<long long>(box_.cursorPosition()),
                         static_cast<long long>(model_.caret()));
        }
        check(!model_.changed() ||
                  (box_.cursorPosition() == model_.caret() && !box_.hasSelection()),
              "the caret after an edit");
    }

    void undoDone(const char* what) {
        compare(what);
        check(!model_.changed() ||
                  (box_.cursorPosition() == model_.caret() && !box_.hasSelection()),
              "the caret after an undo or a redo");
    }

    void settledCaret(const char* what) {
        const QString& text = model_.text();
        for (const qsizetype pos : {box_.cursorPosition(), box_.anchorPosition()}) {
            check(pos >= 0 && pos <= text.size(), what);
            check(settled(text, pos) == pos, "a caret inside a line break or a pair");
        }
    }

    void compare(const char* what) {
        const QString& text = model_.text();
        const QString& shown = box_.text();
        if (!quillmark::fuzz::same(
                std::u16string_view(reinterpret_cast<const char16_t*>(shown.utf16()),
                                    static_cast<std::size_t>(shown.size())),
                std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size())))) {
            std::fprintf(stderr, "after %s: box %s, model %s\n", what,
                         shown.toUtf8().toPercentEncoding().constData(),
                         text.toUtf8().toPercentEncoding().constData());
            quillmark::fuzz::fail("the texts differ");
        }
        check(box_.isUndoAvailable() == model_.canUndo(), "whether undo is there");
        check(box_.isRedoAvailable() == model_.canRedo(), "whether redo is there");
        // One line more than the breaks: each CR, each LF, less each CR LF
        // counted twice (counted by Qt's functions, which the fuzzer does not
        // trace unit by unit as it traces this file's loops).
        const qsizetype lines =
            1 + text.count(u'\r') + text.count(u'\n') - text.count(QStringLiteral("\r\n"));
        check(box_.lineCount() == lines, "the number of lines");
        check(box_.textView().isWide() == model_.wide(), "the width the text is held in");
        settledCaret(what);
    }

    TextBox box_;
    TextBox fresh_; // given the box's text and caret, to compare rows with
    Model model_;
};

// The application and the session live as long as the process and are not
// torn down at its exit, where Qt's own globals go in an order of their own.
Session& session() {
    static int argc = 1;
    static char name[] = "fuzz_textbox";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static auto* const app = new QApplication(argc, argv);
    static auto* const kept = new Session;
    (void)app;
    return *kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session& box = session();
    ByteReader in(data, size);
    box.start(in.byte());
    while (!in.done()) {
        box.run(in);
    }
    if (quillmark::fuzz::everyCheck() || quillmark::fuzz::hashOf(data, size) % 8 == 0) {
        box.finish();
    }
    return 0;
}
