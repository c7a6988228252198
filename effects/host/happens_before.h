// SPDX-License-Identifier: Apache-2.0
#pragma once
// The order that Qt's event queue gives, told to ThreadSanitizer. A step handed to the
// user-interface thread and a worker's end reach that thread through Qt's queue, whose locks
// live in the uninstrumented Qt libraries, so ThreadSanitizer cannot see that everything before
// the posting happens before the event is handled. Marking both ends keeps its reports to real
// races of ours. Outside a ThreadSanitizer build these are empty.

#if defined(__SANITIZE_THREAD__)
#define PICTOMILL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PICTOMILL_TSAN 1
#endif
#endif

#ifdef PICTOMILL_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace pictomill {

// Everything this thread did so far happens before what follows an Acquire of `token`.
inline void HandOverRelease([[maybe_unused]] void* token) {
#ifdef PICTOMILL_TSAN
    __tsan_release(token);
#endif
}

// What this thread does from here on happens after every Release of `token` so far.
inline void HandOverAcquire([[maybe_unused]] void* token) {
#ifdef PICTOMILL_TSAN
    __tsan_acquire(token);
#endif
}

} // namespace pictomill
