#pragma once

// Exits with code 1 and one line on stderr that names the limit (ulimit -s,
// -v or -u) when the threads that the program and Qt run at once cannot all
// start; Qt would wait for good on a thread of its own that never ran. Call it
// first in main, before any other thread. Under an address-space limit (ulimit -v)
// it also has every thread allocate from the main heap, as arenas of their own
// would take most of such a limit. The check's threads and stacks are gone
// when it returns.
void ExitUnlessThreadsCanStart();
