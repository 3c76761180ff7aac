#include "ui/application.h"
#include "ui/form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quillmark::ui::setUpApplication();

    quillmark::ui::Form1 form1; // loads itself: the start-up sequence runs here
    form1.show();
    return QApplication::exec();
}
