#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// An opaque picture control for a JPEG held in a Qt resource. The picture is
// taken the first time it is drawn, from the start-up work that decoded it on
// a worker (waiting for it if need be) or, without one, decoded there and then;
// it is kept for the control's life and drawn whole, at its natural size from
// the top-left corner, clipped.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    void SetJpegResource(const QString& path) { resource_ = path; }
    const QImage& Picture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    QImage picture_;
    bool decoded_ = false;
};
