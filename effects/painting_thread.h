#pragma once
// Where an effect's worker body runs: on a thread of Qt's global thread pool.
//
// Qt's raster engine cuts every fill of more than about a hundred spans into pieces, hands them
// to that pool and waits for them, unless the painting thread is one of the pool's own. A run
// that paints thousands of mid-sized translucent shapes pays a thread wake-up and a wait for
// each of them, more than the pieces gain: Painting 1 ran a third faster from a pool thread.
// Our own parallel passes use threads of their own and are not affected.

#include <functional>

namespace pictomill {

// Runs work on a thread of Qt's global pool and returns when it has ended, rethrowing what it
// threw. The calling thread's effect generator state goes with the work and comes back with it,
// so the work draws exactly the numbers it would have drawn here. The pool is one thread larger
// while the work runs: painting elsewhere still finds the threads it splits its fills over.
void RunOnPaintingThread(const std::function<void()>& work);

} // namespace pictomill
