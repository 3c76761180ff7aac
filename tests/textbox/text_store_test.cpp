// The text store: exact text, and line starts kept right by every edit.
#include "tests/textbox/unit_text_checks.h"
#include "ui/textbox/text_store.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using quillmark::textbox::TextStore;
using quillmark::textbox::TextView;
using quillmark::textbox::UnitText;
using quillmark::textbox::checks::arrayOf;
using quillmark::textbox::checks::capacityOf;
using quillmark::textbox::checks::fitsOneByte;

namespace {

QString whole(const TextStore& store) {
    return store.text().toString();
}

QList<qsizetype> startsOf(const TextStore& store) {
    QList<qsizetype> starts;
    for (qsizetype line = 0; line < store.lineCount(); ++line) {
        starts.append(store.lineStart(line));
    }
    return starts;
}

// Line starts found by reading the text from its first unit on.
QList<qsizetype> startsByReading(const QString& text) {
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' ||
            (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) {
            starts.append(i + 1);
        }
    }
    return starts;
}

} // namespace

class TextStoreTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void linesOfText_data();
    void linesOfText();
    void randomEditsKeepLineStarts();
    void wholeTextChangesHands();
    void gapReadyAfterAWholeText();
    void wideUnitInALongLine_data();
    void wideUnitInALongLine();
};

void TextStoreTest::linesOfText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QString() << QStringList{QString()};
    QTest::newRow("CR LF, lone CR, lone LF")
        << QStringLiteral("a\r\nb\rc\nd") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
    QTest::newRow("LF CR is two breaks")
        << QStringLiteral("a\n\rb") << QStringList{u"a"_qs, QString(), u"b"_qs};
    QTest::newRow("break at the end opens a line")
        << QStringLiteral("a\r") << QStringList{u"a"_qs, QString()};
    QTest::newRow("other separators are text")
        << QStringLiteral("a\u2028b\u2029c\u0085d") << QStringList{u"a\u2028b\u2029c\u0085d"_qs};
}

void TextStoreTest::linesOfText() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    TextStore store;
    store.setText(text);
    QCOMPARE(whole(store), text);
    QStringList found;
    for (qsizetype line = 0; line < store.lineCount(); ++line) {
        found.append(store.lineText(line).toString());
    }
    QCOMPARE(found, lines);
}

// The line of `pos` as a reading of the text from its start finds it.
qsizetype lineByReading(const QList<qsizetype>& starts, qsizetype pos) {
    return static_cast<qsizetype>(std::upper_bound(starts.begin(), starts.end(), pos) -
                                  starts.begin()) -
           1;
}

void TextStoreTest::randomEditsKeepLineStarts() {
    // Edits that join and split CR LF pairs, insert and remove breaks, at the
    // ends and in the middle, near the last edit and far from it, some long
    // enough to make the store grow; between them, reads of every kind. After
    // each edit the store's text is the model's, its line starts those of a
    // fresh reading, and the change names the lines that changed.
    QString longPiece;
    for (int i = 0; i < 300; ++i) {
        longPiece += (i % 7 == 3) ? u"\r\n"_qs : (i % 11 == 5 ? u"\r"_qs : u"abcd"_qs);
    }
    // A wide unit one time in 66: the store widens, and narrows again when
    // the whole text is replaced by one that fits one byte a unit.
    const QString pieces[] = {u"\r"_qs,   u"\n"_qs,  u"\r\n"_qs,   u"ab"_qs,  u"x\ry"_qs,
                              u"\n\r"_qs, QString(), u"\u00A0"_qs, longPiece, u"\u0416\r\n"_qs};
    QRandomGenerator random(20261218);
    TextStore store;
    QString model;
    bool wide = false;
    qsizetype lastPos = 0;
    for (int step = 0; step < 6000; ++step) {
        const auto size = static_cast<int>(model.size());
        // Half of the edits near the last one, as typing goes.
        const qsizetype pos =
            random.bounded(2) == 0
                ? random.bounded(size + 1)
                : std::clamp<qsizetype>(lastPos + random.bounded(9) - 4, 0, model.size());
        const int removable = static_cast<int>(std::min<qsizetype>(3, model.size() - pos));
        const qsizetype removed =
            random.bounded(20) == 0 ? model.size() - pos : random.bounded(removable + 1);
        // The long piece one time in 33.
        const int piece = random.bounded(66);
        const QString& inserted = pieces[piece == 65 ? 9 : (piece % 33 == 32 ? 8 : piece % 8)];
        const QList<qsizetype> before = startsOf(store);

        TextStore::Change change;
        const bool byView = random.bounded(2) == 0;
        if (byView) {
            change = store.replace(pos, removed, TextView(inserted));
        } else {
            UnitText taken;
            UnitText given = inserted;
            change = store.replace(pos, removed, std::move(given), &taken);
            QCOMPARE(taken.toString(), model.mid(pos, removed));
            QCOMPARE(taken.isWide(), wide); // handed back in the width it was held in
        }
        const bool wholeText = !byView && pos == 0 && removed == model.size();
        model.replace(pos, removed, inserted);
        wide = wholeText ? !fitsOneByte(model) : wide || !fitsOneByte(inserted);
        QCOMPARE(store.isWide(), wide);
        lastPos = pos + inserted.size();

        // Reads that leave the gap in place, and reads that move it.
        QCOMPARE(store.size(), model.size());
        for (int read = 0; read < 4; ++read) {
            const auto from =
                static_cast<qsizetype>(random.bounded(static_cast<int>(model.size()) + 1));
            const qsizetype to = from + random.bounded(static_cast<int>(model.size() - from) + 1);
            QCOMPARE(store.copy(from, to), model.mid(from, to - from));
            if (from < model.size()) {
                QCOMPARE(store.at(from), model.at(from));
            }
            QCOMPARE(store.insideLineBreak(from), from > 0 && from < model.size() &&
                                                      model[from - 1] == u'\r' &&
                                                      model[from] == u'\n');
            if (read == 0) {
                QCOMPARE(store.view(from, to).toString(), model.mid(from, to - from));
                QCOMPARE(store.copyUnits(from, to).toString(), model.mid(from, to - from));
            }
        }
        if (step % 50 == 0) {
            QCOMPARE(whole(store), model); // closes the gap
        }

        const QList<qsizetype> after = startsOf(store);
        const QList<qsizetype> expected = startsByReading(model);
        QCOMPARE(after, expected);
        const auto probe =
            static_cast<qsizetype>(random.bounded(static_cast<int>(model.size()) + 1));
        QCOMPARE(store.lineOf(probe), lineByReading(expected, probe));
        QCOMPARE(store.lineOf(model.size()), expected.size() - 1);
        for (qsizetype line = 0; line < store.lineCount(); line += 1 + line / 3) {
            const qsizetype limit = line + 1 < expected.size() ? expected[line + 1] : model.size();
            qsizetype end = limit;
            if (end > expected[line] && (model[end - 1] == u'\n' || model[end - 1] == u'\r')) {
                --end;
                if (end > expected[line] && model[end] == u'\n' && model[end - 1] == u'\r') {
                    --end;
                }
            }
            QCOMPARE(store.lineLimit(line), limit);
            QCOMPARE(store.lineEnd(line), end);
        }
        // The lines before the change kept their starts, the lines behind it
        // moved by the change's length.
        QCOMPARE(before.size() - change.oldLines, after.size() - change.newLines);
        for (qsizetype line = 0; line < change.firstLine; ++line) {
            QCOMPARE(after[line], before[line]);
        }
        const qsizetype delta = inserted.size() - removed;
        for (qsizetype line = change.firstLine + change.oldLines; line < before.size(); ++line) {
            QCOMPARE(after[line - change.oldLines + change.newLines], before[line] + delta);
        }
    }
}

void TextStoreTest::wholeTextChangesHands() {
    // Replacing the whole text, taking it and setting it move the array: the
    // text handed in is the one held, and the one handed back the one held
    // before. A wide text that fits one byte a unit is narrowed instead.
    const QString texts[] = {u"one\r\ntwo\rthr\u00E9e"_qs, u"one\r\ntwo\rthr\u0113e"_qs};
    for (const QString& text : texts) {
        const bool wide = !fitsOneByte(text);
        TextStore store;
        // Held by someone else too, as a paste's text is by the clipboard:
        // the store neither copies nor grows it.
        const QByteArray narrow = text.toLatin1();
        UnitText pasted = wide ? UnitText(text) : UnitText::fromNarrow(narrow);
        const void* array = arrayOf(pasted);
        store.replace(0, 0, std::move(pasted), nullptr);
        QCOMPARE(arrayOf(store.text()), array);
        QCOMPARE(store.isWide(), wide);
        QCOMPARE(store.lineCount(), 3);

        store.replace(3, 0, TextView(u"!"_qs)); // an edit opens a gap; text() closes it
        QString expected = text;
        expected.insert(3, u'!');
        QCOMPARE(whole(store), expected);
        UnitText taken;
        store.replace(0, store.size(), UnitText(), &taken);
        QCOMPARE(taken.toString(), expected);
        QCOMPARE(taken.isWide(), wide);
        QCOMPARE(store.size(), 0);
        QCOMPARE(store.lineCount(), 1);
        QCOMPARE(whole(store), QString());

        store.setText(std::move(taken));
        QCOMPARE(store.lineCount(), 3);
        QCOMPARE(store.lineText(2).toString(), text.sliced(text.size() - 5));
        const UnitText all = store.takeText();
        QCOMPARE(all.toString(), expected);
        QCOMPARE(store.size(), 0);
        QCOMPARE(store.lineCount(), 1);
    }
    // A text handed in as UTF-16 that fits one byte a unit is held so.
    TextStore store;
    store.setText(UnitText(u"caf\u00E9\r\n"_qs));
    QVERIFY(!store.isWide());
    QCOMPARE(whole(store), u"caf\u00E9\r\n"_qs);
    QCOMPARE(store.lineCount(), 2);
}

void TextStoreTest::gapReadyAfterAWholeText() {
    // A paste into an empty box or over all of its text, and the undo of
    // Ctrl+A Delete, hand the store a whole text with the caret at its end:
    // the gap opens there as the text is taken, so that the first keys after
    // it grow and move nothing, in either width.
    for (const char16_t unit : {u'a', u'\u0416'}) {
        for (const bool overOldText : {false, true}) {
            TextStore store;
            if (overOldText) {
                store.setText(u"old\r\ntext"_qs);
            }
            const QString expected(100'000, QChar(unit));
            store.replace(0, store.size(), QString(100'000, QChar(unit)), nullptr); // no one else's
            const void* array = arrayOf(store.text());
            const qsizetype capacity = capacityOf(store.text());
            store.replace(store.size(), 0, TextView(u"b"_qs));
            store.replace(store.size(), 0, TextView(u"\r\n"_qs));
            QCOMPARE(arrayOf(store.text()), array);
            QCOMPARE(capacityOf(store.text()), capacity);
            QCOMPARE(whole(store), expected + u"b\r\n"_qs);
            QCOMPARE(store.lineCount(), 2);
        }
    }
    // A wide text someone else holds too (the clipboard of this process) is
    // not copied for it: it stays shared until an edit, which leaves the
    // other holder's text as it was. One that fits one byte a unit is
    // narrowed: the store's copy is half its size.
    for (const char16_t unit : {u'x', u'\u0416'}) {
        TextStore store;
        const QString clipboard(1000, QChar(unit));
        store.replace(0, 0, QString(clipboard), nullptr);
        QCOMPARE(store.isWide(), unit > 0xFF);
        if (store.isWide()) {
            QCOMPARE(arrayOf(store.text()), clipboard.constData());
        }
        store.replace(store.size(), 0, TextView(u"y"_qs));
        QCOMPARE(whole(store), clipboard + u"y"_qs);
        QCOMPARE(clipboard, QString(1000, QChar(unit)));
    }
}

void TextStoreTest::wideUnitInALongLine_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("place"); // 0 the start, 1 the middle, 2 the end of the line

    const QString units[] = {u"\u0100"_qs, u"\u20AC"_qs, u"\U0001F600"_qs};
    const char* places[] = {"start", "middle", "end"};
    for (const QString& unit : units) {
        for (int place = 0; place < 3; ++place) {
            QTest::addRow("U+%04X at the %s", unit.at(0).unicode(), places[place]) << unit << place;
        }
    }
}

void TextStoreTest::wideUnitInALongLine() {
    // A long line of one byte a unit between two short ones; a wide unit
    // typed, pasted (with line breaks), removed, put back (undo) and removed
    // again (redo) at its start, middle and end. The text widens at the first
    // and stays wide; every read agrees with the text, unit for unit.
    QFETCH(QString, unit);
    QFETCH(int, place);

    QString line;
    for (int i = 0; line.size() < 50'000; ++i) {
        line += u"w\u00E9rd%1 "_qs.arg(i);
    }
    QString model = u"first\r\n"_qs + line + u"\r\nlast"_qs;
    TextStore store;
    store.setText(model);
    QVERIFY(!store.isWide());
    const qsizetype lineStart = 7;
    const qsizetype pos = lineStart + (place == 0 ? 0 : place == 1 ? line.size() / 2 : line.size());

    const auto check = [&](const char* step) {
        const char* what = step;
        QVERIFY2(store.size() == model.size(), what);
        QVERIFY2(store.lineCount() == startsByReading(model).size(), what);
        QVERIFY2(startsOf(store) == startsByReading(model), what);
        QVERIFY2(store.copy(pos - 3 * (pos > 3), std::min(model.size(), pos + 5)) ==
                     model.mid(pos - 3 * (pos > 3),
                               std::min(model.size(), pos + 5) - (pos - 3 * (pos > 3))),
                 what);
        QVERIFY2(store.lineText(1).toString() ==
                     model.sliced(lineStart, store.lineEnd(1) - lineStart),
                 what);
        QVERIFY2(whole(store) == model, what);
        QVERIFY2(store.at(pos) == model.at(pos), what);
    };

    store.replace(pos, 0, TextView(unit)); // typed
    model.insert(pos, unit);
    QVERIFY(store.isWide());
    QVERIFY(store.view(pos, pos + unit.size()).isWide());
    check("typed");

    const QString pasted = unit + u"\r\nx"_qs + unit;
    store.replace(pos, 0, TextView(pasted));
    model.insert(pos, pasted);
    check("pasted");

    UnitText removed;
    store.replace(pos, pasted.size() + unit.size(), UnitText(), &removed);
    QCOMPARE(removed.toString(), pasted + unit);
    model.remove(pos, pasted.size() + unit.size());
    QVERIFY(store.isWide()); // no pass over the text to find that it would fit again
    check("removed");

    store.replace(pos, 0, std::move(removed), nullptr); // undone
    model.insert(pos, pasted + unit);
    check("undone");

    store.replace(pos, pasted.size() + unit.size(), TextView(QString())); // redone
    model.remove(pos, pasted.size() + unit.size());
    check("redone");

    // The whole text replaced by one that fits: narrow again.
    UnitText all;
    store.replace(0, store.size(), UnitText(QString(model)), &all);
    QVERIFY(all.isWide());
    QVERIFY(!store.isWide());
    check("whole text");
}

QTEST_APPLESS_MAIN(TextStoreTest)
#include "text_store_test.moc"
