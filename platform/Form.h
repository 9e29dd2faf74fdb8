#pragma once

#include <QColor>
#include <QObject>
#include <QWidget>

class QScrollArea;

using TObject = QObject;

// A top-level window whose controls sit on a client area of the form's colour.
// Where the window is smaller than the controls' extent, scroll bars appear;
// where it is larger, the colour shows beyond them. Sizes are Qt's
// device-independent pixels, so a high-density screen scales the whole form.
class TForm : public QWidget {
public:
    TForm();

    // The parent of every control of the form.
    QWidget* Client() const { return client_; }

    // The colour of the client area wherever no opaque control covers it.
    void SetColor(const QColor& color);

protected:
    // Called once all controls exist: the scroll range becomes their extent.
    void FitScrollRangeToControls();

private:
    QScrollArea* scroller_;
    QWidget* client_;
};
