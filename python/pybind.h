// SPDX-License-Identifier: Apache-2.0
#pragma once
// pybind11 (and through it Python.h) for this module's files, in whatever order they include
// their headers: Qt's `slots` keyword macro, once defined by a QObject header, would rewrite a
// member of that name in Python's declarations, so it is set aside around them.

#pragma push_macro("slots")
#undef slots
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#pragma pop_macro("slots")
