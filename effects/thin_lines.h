// SPDX-License-Identifier: Apache-2.0
#pragma once
// Thin dark lines in a picture's tone: a ladybird's legs, a whisker, a twig against the sky.
// Painted with brushes a few pixels wide they would break into beads; an effect finds them here
// and draws them as lines.

#include "effects/style_planes.h"

namespace pictomill {

// How surely each pixel of `tone` (0..1, as ToneOf makes it) lies on a dark line about `width`
// pixels wide or narrower, 0..1: where the tone, a little blurred, is darker than on both sides
// of it, looked at across the direction it bends up most in (its Hessian's larger eigenvector).
// The dark side of a step between two tones is darker than one side only, so an edge is no
// line. Rows in parallel; the same bytes on any number of threads.
TFloatPlane ThinDarkLines(const TFloatPlane& tone, double width);

} // namespace pictomill
