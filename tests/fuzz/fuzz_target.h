// SPDX-License-Identifier: Apache-2.0
#pragma once
// The entry point every harness defines. libFuzzer calls it with generated inputs when the
// project is built with -DPICTOMILL_FUZZ=ON (clang); in the normal build corpus_runner.cpp calls
// it once for every file of the harness's committed corpus, so an input that ever crashed a
// harness stays a regression test.
//
// A harness returns 0; an input it cannot handle is a crash, a sanitizer report or an exception
// other than the RasterError the code under test is allowed to raise.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
