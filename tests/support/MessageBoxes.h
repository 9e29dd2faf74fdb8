#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// What a message box showed when it opened.
struct SeenBox {
    QString title;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon;
    bool mainWindowVisible;
};

// Whether the program's main window shows, for SeenBox; unset where a test has none.
inline std::function<bool()> MainWindowShows;

using Answer = std::function<void(QMessageBox&)>;

// Runs action; every message box that opens meanwhile is recorded and then
// answered. A box that an answer leaves open fails the test and is closed.
std::vector<SeenBox> WithBoxes(const std::function<void()>& action, const Answer& answer);

// The ways a player dismisses a box.
Answer PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
Answer ClickTheButton();
Answer UseTheCloseBox();
