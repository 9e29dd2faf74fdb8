// The floor for start-up: a bare Qt window with one label, of the game's
// client size, so that both draw the same backing store. Built twice: with the
// paint probe (ends after its first paint) and without (runs until killed).
#ifdef RAAD_PAINT_PROBE
#include "FirstPaint.h"
#endif

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Raad het woord"));
    label.resize(681, 473);
#ifdef RAAD_PAINT_PROBE
    FirstPaint probe(&label);
#endif
    label.show();
    return application.exec();
}
