// The windows' figures, through real widgets: each figure and its references are
// timed by turns, from the event to the box painted.
#include "bench/ui/window_bench.h"

#include "bench/support/report.h"
#include "bench/support/timing.h"
#include "bench/ui/custom_box_estimate.h"
#include "bench/ui/rig.h"
#include "bench/ui/samples.h"
#include "bench/ui/turns.h"
#include "core/decoder.h"
#include "core/recorder.h"
#include "ui/box_text.h"
#include "ui/form1.h"
#include "ui/key_press_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

namespace quillmark::bench {

namespace {

constexpr qsizetype kMiB = qsizetype{1} << 20;
constexpr qsizetype kLineWidth = 80;
constexpr int kRounds = 7;

void setText(QPlainTextEdit& box, const QString& text) {
    ui::setBoxText(box, ui::toU16String(text));
}

QString hexInLines(qsizetype length) {
    return inLines(hexLine(length), kLineWidth);
}

// A key press in a box, the caret put at its end or start before each run; the
// run ends when the box has painted.
Timed keyPress(QPlainTextEdit& box, PaintProbe& paints, bool atEnd) {
    return {[&box, &paints, atEnd] {
                if (atEnd) {
                    caretToEnd(box);
                } else {
                    caretToStart(box);
                }
                paints.paintNow();
            },
            [&box, &paints] {
                pressKey(box);
                check(paints.paintNow(), "no paint after a key press");
            }};
}

// Qt's own box given a text to show: cleared and painted before each run; the
// run ends when it has painted the text.
Timed plainBoxShows(PlainBox& plain, const QString& shown) {
    return {[&plain] {
                plain.box->clear();
                plain.paints->paintNow();
            },
            [&plain, &shown] {
                plain.box->setPlainText(shown);
                check(plain.paints->paintNow(), "no paint of the plain box");
            }};
}

Reference ref(std::string name, double seconds) {
    return Reference{std::move(name), seconds, {}};
}

std::string vs(double seconds, double limit) {
    return formatSeconds(seconds) + " (limit " + formatSeconds(limit) + ")";
}

} // namespace

void benchKeyPresses(Report& report) {
    Window line;
    setText(*line.form->inp, hexLine(kMiB));
    Window lines;
    setText(*lines.form->inp, hexInLines(kMiB));
    Window huge;
    setText(*huge.form->inp, hexInLines(16 * kMiB));
    Window small;
    setText(*small.form->inp, hexLine(kLineWidth));
    PlainBox plain;
    setText(*plain.box, hexLine(kMiB));

    const qsizetype lineBefore = lengthOf(*line.form->inp);
    const qsizetype linesBefore = lengthOf(*lines.form->inp);
    ui::KeyPressBox& inp = *line.form->inp;
    PaintProbe& paints = *line.inpPaints;
    double keyAtEnd = 0;

    for (const bool atEnd : {true, false}) {
        const std::string caret = atEnd ? "caret at end" : "caret at start";
        const auto t = byTurns(kRounds, {keyPress(inp, paints, atEnd),
                                         keyPress(*plain.box, *plain.paints, atEnd),
                                         keyPress(*small.form->inp, *small.inpPaints, atEnd)});
        report.add({"key, 1 MiB on one line, " + caret,
                    t[0],
                    0,
                    "",
                    {ref("Qt's box wrapping anywhere, same key", t[1]),
                     ref("inp holding a short line, same key", t[2])}});
        report.target("key, 1 MiB on one line, " + caret + " < 50 ms", vs(t[0], 0.050),
                      t[0] < 0.050);
        if (atEnd) {
            keyAtEnd = t[0];
        }
    }

    const double estimate = customBoxKeyPress(hexLine(kMiB), *line.form->inp, kRounds);
    report.add({"estimate: own box, key in a 1 MiB line",
                estimate,
                0,
                "",
                {ref("inp, key at end (above)", keyAtEnd)}});

    struct Lines {
        const char* what;
        Window& window;
    };
    for (const Lines& held : {Lines{"1 MiB", lines}, Lines{"16 MiB", huge}}) {
        for (const bool atEnd : {true, false}) {
            const std::string name = std::string("key, ") + held.what + " in 80-char lines, " +
                                     (atEnd ? "caret at end" : "caret at start");
            const auto t =
                byTurns(kRounds, {keyPress(*held.window.form->inp, *held.window.inpPaints, atEnd),
                                  keyPress(*small.form->inp, *small.inpPaints, atEnd)});
            report.add({name, t[0], 0, "", {ref("inp holding a short line, same key", t[1])}});
            report.target(name + " < 5 ms", vs(t[0], 0.005), t[0] < 0.005);
        }
    }

    check(lengthOf(*line.form->inp) == lineBefore + 2 * kRounds, "key presses lost (one line)");
    check(lengthOf(*lines.form->inp) == linesBefore + 2 * kRounds, "key presses lost (lines)");
}

void benchHexToString(Report& report) {
    struct Input {
        const char* what;
        QString hex;
    };
    for (const Input& input :
         {Input{"HEX To String, 1 MiB hex of prose, one line", hexLine(kMiB)},
          Input{"HEX To String, 1 MiB of any codes, one line", hexOfAnyCodes(kMiB)}}) {
        Window window;
        setText(*window.form->inp, input.hex);
        window.inpPaints->paintNow();

        const std::u16string hex = ui::toU16String(input.hex);
        const core::CodeTables& tables = window.form->converter().state().tables;
        const std::u16string decoded = core::decodeHexPairs(hex, tables);
        const QString shown = ui::toQString(decoded);
        PlainBox plain;

        const auto t =
            byTurns(kRounds, {{nullptr,
                               [&] {
                                   QTest::mouseClick(window.form->Command1, Qt::LeftButton);
                                   check(window.outPaints->paintNow(),
                                         "no paint of out after HEX To String");
                               }},
                              {nullptr, [&] { keep(core::decodeHexPairs(hex, tables).size()); }},
                              plainBoxShows(plain, shown)});
        check(ui::boxText(*window.form->out) == decoded, "HEX To String showed a wrong text");
        check(decoded.size() == hex.size() / 2, "not every pair decoded");

        report.add({input.what,
                    t[0],
                    static_cast<double>(hex.size() / 2),
                    "pairs",
                    {ref("the decoder alone (core), same text", t[1]),
                     ref("Qt's box given the decoded text", t[2])}});
        report.target(std::string(input.what) + " < 300 ms", vs(t[0], 0.300), t[0] < 0.300);
    }
}

void benchPaste(Report& report) {
    const QString hex = hexLine(kMiB);
    const QString hexLines = hexInLines(kMiB);
    Window line;
    Window lines;
    PlainBox plain;

    const auto pasteOf = [](QPlainTextEdit& box, PaintProbe& paints, const QString& text,
                            const std::function<void()>& clear) -> Timed {
        return {[&box, &paints, &text, clear] {
                    clear();
                    QGuiApplication::clipboard()->setText(text);
                    paints.paintNow();
                },
                [&box, &paints, &text] {
                    pasteInto(box);
                    check(paints.paintNow(), "no paint after a paste");
                    check(lengthOf(box) == text.size(), "the paste did not arrive whole");
                }};
    };
    const auto t =
        byTurns(kRounds,
                {pasteOf(*line.form->inp, *line.inpPaints, hex, [&] { line.form->Label1_Click(); }),
                 pasteOf(*plain.box, *plain.paints, hex, [&] { plain.box->clear(); }),
                 pasteOf(*lines.form->inp, *lines.inpPaints, hexLines,
                         [&] { lines.form->Label1_Click(); })});

    report.add({"paste 1 MiB on one line into inp",
                t[0],
                0,
                "",
                {ref("Qt's box wrapping anywhere, same paste", t[1]),
                 ref("1 MiB in 80-char lines pasted into inp", t[2])}});
    report.target("paste 1 MiB on one line, to the first paint < 500 ms", vs(t[0], 0.500),
                  t[0] < 0.500);
}

void benchStringToHex(Report& report) {
    constexpr std::size_t kCodes = 1'000'000;
    struct Shape {
        const char* what;
        std::size_t lineLength;
    };
    for (const Shape shape : {Shape{"on one line", 0}, Shape{"in lines of 64", 64}}) {
        Window window;
        for (std::int16_t code : typedCodes(kCodes, shape.lineLength)) {
            window.form->inp_KeyPress(code);
        }
        const std::u16string& strHex = window.form->converter().state().strHex;
        const std::u16string display = core::displayText(strHex);
        const QString shown = ui::toQString(display);
        PlainBox plain;

        const auto t =
            byTurns(kRounds, {{nullptr,
                               [&] {
                                   QTest::mouseClick(window.form->convert, Qt::LeftButton);
                                   check(window.outPaints->paintNow(),
                                         "no paint of out after String To HEX");
                               }},
                              {nullptr, [&] { keep(core::displayText(strHex).size()); }},
                              plainBoxShows(plain, shown)});
        check(ui::boxText(*window.form->out) == display, "String To HEX showed a wrong text");

        report.add({std::string("String To HEX, 1M codes ") + shape.what,
                    t[0],
                    static_cast<double>(kCodes),
                    "codes",
                    {ref("the display text alone (core)", t[1]),
                     ref("Qt's box given the same text", t[2])}});
    }
}

} // namespace quillmark::bench
