// Fitting a caption's font: lowered one point at a time until it fits.
#pragma once

#include <functional>

namespace zc {

class Label;

// Starts the label at `start` points and lowers the size by one point while
// fits() is false, never below 1 point. Returns the size the label ends with.
int AJUSTEMENT_POLICE(Label &label, int start, const std::function<bool()> &fits);

} // namespace zc
