#pragma once

#include "ui/textbox/text_box.h"

#include <cstdint>
#include <functional>

namespace quillmark::ui {

// The input box: a text box with a key-press event. The handler sees the code
// of every key press that yields a character, and of every character an input
// method commits, before the box applies it.
class KeyPressBox : public textbox::TextBox {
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
