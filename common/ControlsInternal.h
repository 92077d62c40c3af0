// What the control sources share and the programs do not need.
#pragma once

#include "Controls.h"

class QMouseEvent;

namespace zc {

// Calls a mouse handler with the button, the shift state and the position
// of the event in twips of the control.
void callMouse(const MouseHandler &h, int button, QMouseEvent *e);

} // namespace zc
