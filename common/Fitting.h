// Fitting a caption's font: lowered one point at a time until it fits.
#pragma once

#include <functional>

namespace zc {

class Label;

// Starts the label at `start` points and lowers the size by one point while
// fits() is false, never below 1 point. Returns the size the label ends with.
//
// The room a caption takes grows with its size, so the size where the
// lowering stops is found by halving the sizes still in question: a few
// sizes are measured instead of every one from the start down (each new size
// of a face costs a font of its own).
int AJUSTEMENT_POLICE(Label &label, int start, const std::function<bool()> &fits);

} // namespace zc
