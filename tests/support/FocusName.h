#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

// The focused control's name; empty where no control has the focus.
inline QString FocusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}
