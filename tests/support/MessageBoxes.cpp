#include "MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class BoxWatcher : public QObject {
public:
    BoxWatcher(std::vector<SeenBox>& seen, const Answer& answer) : seen_(seen), answer_(answer) {
        qApp->installEventFilter(this);
    }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            QStringList buttons;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            seen_.push_back({box->windowTitle(), box->text(), buttons, box->icon(),
                             MainWindowShows && MainWindowShows()});
            QTimer::singleShot(0, box, [box, answer = answer_] { answer(*box); });
            QTimer::singleShot(3000, box, [box] {
                ADD_FAILURE() << "the box stayed open: " << box->text().toStdString();
                box->done(0);
            });
        }
        return false;
    }

private:
    std::vector<SeenBox>& seen_;
    Answer answer_;
};

} // namespace

std::vector<SeenBox> WithBoxes(const std::function<void()>& action, const Answer& answer) {
    std::vector<SeenBox> seen;
    BoxWatcher watcher(seen, answer);
    action();
    return seen;
}

Answer PressKey(int key, Qt::KeyboardModifiers modifiers) {
    return [key, modifiers](QMessageBox& box) {
        QTest::keyClick(box.windowHandle(), static_cast<Qt::Key>(key), modifiers);
    };
}

Answer ClickTheButton() {
    return [](QMessageBox& box) { QTest::mouseClick(box.buttons().constFirst(), Qt::LeftButton); };
}

// The window system's close request, as the title bar's close box sends it.
Answer UseTheCloseBox() {
    return [](QMessageBox& box) { box.windowHandle()->close(); };
}
