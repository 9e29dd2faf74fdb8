#include "MessageBox.h"

#include "BoxFitsItsText.h"
#include "CloseWhenWindowGone.h"
#include "Edit.h"
#include "KeepsTheKeyboard.h"
#include "PlaceOnShow.h"
#include "WindowFrame.h"
#include "WindowGeometry.h"
#include "WindowSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace {

class PlatformMessageBox : public QMessageBox {
public:
    // A lone button is also the escape button, which keeps the close box
    // working; a box without a cancel button then only has to ignore Escape.
    PlatformMessageBox(Icon icon, const QString& title, const QString& text, bool escapeDismisses)
        : QMessageBox(icon, title, text), escapeDismisses_(escapeDismisses) {
        // Created before it is first placed: the window system then puts the
        // client area where it is asked to, whatever frame it has learnt of.
        create();
        RequestFrameExtents(*this);
        KeepWithinMaximumSize(*this);
    }

    void Run() {
        if (auto* buttons = findChild<QDialogButtonBox*>())
            buttons->setCenterButtons(true);
        for (QAbstractButton* button : this->buttons())
            button->setIcon(QIcon());
        const QPointer<QWidget> previous = QApplication::activeWindow();
        const bool wayland = OnWayland();
        // A compositor keeps a box above its window only when told whose box it is.
        if (QWidget* behind = previous ? previous.data() : ShownWindow(); wayland && behind) {
            windowHandle()->setTransientParent(behind->windowHandle());
            new KeepsTheKeyboard(*this, *behind);
        }
        // The window behind the box shows the texts written so far.
        ShowPendingEditTexts();
        const CloseWhenWindowGone closed(*this, true);
        // Without a parent the box stands on the screen rather than on a window.
        exec();
        // Without a window manager (or with a strict one) nothing else reactivates it;
        // a compositor gives the focus back itself, and refuses to be asked.
        if (previous && previous->isVisible() && !wayland)
            previous->activateWindow();
    }

protected:
    bool event(QEvent* event) override {
        // QMessageBox would size itself again at every layout request, with its
        // own wrap width; the box keeps the size it was given when shown.
        if (event->type() == QEvent::LayoutRequest)
            // NOLINTNEXTLINE(bugprone-parent-virtual-call): past QMessageBox on purpose, as above.
            return QDialog::event(event);
        return QMessageBox::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!escapeDismisses_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    // Sent before the box is mapped, so it opens in its place at its size.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (event->spontaneous())
            return;
        FitBoxToText(*this);
        PlaceOnShow(*this, [size = size()](QRect available, QMargins frame, qreal scale) {
            return QRect(CentredClientPosition(available, frame, size, scale), size);
        });
    }

private:
    // The first visible window that is not a box: the one the box is about.
    QWidget* ShownWindow() const {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this && window->isVisible() && !qobject_cast<QDialog*>(window))
                return window;
        return nullptr;
    }

    bool escapeDismisses_;
};

} // namespace

void ShowInformationBox(const QString& text, InformationButton button, const QString& spoken) {
    const bool ok = button == InformationButton::Ok;
    PlatformMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, ok);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        label && !spoken.isEmpty())
        label->setAccessibleName(spoken);
    // The caption is set here because a desktop theme may otherwise say "&OK".
    QPushButton* only = box.addButton(ok ? QMessageBox::Ok : QMessageBox::Yes);
    only->setText(ok ? QStringLiteral("OK") : QStringLiteral("&Yes"));
    box.setDefaultButton(only);
    box.Run();
}

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

QString ErrorBoxDescriptionOf(const std::exception& error) {
    const auto* described = dynamic_cast<const ErrorBoxDescription*>(&error);
    return described ? described->Description : QString();
}

void ShowErrorBox(const QString& title, const QString& text, const QString& description) {
    PlatformMessageBox box(QMessageBox::Critical, title, text, true);
    box.setAccessibleDescription(description);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    // A screen reader speaks the focused button with its description.
    ok->setAccessibleDescription(description);
    box.setDefaultButton(ok);
    box.Run();
}
