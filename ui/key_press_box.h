#pragma once

#include <QPlainTextEdit>
#include <cstdint>
#include <functional>

namespace quillmark::ui {

// A multi-line text box with a key-press event: the handler sees the code of
// every key press that yields a character, and of every character an input
// method commits, before the box applies it.
class KeyPressBox : public QPlainTextEdit {
    Q_OBJECT

  public:
    using KeyPressHandler = std::function<void(std::int16_t& KeyAscii)>;

    explicit KeyPressBox(QWidget* parent = nullptr);

    void setKeyPressHandler(KeyPressHandler handler) { onKeyPress_ = std::move(handler); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    template <typename Codes> void raiseKeyPress(const Codes& codes);

    KeyPressHandler onKeyPress_;
};

} // namespace quillmark::ui
