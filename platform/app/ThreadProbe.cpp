#include "ThreadProbe.h"

#include "SayOnTerminal.h"
#include "StartUpWork.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>

namespace {

// The start-up workers, Qt's X event reader and its D-Bus thread.
constexpr int ThreadsAtOnce = StartUpWork::Workers + 2;

std::mutex threadsHeld;

void* HoldThread(void*) {
    const std::lock_guard lock(threadsHeld);
    return nullptr;
}

// The limit, in MiB, or -1 when there is none.
long long LimitMiB(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return static_cast<long long>(limit.rlim_cur >> 20);
}

std::size_t DefaultStackSize() {
    std::size_t stack = 0;
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
    }
    return stack;
}

// Whether one more stack fits in the address space, asked while the threads
// that did start still hold theirs.
bool StackFits(std::size_t stack) {
    void* room =
        mmap(nullptr, stack, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    munmap(room, stack);
    return true;
}

[[noreturn]] void ExitForThreads(int error, std::size_t stack, bool stackFits) {
    rlimit processes{};
    const long long addressSpace = LimitMiB(RLIMIT_AS);
    if (addressSpace >= 0 && !stackFits) {
        SayOnTerminal("cannot start its threads: %d stacks of %zu MiB (ulimit -s) do not fit "
                      "in the address-space limit of %lld MiB (ulimit -v)",
                      ThreadsAtOnce, stack >> 20, addressSpace);
    } else if (error == EAGAIN && getrlimit(RLIMIT_NPROC, &processes) == 0 &&
               processes.rlim_cur != RLIM_INFINITY) {
        SayOnTerminal("cannot start its threads: the limit of %llu processes (ulimit -u) "
                      "is reached",
                      static_cast<unsigned long long>(processes.rlim_cur));
    } else {
        SayOnTerminal("cannot start its threads: %s", std::strerror(error));
    }
    std::_Exit(1);
}

} // namespace

void ExitUnlessThreadsCanStart() {
    // glibc reserves 64 MiB of address space for each thread's malloc arena (twice that for a
    // moment, to align it). Under an address-space limit that leaves Qt's own threads no room,
    // so every thread then shares the main heap. A MALLOC_ARENA_MAX of the user's stays.
    if (LimitMiB(RLIMIT_AS) >= 0 && !std::getenv("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 1);
    // Stacks of the default size, as Qt's and the workers' threads have (RLIMIT_STACK's, reserved
    // whole), but the check's own: glibc would keep stacks of its own in its cache when the
    // threads end, and the check would hold their address space for good.
    std::array<pthread_t, ThreadsAtOnce> threads{};
    std::array<void*, ThreadsAtOnce> stacks{};
    int started = 0;
    int error = 0;
    const std::size_t stack = DefaultStackSize();
    bool stackFits = true;
    {
        const std::lock_guard hold(threadsHeld);
        for (; started < ThreadsAtOnce; ++started) {
            pthread_attr_t attributes;
            pthread_attr_init(&attributes);
            if (stack > 0) {
                stacks[started] =
                    mmap(nullptr, stack, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
                if (stacks[started] == MAP_FAILED) {
                    stacks[started] = nullptr;
                    pthread_attr_destroy(&attributes);
                    error = ENOMEM;
                    stackFits = false;
                    break;
                }
                pthread_attr_setstack(&attributes, stacks[started], stack);
            }
            error = pthread_create(&threads[started], &attributes, HoldThread, nullptr);
            pthread_attr_destroy(&attributes);
            if (error != 0) {
                if (stacks[started])
                    munmap(stacks[started], stack);
                stacks[started] = nullptr;
                stackFits = stack == 0 || StackFits(stack);
                break;
            }
        }
    }
    for (int i = 0; i < started; ++i) {
        pthread_join(threads[i], nullptr);
        if (stacks[i])
            munmap(stacks[i], stack);
    }
    if (error != 0)
        ExitForThreads(error, stack, stackFits);
}
