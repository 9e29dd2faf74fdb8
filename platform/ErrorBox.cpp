#include "ErrorBox.h"

#include "ModalBox.h"

#include <QMessageBox>
#include <QPushButton>

void ShowErrorBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    RunModal(box);
}
