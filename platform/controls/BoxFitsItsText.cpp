#include "BoxFitsItsText.h"

#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

int WrapWidth(int screenWidth) {
    return screenWidth / 2;
}

void FitBoxToText(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    label->setWordWrap(false);
    const int natural = label->sizeHint().width();
    const int width = std::min(natural, WrapWidth(box.screen()->geometry().width()));
    label->setWordWrap(true);
    label->setFixedWidth(width);
    QLayout* layout = box.layout();
    layout->invalidate();
    layout->activate();
    const int boxWidth = layout->totalMinimumSize().width();
    box.setFixedSize(boxWidth, layout->hasHeightForWidth() ? layout->totalHeightForWidth(boxWidth)
                                                           : layout->totalMinimumSize().height());
}
