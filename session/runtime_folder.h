// SPDX-License-Identifier: Apache-2.0
#pragma once
// Qt wants a private runtime folder even offscreen, and warns on every start when the session has
// none (a plain ssh or CI shell, a batch job, a Dask worker). The headless front ends (the
// renderer, the Python module) give it one quietly before they make their application object.

namespace pictomill {

// Sets XDG_RUNTIME_DIR to a folder of the user's own under the temporary folder, unless it is
// set already.
void EnsureRuntimeFolder();

} // namespace pictomill
