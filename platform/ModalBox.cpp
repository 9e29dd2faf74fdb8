#include "ModalBox.h"

#include "Edit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

void RunModal(QMessageBox& box) {
    const QPointer<QWidget> previous = QApplication::activeWindow();
    // The window behind the box shows the texts written so far.
    ShowPendingEditTexts();
    box.exec();
    // Without a window manager (or with a strict one) nothing else reactivates it.
    if (previous && previous->isVisible())
        previous->activateWindow();
}
