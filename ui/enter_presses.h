#pragma once

class QAbstractButton;

namespace quillmark::ui {

// Makes Enter and the keypad's Enter press `button` while it has the focus, as
// Space does. Qt does that only for default and auto-default buttons, which
// draw the default-button frame and make a button the window's default; this
// keeps the button as it is and only reads the key.
void pressOnEnter(QAbstractButton& button);

} // namespace quillmark::ui
