// What the control sources share and the programs do not need.
#pragma once

#include "Controls.h"

class QMouseEvent;

namespace zc {

// Calls a mouse handler with the button, the shift state and the position
// of the event in twips of the control.
void callMouse(const MouseHandler &h, int button, QMouseEvent *e);

// A click is the left button pressed over a control and let go over it:
// `pressed` remembers the press; at the release, releasedClick() tells
// whether it ends a click, and forgets the press.
void notePress(bool &pressed, const QMouseEvent *e);
bool releasedClick(bool &pressed, const QWidget *control, const QMouseEvent *e);

} // namespace zc
