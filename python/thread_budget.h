#pragma once
// The cores one Python render's parallel passes may use (render's `threads`). This is the one
// place the module touches the engine's thread budget.
//
// The engine's budget is for the whole process, so renders running side by side in one process
// share it: while any render that asked for a budget runs, the smallest budget asked applies to
// every pass; when none runs, passes have one thread per core again.

#include <optional>

namespace pictomill {

class TScopedThreadBudget {
public:
    // threads: at least 1; nothing leaves the budget as it is.
    explicit TScopedThreadBudget(std::optional<int> threads);
    ~TScopedThreadBudget();
    TScopedThreadBudget(const TScopedThreadBudget&) = delete;
    TScopedThreadBudget& operator=(const TScopedThreadBudget&) = delete;

private:
    std::optional<int> threads_;
};

} // namespace pictomill
