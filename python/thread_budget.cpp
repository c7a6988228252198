#include "thread_budget.h"

#include <mutex>
#include <set>

#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

std::mutex budgetMutex;
std::multiset<int> budgetsAsked; // of the renders now running that asked for one

// Under budgetMutex. 0 is the engine's "one thread per core".
void ApplySmallestBudget() {
    SetThreadsPerPass(budgetsAsked.empty() ? 0 : *budgetsAsked.begin());
}

} // namespace

TScopedThreadBudget::TScopedThreadBudget(std::optional<int> threads)
    : threads_(threads) {
    if (!threads_)
        return;
    const std::lock_guard lock(budgetMutex);
    budgetsAsked.insert(*threads_);
    ApplySmallestBudget();
}

TScopedThreadBudget::~TScopedThreadBudget() {
    if (!threads_)
        return;
    const std::lock_guard lock(budgetMutex);
    budgetsAsked.erase(budgetsAsked.find(*threads_));
    ApplySmallestBudget();
}

} // namespace pictomill
