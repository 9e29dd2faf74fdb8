#pragma once

class TForm1;

// Creates the window's 34 controls from the layout table, in creation order,
// and links their tab order and click handlers.
void BuildLayout(TForm1& form);
