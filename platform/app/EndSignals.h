#pragma once

// SIGTERM, SIGHUP and SIGINT ask the program to end. They are caught from
// before Qt starts, so that they end start-up as well; a signal that the
// process inherited as ignored stays ignored.

// Catches the end signals; each one sets EndSignalled and writes a byte to
// EndSignalPipe. Once only; nothing when the pipe cannot be made.
void CatchEndSignals();

// The pipe's read end, readable once an end signal has come, or -1.
int EndSignalPipe();

// Reads what the end signals wrote, so that the pipe waits again.
void DrainEndSignalPipe();

// Gives the signals back their actions from before and closes the pipe.
void ReleaseEndSignals();

// True once an end signal has come. Cheap enough for every step of a long
// loop; any thread may ask.
bool EndSignalled();

// Waits until fd can be read without blocking; false, at once, when the
// program is asked to end first, which a blocking read would not notice.
bool WaitToRead(int fd);
