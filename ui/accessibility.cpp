#include "ui/accessibility.h"

#include "ui/click_label.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/key_press_box.h"
#include "ui/option_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace quillmark::ui {

namespace {

QString withoutAccessKeys(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(u'&')
        .replace(u'\x01', u'&');
}

// A separator option. The four options are not auto-exclusive, since the
// converter sets each one's state itself, and Qt reports a checkable button
// that is not auto-exclusive as a check box. They are one group of radio
// buttons all the same, and are reported as such; the checked one is the
// selected one. Pressing or toggling one
// clicks it, as the mouse does, so that the converter's click handler chooses
// the separator and sets the states of all four.
class OptionAccessible : public QAccessibleWidget {
  public:
    explicit OptionAccessible(QRadioButton* option)
        : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            // The caption, not the panel's title that a plain widget would take.
            return withoutAccessKeys(option()->text());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = option()->isChecked();
        state.pressed = option()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << toggleAction() << pressAction();
        }
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == toggleAction() || actionName == pressAction()) {
            if (widget()->isEnabled()) {
                option()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QRadioButton* option() const { return static_cast<QRadioButton*>(widget()); }
};

// The "Clear" label: it looks like a link and runs an operation when clicked,
// so it is a link that assistive technology can press.
class ClickLabelAccessible : public QAccessibleWidget {
  public:
    explicit ClickLabelAccessible(ClickLabel* label)
        : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return label()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
        }
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            if (widget()->isEnabled()) {
                label()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
};

// Qt asks for the object's class first and then for each base class in turn;
// for each class name it asks its own factory before this one, and the first
// interface returned is the object's. So this factory answers for the
// program's own classes: for Qt's classes, Qt's own answer comes first.
QAccessibleInterface* accessibleInterface(const QString& className, QObject* object) {
    if (className == QLatin1StringView(OptionButton::staticMetaObject.className())) {
        if (auto* option = qobject_cast<OptionButton*>(object)) {
            return new OptionAccessible(option);
        }
    } else if (className == QLatin1StringView(ClickLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<ClickLabel*>(object)) {
            return new ClickLabelAccessible(label);
        }
    } else if (className == QLatin1StringView(Form2::staticMetaObject.className())) {
        // A top-level window of its own, not a pane of the main window. Its
        // name is its caption.
        if (auto* about = qobject_cast<Form2*>(object)) {
            return new QAccessibleWidget(about, QAccessible::Window);
        }
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(accessibleInterface);
        installed = true;
    }
}

void describeControls(Form1& form1) {
    // Without names of their own, both boxes would be called after the
    // panel's caption.
    form1.inp->setAccessibleName(QStringLiteral("Input"));
    form1.inp->setAccessibleDescription(
        QStringLiteral("Type text here to record its character codes for String To HEX, "
                       "or type hexadecimal codes for HEX To String"));
    form1.out->setAccessibleName(QStringLiteral("Output"));
    form1.out->setAccessibleDescription(
        QStringLiteral("The result of String To HEX or HEX To String; read-only"));
    form1.Label1->setAccessibleDescription(
        QStringLiteral("Empties the input box, the output box and the recorded codes"));
}

void describeControls(Form2& form2) {
    form2.Text1->setAccessibleName(QStringLiteral("About text"));
    form2.Text1->setAccessibleDescription(
        QStringLiteral("The program's name and version, its author and its licence"));
}

} // namespace quillmark::ui
