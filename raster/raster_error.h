// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one error type of the raster core. It carries a complete sentence that a front end can show
// as it stands ("cannot create a 40000 x 10 picture: the largest side is 16384 pixels").

#include <stdexcept>
#include <string>

namespace pictomill {

class RasterError : public std::runtime_error {
public:
    explicit RasterError(const std::string& message)
        : std::runtime_error(message) {}
};

} // namespace pictomill
