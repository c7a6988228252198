// SPDX-License-Identifier: Apache-2.0
#include "image_argument.h"

#include <string>

namespace py = pybind11;

namespace pictomill {

namespace {

TChannelOrder ChannelOrder(const py::handle& order) {
    if (py::isinstance<py::str>(order)) {
        const std::string name = order.cast<std::string>();
        if (name == "rgb")
            return TChannelOrder::Rgb;
        if (name == "bgr")
            return TChannelOrder::Bgr;
    }
    throw py::value_error("channel_order must be 'rgb' or 'bgr' (OpenCV's), not " +
                          py::repr(order).cast<std::string>());
}

// PIL's image class, when PIL is loaded; a PIL image cannot exist before that.
py::object PilImageClass() {
    const py::object module = py::module_::import("sys").attr("modules").attr("get")("PIL.Image");
    return module.is_none() ? py::object() : py::getattr(module, "Image", py::none());
}

bool IsPilImage(const py::handle& object) {
    const py::object type = PilImageClass();
    return type && !type.is_none() && py::isinstance(object, type);
}

// A PIL image in a mode numpy sees as this module reads arrays: L, RGB and RGBA as they are,
// other 8-bit modes (bilevel, palette, CMYK, YCbCr, ...) converted to grey or to RGB, with
// alpha when they have some. Deeper grey (I;16, I, F) would be clipped by any conversion to
// 8 bits, so it is refused instead.
py::object PilImageFor8Bits(const py::handle& image, const char* argument) {
    const std::string mode = image.attr("mode").cast<std::string>();
    if (mode == "L" || mode == "RGB" || mode == "RGBA")
        return py::reinterpret_borrow<py::object>(image);
    if (mode == "1")
        return image.attr("convert")("L");
    if (mode.rfind('I', 0) == 0 || mode.rfind('F', 0) == 0)
        throw py::value_error(std::string(argument) + " is a PIL image of mode " + mode +
                              ", more than 8 bits a sample: convert it to 'L' or 'RGB' first");
    const bool alpha = mode.find_first_of("Aa") != std::string::npos ||
                       image.attr("info").contains("transparency");
    return image.attr("convert")(alpha ? "RGBA" : "RGB");
}

bool ArrayLike(const py::handle& object) {
    return py::hasattr(object, "__array_interface__") || py::hasattr(object, "__array_struct__") ||
           py::hasattr(object, "__array__") || PyObject_CheckBuffer(object.ptr()) != 0;
}

} // namespace

TImageArgument ImageArgument(const py::handle& image, const char* argument,
                             const py::handle& order) {
    const TChannelOrder asked = ChannelOrder(order);
    py::object array = py::reinterpret_borrow<py::object>(image);
    bool knownRgb = false;
    if (IsPilImage(image)) {
        array = py::module_::import("numpy").attr("asarray")(PilImageFor8Bits(image, argument));
        knownRgb = true;
    } else if (!py::isinstance<py::array>(image) && ArrayLike(image)) {
        array = py::module_::import("numpy").attr("asarray")(image);
    }
    TArrayLayout layout = CheckPictureArray(array, argument);
    layout.Order = knownRgb ? TChannelOrder::Rgb : asked;
    return {py::reinterpret_borrow<py::array>(array), layout};
}

TArrayLayout ResultLayout(const TImageArgument& input, const py::handle& alpha,
                          const py::handle& order) {
    TArrayLayout layout = input.Layout;
    layout.Order = ChannelOrder(order);
    if (alpha.is_none())
        return layout;
    if (!py::isinstance<py::bool_>(alpha))
        throw py::value_error("alpha must be True, False or None (as the input), not " +
                              py::repr(alpha).cast<std::string>());
    if (alpha.cast<bool>()) {
        layout.Channels = 4;
        layout.GreyAxis = false;
    } else if (layout.Channels == 4) {
        layout.Channels = 3;
    }
    return layout;
}

} // namespace pictomill
