#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

class QObject;

// The text of another program's X11 selection (CLIPBOARD, PRIMARY or XdndSelection), read
// over a connection of this program's own, so that the GUI thread never waits for the owner.
//
// The owner has SelectionAnswerMs for its first answer and again for each piece of a long
// (INCR) transfer, SelectionTransferMs for all of it, and may send at most SelectionMostBytes.
inline constexpr int SelectionAnswerMs = 1000;
inline constexpr int SelectionTransferMs = 5000;
inline constexpr qsizetype SelectionMostBytes = qsizetype{256} << 20;
// Reads beyond this many at once are refused at once: each holds an X connection.
inline constexpr int SelectionReadsAtOnce = 4;

using SelectionDone = std::function<void(std::optional<QByteArray> utf8)>;
// Runs a step of the read (the owner's answers, and done with them), so that an error that
// escapes it is handled as an event handler's.
using SelectionStepRunner = void (*)(const std::function<void()>& step);

// True on the xcb platform, where other programs' selections are read here, not by Qt.
bool ReadsForeignSelections();

// Asks for the selection's text as UTF-8 and returns at once. done runs once, later, on the
// GUI thread: with the owner's bytes, or with nullopt when the owner refuses, goes, breaks the
// protocol, sends too much or runs out of time. It never runs once context is gone.
void ReadForeignSelection(const char* selection, QObject* context, SelectionDone done,
                          SelectionStepRunner run);
