// How the program's heap gives memory back to the system, set first thing
// in main(), before the QApplication (Heap.cpp says why).
#pragma once

namespace zc {

// Sets glibc's allocator so that a large block has a mapping of its own and
// the heap's free top goes back to the system, whatever blocks were freed
// before.
void setUpHeap();

} // namespace zc
