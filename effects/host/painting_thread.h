// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where an effect's worker body runs: on a thread of Qt's global thread pool.
//
// Qt's raster engine cuts every fill of more than about a hundred spans into pieces, hands them
// to that pool and waits for them, unless the painting thread is one of the pool's own. A run
// that paints thousands of mid-sized translucent shapes would pay a thread wake-up and a wait
// for each of them, more than the pieces gain: Painting 1 runs a third faster from a pool
// thread. Our own parallel passes use threads of their own and are not affected.

#include <functional>

namespace pictomill {

// Starts work on a thread of Qt's global pool and returns at once; ended runs on that thread
// after the work, once the pool has its size back. The pool is one thread larger while the work
// runs, so the work never queues behind the pool's other tasks and
// painting elsewhere still finds the threads it splits its fills over. The work starts with a
// generator state of 0, as on a thread of its own, whatever an earlier task left on that pool
// thread. Neither may throw: a worker catches its own failures and reports them.
void StartOnPaintingThread(std::function<void()> work, std::function<void()> ended);

} // namespace pictomill
