// The floor for start-up: a bare Qt window with one label.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Raad het woord"));
    FirstPaint probe(&label);
    label.show();
    return application.exec();
}
