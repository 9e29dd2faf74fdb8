#pragma once

#include <QColor>
#include <QObject>
#include <QRect>
#include <QWidget>

class QScrollArea;
class TFormClient;

using TObject = QObject;

// A top-level window whose controls sit on a client area of the form's colour.
// Where the window is smaller than the controls' extent, scroll bars appear;
// where it is larger, the colour shows beyond them. Sizes are Qt's
// device-independent pixels, so a high-density screen scales the whole form.
// The form has no minimum size; under X11 its maximum is its controls' extent
// or the whole virtual screen, whichever is larger. It handles no key itself: it scrolls by its
// scroll bars and the mouse wheel, and by moving the focus to a control out of
// view. Shown where its frame would reach beyond its screen's available area,
// it is moved in, and shrunk to that area if need be.
class TForm : public QWidget {
    Q_OBJECT

public:
    TForm();

    // The parent of every control of the form.
    QWidget* Client() const;

    // The colour of the client area wherever no opaque control covers it. It is
    // the form's background only: the controls keep the application's palette.
    void SetColor(const QColor& color);

protected:
    // Called once all controls exist: the scroll range becomes their extent.
    void FitScrollRangeToControls();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitMaximumSize();

    QScrollArea* scroller_;
    TFormClient* client_;
};

// The top-left corner of the visible part of the client area, scrolled just far
// enough to show the whole control, or its top-left part where it is larger.
QPoint ScrolledToShow(QRect visible, QRect control);
