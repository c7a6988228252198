// SPDX-License-Identifier: Apache-2.0
#pragma once
// Shell completion scripts for pictomill-render, written from its option table and the effect
// catalogue, so they offer exactly what the parser takes. The build writes them with
// "pictomill-render --completion bash" (and zsh) and installs them where each shell looks.

#include <QString>
#include <optional>

namespace pictomill {

// The script for "bash" or "zsh"; nothing for another shell.
std::optional<QString> CompletionScript(const QString& shell);

} // namespace pictomill
