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
// between the CR and the LF of a line break, nor inside a surrogate pair). Where a caret may stand,
// what one Delete removes and where a word ends come from the rules the box
// has (text_rules.h), applied to the model's own string.
//
// Input: one operation per byte (value modulo 20), some followed by their
// argument bytes. After every operation the texts, the caret, the selection
// and whether undo and redo are there must agree; at the end of a share of
// the inputs the box is painted and the rows it kept through the edits are
// compared with those it finds for the same text given afresh.

#include "fuzz/fuzz_input.h"
#include "ui/textbox/text_box.h"
#include "ui/textbox/text_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <memory>
#include <vector>

namespace {

using quillmark::fuzz::ByteReader;
using quillmark::fuzz::check;
using quillmark::textbox::TextBox;
namespace rules = quillmark::textbox::rules;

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

    void reset(const QString& text) {
        text_ = text;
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
            caret_ = settled(text_, step.pos + step.removed);
        }
    }

    void redo() {
        if (done_ < steps_.size()) {
            changed_ = true;
            const Step& step = steps_[done_++];
            text_ = step.after;
            caret_ = settled(text_, step.pos + step.inserted);
        }
    }

  private:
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
        // hidden widget gets its size only when it is shown.
        box_.resize(160, 110);
        box_.show();
    }

    void start() {
        box_.setText(QString());
        model_.reset(QString());
        QGuiApplication::clipboard()->clear();
        compare("start");
    }

    void run(ByteReader& in) {
        const int op = in.byte() % 20;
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
            std::fprintf(stderr, "op %d: %s caret %lld anchor %lld\n", op,
                         box_.text().toUtf8().toPercentEncoding().constData(),
                         static_cast<long long>(box_.cursorPosition()),
                         static_cast<long long>(box_.anchorPosition()));
        }
    }

    // The costly checks, at the end of an input: painting, and the rows the
    // box kept through all the edits against those it finds when given the
    // same text afresh (with the same measures of the characters).
    void finish() {
        QImage image(box_.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        box_.render(&painter);
        painter.end();

        const std::vector<qsizetype> kept = rowsOf(box_);
        box_.setText(QString(box_.text()));
        model_.reset(box_.text());
        const std::vector<qsizetype> afresh = rowsOf(box_);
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

    // Where every row starts and ends, as the box has them.
    static std::vector<qsizetype> rowsOf(TextBox& box) {
        std::vector<qsizetype> rows;
        for (qsizetype pos = 0;;) {
            const qsizetype start = box.rowStartOf(pos);
            const qsizetype end = box.rowEndOf(pos);
            rows.push_back(start);
            rows.push_back(end);
            if (const qsizetype lineBreak = breakAt(box.text(), end)) {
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
            const qsizetype end = lineEndOf(text, cursor);
            const QStringView rest = QStringView(text).sliced(cursor, end - cursor);
            model_.edit(cursor, rules::nextCaretStop(rest, 0), QString(), Model::kDelete);
        }
    }

    qsizetype nextWord(qsizetype pos) const {
        const QString& text = model_.text();
        if (const qsizetype lineBreak = breakAt(text, pos)) {
            return pos + lineBreak;
        }
        const qsizetype end = lineEndOf(text, pos);
        return pos + rules::nextWordStop(QStringView(text).sliced(pos, end - pos), 0);
    }

    qsizetype previousWord(qsizetype pos) const {
        const QString& text = model_.text();
        if (const qsizetype lineBreak = breakBefore(text, pos)) {
            return pos - lineBreak;
        }
        const qsizetype start = lineStartOf(text, pos);
        return start +
               rules::previousWordStop(QStringView(text).sliced(start, pos - start), pos - start);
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
        qsizetype lines = 1;
        for (qsizetype pos = 0; pos < text.size(); ++pos) {
            if (const qsizetype lineBreak = breakAt(text, pos)) {
                ++lines;
                pos += lineBreak - 1;
            }
        }
        check(box_.lineCount() == lines, "the number of lines");
        settledCaret(what);
    }

    TextBox box_;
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
    box.start();
    ByteReader in(data, size);
    while (!in.done()) {
        box.run(in);
    }
    if (quillmark::fuzz::everyCheck() || quillmark::fuzz::hashOf(data, size) % 8 == 0) {
        box.finish();
    }
    return 0;
}
