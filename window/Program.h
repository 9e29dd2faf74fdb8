#pragma once

// What the program sets up before it creates its window: the font
// substitutes and the error box with its "." rule.
void InitializeProgram();
