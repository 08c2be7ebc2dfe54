#pragma once

namespace platform {

// Large blocks the program frees go back to the system at once, for the
// whole run. By default the C library raises its threshold for mapping a
// block of its own each time such a block is freed, and later blocks of up
// to that size then come from the heap, where what is freed stays with the
// process: a run that reads, writes and frees a 4 MiB table again and again
// (statistics files with lines beyond their tables) would grow by several
// megabytes that it no longer uses.
void ReturnFreedBlocksToTheSystem();

}  // namespace platform
