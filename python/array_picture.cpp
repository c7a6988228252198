// SPDX-License-Identifier: Apache-2.0
#include "array_picture.h"

#include <QRgb>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "raster/parallel_rows.h"

namespace py = pybind11;

namespace pictomill {

namespace {

constexpr const char* Shapes = "H x W (grey), H x W x 3 (RGB) or H x W x 4 (RGBA)";

std::string Described(const py::handle& object) {
    return py::str(py::type::of(object).attr("__name__")).cast<std::string>();
}

std::string ShapeOf(const py::array& array) {
    return py::str(array.attr("shape")).cast<std::string>();
}

// Every alpha sample is 255.
bool IsOpaque(const py::array& array) {
    const auto* base = static_cast<const std::uint8_t*>(array.data());
    for (py::ssize_t y = 0; y < array.shape(0); ++y)
        for (py::ssize_t x = 0; x < array.shape(1); ++x)
            if (base[y * array.strides(0) + x * array.strides(1) + 3 * array.strides(2)] != 255)
                return false;
    return true;
}

// Luma in 0..255 with the BT.601 weights in 16-bit fixed point (they add up to 65536), rounded.
std::uint8_t Luma(int red, int green, int blue) {
    return std::uint8_t((red * 19595 + green * 38470 + blue * 7471 + 0x8000) >> 16);
}

} // namespace

TArrayLayout CheckPictureArray(const py::handle& object, const char* argument) {
    const std::string name(argument);
    if (!py::isinstance<py::array>(object))
        throw py::value_error(name + " must be a numpy array of uint8 (or a PIL image), " + Shapes +
                              ", not a " + Described(object));
    const auto array = py::reinterpret_borrow<py::array>(object);
    const py::dtype type = array.dtype();
    if (type.kind() != 'u' || type.itemsize() != 1)
        throw py::value_error(name + " must hold uint8 values, not " +
                              py::str(py::handle(type)).cast<std::string>());
    const py::ssize_t channels = array.ndim() == 3 ? array.shape(2) : 1;
    if (array.ndim() < 2 || array.ndim() > 3 || channels == 2 || channels > 4)
        throw py::value_error(name + " must be " + Shapes + ", not of shape " + ShapeOf(array));
    if (array.shape(0) == 0 || array.shape(1) == 0)
        throw py::value_error(name + " has no pixels (shape " + ShapeOf(array) + ")");
    if (array.shape(0) > TBitmap::MaxSide || array.shape(1) > TBitmap::MaxSide)
        throw py::value_error(name + " is " + std::to_string(array.shape(1)) + " x " +
                              std::to_string(array.shape(0)) + " pixels: the largest side is " +
                              std::to_string(TBitmap::MaxSide));
    return {int(channels), array.ndim() == 3 && channels == 1, TChannelOrder::Rgb};
}

TBitmap BitmapFromArray(const py::handle& object, const char* argument, TChannelOrder order) {
    const TArrayLayout layout = CheckPictureArray(object, argument);
    const auto array = py::reinterpret_borrow<py::array>(object);
    const int height = int(array.shape(0));
    const int width = int(array.shape(1));
    const bool hasAlpha = layout.Channels == 4;
    // Strides are in bytes and may be negative (a flipped view) or anything else numpy allows;
    // each sample is read where they say. A grey sample stands for all three colours.
    const auto* base = static_cast<const std::uint8_t*>(array.data());
    const std::ptrdiff_t rowStride = array.strides(0);
    const std::ptrdiff_t columnStride = array.strides(1);
    const std::ptrdiff_t channelStride = layout.Channels == 1 ? 0 : array.strides(2);
    const bool bgr = order == TChannelOrder::Bgr;
    const std::ptrdiff_t red = (bgr ? 2 : 0) * channelStride;
    const std::ptrdiff_t green = channelStride;
    const std::ptrdiff_t blue = (bgr ? 0 : 2) * channelStride;
    // The array's pixels as straight 0xAARRGGBB words into `image` (32 bits a pixel).
    auto copyInto = [&](QImage& image) {
        uchar* const pixels = image.bits(); // once, before the rows are shared out
        const qsizetype bytesPerLine = image.bytesPerLine();
        ForRowsInParallel(0, height, width, [&](int from, int to) {
            for (int y = from; y < to; ++y) {
                auto* out = reinterpret_cast<QRgb*>(pixels + y * bytesPerLine);
                const std::uint8_t* row = base + y * rowStride;
                for (int x = 0; x < width; ++x) {
                    const std::uint8_t* sample = row + x * columnStride;
                    out[x] = qRgba(sample[red], sample[green], sample[blue],
                                   hasAlpha ? sample[3 * channelStride] : 255);
                }
            }
        });
    };
    // The picture reaches the effect as a decoded file of the same pixels reaches it in the
    // renderer: opaque pixels written straight into the bitmap's memory (as a JPEG or an RGB PNG
    // is decoded), translucent ones premultiplied by Qt's conversion (as an RGBA PNG is).
    if (!hasAlpha || IsOpaque(array))
        return TBitmap::Filled(width, height, copyInto);
    QImage straight(width, height, QImage::Format_ARGB32);
    if (straight.isNull())
        throw std::bad_alloc();
    copyInto(straight);
    return TBitmap(straight);
}

py::array_t<std::uint8_t> ArrayFromBitmap(const TBitmap& bitmap, const TArrayLayout& layout) {
    const int height = bitmap.Height();
    const int width = bitmap.Width();
    const int channels = layout.Channels;
    std::vector<py::ssize_t> shape{height, width};
    if (channels != 1 || layout.GreyAxis)
        shape.push_back(channels);
    py::array_t<std::uint8_t> array(shape);
    if (bitmap.IsEmpty())
        return array;
    std::uint8_t* base = array.mutable_data();
    const bool bgr = layout.Order == TChannelOrder::Bgr;
    const int red = bgr ? 2 : 0;
    const int blue = bgr ? 0 : 2;
    const TScopedBitmapData pixels(bitmap);
    ForRowsInParallel(0, height, width, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const TAlphaColor* in = pixels.GetScanline(y);
            std::uint8_t* out = base + std::ptrdiff_t(y) * width * channels;
            for (int x = 0; x < width; ++x, out += channels) {
                // Qt's unpremultiplication, as the PNG writer does it for a translucent pixel.
                const TAlphaColor c = AlphaOf(in[x]) == 255 ? in[x] : qUnpremultiply(in[x]);
                if (channels == 1) {
                    out[0] = Luma(RedOf(c), GreenOf(c), BlueOf(c));
                    continue;
                }
                out[red] = std::uint8_t(RedOf(c));
                out[1] = std::uint8_t(GreenOf(c));
                out[blue] = std::uint8_t(BlueOf(c));
                if (channels == 4)
                    out[3] = std::uint8_t(AlphaOf(c));
            }
        }
    });
    return array;
}

} // namespace pictomill
