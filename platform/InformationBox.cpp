#include "InformationBox.h"

#include "ModalBox.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A lone button is also the escape button, which keeps the close box working;
// a box without a cancel button then only has to ignore Escape itself.
class InformationMessageBox : public QMessageBox {
public:
    explicit InformationMessageBox(bool escapeDismisses) : escapeDismisses_(escapeDismisses) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!escapeDismisses_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    bool escapeDismisses_;
};

} // namespace

void ShowInformationBox(const QString& text, InformationButton button) {
    const bool ok = button == InformationButton::Ok;
    InformationMessageBox box(ok);
    box.setWindowTitle(QStringLiteral("Information"));
    box.setIcon(QMessageBox::Information);
    box.setText(text);
    // The caption is set here because a desktop theme may otherwise say "&OK".
    QPushButton* only = box.addButton(ok ? QMessageBox::Ok : QMessageBox::Yes);
    only->setText(ok ? QStringLiteral("OK") : QStringLiteral("&Yes"));
    box.setDefaultButton(only);
    RunModal(box);
}
