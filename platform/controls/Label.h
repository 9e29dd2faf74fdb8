#pragma once

#include <QLabel>

// A transparent single-line label that sizes itself to its text.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent);

    // Call after the text and font are set; keeps the left and top edges.
    void FitToText();
};
