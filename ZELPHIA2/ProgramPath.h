// Where the launcher finds a simulator: ROOT/ZELPHIA2/NAME_12/NAME_12, ROOT
// being the folder that holds the suite's ZELPHIA2/ folder.
#pragma once

#include <QString>

namespace zelphia2 {

// The program file of the simulator NAME ("ORVANE", "SOLBEQ", "MIRTALE")
// under the suite's root. Empty when the root is empty or not an absolute
// path: a program is never looked for relative to the current directory.
QString programPath(const QString &suiteRoot, const QString &name);

} // namespace zelphia2
