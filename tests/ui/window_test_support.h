#pragma once

#include "ui/box_text.h"
#include "ui/form1.h"
#include "ui/textbox/text_box.h"

#include <QApplication>
#include <QKeySequence>
#include <QStringList>
#include <QTest>
#include <memory>

namespace quillmark::testing {

// Line breaks in expected texts are written as "\n"; the core reads them as CR LF.
inline QString crlf(QString text) {
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The text of a box as the converter reads it.
inline QString textOf(const textbox::TextBox& box) {
    return ui::toQString(ui::boxText(box));
}

inline QString recordingOf(const ui::Form1& form) {
    return ui::toQString(form.converter().state().strHex);
}

// Types a sequence of keys into `target` as real key events. An item in angle
// brackets is one named key with its modifiers ("<Return>", "<Ctrl+V>"); an
// item that starts with '=' is one key event whose text is the rest (a
// surrogate pair, for instance); any other item is typed character by
// character, capitals with Shift held.
inline void typeKeys(QWidget* target, const QStringList& keys) {
    for (const QString& item : keys) {
        if (item.size() > 2 && item.startsWith(u'<') && item.endsWith(u'>')) {
            const QKeySequence sequence = QKeySequence::fromString(item.mid(1, item.size() - 2));
            QVERIFY2(sequence.count() == 1, qPrintable(item));
            QTest::keyClick(target, sequence[0].key(), sequence[0].keyboardModifiers());
        } else if (item.startsWith(u'=')) {
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, item.mid(1), Qt::NoModifier);
        } else {
            for (const QChar ch : item) {
                const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
                const Qt::KeyboardModifiers modifiers =
                    ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
                QTest::sendKeyEvent(QTest::Click, target, key, QString(ch), modifiers);
            }
        }
    }
}

// A fresh main window, shown and active, for each test function.
inline std::unique_ptr<ui::Form1> showForm1() {
    auto form = std::make_unique<ui::Form1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) {
        qWarning("the main window did not become active");
    }
    return form;
}

} // namespace quillmark::testing
