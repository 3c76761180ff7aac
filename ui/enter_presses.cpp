#include "ui/enter_presses.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace quillmark::ui {

namespace {

class EnterPresses : public QObject {
  public:
    explicit EnterPresses(QAbstractButton& button) : QObject(&button), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &button_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // The keypad's Enter comes with the keypad modifier; Enter with
            // Ctrl, Alt or Shift is left to the button.
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (button_.isEnabled()) {
                    button_.click();
                }
                return true;
            }
        }
        return false;
    }

  private:
    QAbstractButton& button_;
};

} // namespace

void pressOnEnter(QAbstractButton& button) {
    button.installEventFilter(new EnterPresses(button)); // owned by the button
}

} // namespace quillmark::ui
