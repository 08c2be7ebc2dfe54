#include "platform/freed_memory.h"

#include <malloc.h>

namespace platform {

void ReturnFreedBlocksToTheSystem() {
  // The C library's own starting threshold (128 KiB), now kept: setting it
  // turns its raising off.
  constexpr int kMappedFrom = 128 * 1024;
  (void)mallopt(M_MMAP_THRESHOLD, kMappedFrom);
}

}  // namespace platform
