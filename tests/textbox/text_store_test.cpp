// The text store: exact text, and line starts kept right by every edit.
#include "ui/textbox/text_store.h"

#include <QRandomGenerator>
#include <QTest>

using quillmark::textbox::TextStore;
using quillmark::textbox::withCrLfBreaks;

namespace {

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
    void userLineBreaks_data();
    void userLineBreaks();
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
    QCOMPARE(store.text(), text);
    QStringList found;
    for (qsizetype line = 0; line < store.lineCount(); ++line) {
        found.append(store.lineText(line).toString());
    }
    QCOMPARE(found, lines);
}

void TextStoreTest::randomEditsKeepLineStarts() {
    // Edits that join and split CR LF pairs, insert and remove breaks, at the
    // ends and in the middle: after each, the store's text is the model's,
    // and its line starts are those of a fresh reading.
    static const QString pieces[] = {u"\r"_qs,   u"\n"_qs,   u"\r\n"_qs, u"ab"_qs,
                                     u"x\ry"_qs, u"\n\r"_qs, QString(),  u"\u00A0"_qs};
    QRandomGenerator random(20261218);
    TextStore store;
    QString model;
    for (int step = 0; step < 5000; ++step) {
        const auto pos = static_cast<qsizetype>(random.bounded(static_cast<int>(model.size()) + 1));
        const auto removed = static_cast<qsizetype>(
            random.bounded(static_cast<int>(std::min<qsizetype>(3, model.size() - pos)) + 1));
        const QString& inserted = pieces[random.bounded(static_cast<int>(std::size(pieces)))];
        const QList<qsizetype> before = startsOf(store);

        const TextStore::Change change = store.replace(pos, removed, inserted);
        model.replace(pos, removed, inserted);

        QCOMPARE(store.text(), model);
        const QList<qsizetype> after = startsOf(store);
        QCOMPARE(after, startsByReading(model));
        // The change names the lines that changed; the others kept their starts
        // (moved by the change's length behind it).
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

void TextStoreTest::userLineBreaks_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("stored");

    QTest::newRow("no breaks") << QStringLiteral("a\u00A0b\u2028")
                               << QStringLiteral("a\u00A0b\u2028");
    QTest::newRow("each kind becomes CR LF")
        << QStringLiteral("1\n2\r3\r\n4") << QStringLiteral("1\r\n2\r\n3\r\n4");
    QTest::newRow("LF CR is two breaks") << QStringLiteral("\n\r") << QStringLiteral("\r\n\r\n");
    QTest::newRow("break at the end") << QStringLiteral("z\r") << QStringLiteral("z\r\n");
}

void TextStoreTest::userLineBreaks() {
    QFETCH(QString, entered);
    QFETCH(QString, stored);
    QCOMPARE(withCrLfBreaks(entered), stored);
    QCOMPARE(withCrLfBreaks(QStringView(entered)), stored);
}

QTEST_APPLESS_MAIN(TextStoreTest)
#include "text_store_test.moc"
