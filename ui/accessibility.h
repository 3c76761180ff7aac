#pragma once

namespace quillmark::ui {

class Form1;
class Form2;

// How assistive technology (a screen reader, through AT-SPI on Linux) sees the
// windows: roles and actions of the program's own kinds of control, and names
// and descriptions where a control's caption does not say what it is.

// Installs the accessible interfaces of the program's controls. Call once the
// QApplication exists and before the first window is created.
void installAccessibleInterfaces();

// Names and descriptions of the main window's boxes and of the "Clear" label.
void describeControls(Form1& form1);

// Name and description of the About window's text box.
void describeControls(Form2& form2);

} // namespace quillmark::ui
