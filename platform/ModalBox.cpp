#include "ModalBox.h"

#include "Edit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

void RunModal(QMessageBox& box) {
    if (auto* buttons = box.findChild<QDialogButtonBox*>())
        buttons->setCenterButtons(true);
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    const QPointer<QWidget> previous = QApplication::activeWindow();
    // The window behind the box shows the texts written so far.
    ShowPendingEditTexts();
    // Without a parent the box is centred on the screen rather than on a window.
    box.exec();
    // Without a window manager (or with a strict one) nothing else reactivates it.
    if (previous && previous->isVisible())
        previous->activateWindow();
}
