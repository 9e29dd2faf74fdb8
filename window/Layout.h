#pragma once

#include <QString>

class QWidget;
class TForm1;

// The Qt resource holding the background photograph of the layout.
inline constexpr char BackgroundPicture[] = ":/assets/background.jpg";

// Gives the window its own properties from the window row, then creates its
// 34 controls from the layout table, in creation order, and links their tab
// order and click handlers.
void BuildLayout(TForm1& form);

// The accessible description the layout gives this control.
QString DesignedDescription(const QWidget& control);
