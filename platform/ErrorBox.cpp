/*
 * Ends an error message with a full stop where needed and, as a separate step, shows text in a
 * modal box.
 */
#include "ErrorBox.h"

#include "ModalBox.h"

#include <QMessageBox>
#include <QPushButton>

std::string ErrorBoxText(const std::string& message) {
    // Unsigned, so bytes from 0x80 up also count as after "."; "Failed!" stays unchanged, as "!"
    // (0x21) sorts before "." (0x2E).
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

void ShowErrorBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    RunModal(box);
}
