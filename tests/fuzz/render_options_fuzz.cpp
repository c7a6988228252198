// SPDX-License-Identifier: Apache-2.0
// The renderer's argument parser on arbitrary arguments, one per NUL-separated piece of the
// input: options, usage text or an error message, and never a slider outside 0..255.

#include "cli/render_options.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray& piece : bytes.split('\0'))
        arguments << QString::fromUtf8(piece);
    const pictomill::TParseResult parsed = pictomill::ParseRenderOptions(arguments);
    if (parsed.Options) {
        for (const double value : parsed.Options->Sliders)
            if (!(value >= 0 && value <= 255))
                __builtin_trap();
        if (parsed.Options->Input.isNull() || parsed.Options->Output.isNull())
            __builtin_trap();
    } else if (parsed.Message.isEmpty()) {
        __builtin_trap(); // an error must say what is wrong
    }
    return 0;
}
