#pragma once

#include "Edit.h"

#include <QLineEdit>
#include <QObject>
#include <QStringList>

// Every text the widget itself takes, in order; kept until the box goes.
inline QStringList* RecordShownTexts(TEdit& edit) {
    auto* shown = new QStringList;
    QObject::connect(&edit, &QLineEdit::textChanged, &edit,
                     [shown](const QString& text) { shown->append(text); });
    QObject::connect(&edit, &QObject::destroyed, [shown] { delete shown; });
    return shown;
}
