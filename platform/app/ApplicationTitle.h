#pragma once

#include <QString>

// The title for a program file: its name after the last "/", cut at the
// first ".", every character after the first in lower case.
QString ApplicationTitleFromPath(const QString& programFile);
