#pragma once
#include <array>
#include <optional>
#include <string>

namespace platform {

// Where DOS drives are on this host, as the sysop placed them
// (--drive=D=/srv/bbs/d, as an emulator maps its drives): a DOS name that
// begins with a placed drive's letter is looked for in that folder alone.
// A drive not placed is looked for as DosNameRequest says.
class DriveFolders {
 public:
  // False when `letter` is no letter A to Z (either case) or is placed already.
  bool Place(char letter, std::string folder) {
    std::optional<std::string>* slot = Slot(letter);
    if (!slot || *slot) return false;
    *slot = std::move(folder);
    return true;
  }
  // The host folder of the drive `letter` (either case); null when it was
  // not placed.
  const std::string* FolderOf(char letter) const {
    const std::optional<std::string>* slot = const_cast<DriveFolders*>(this)->Slot(letter);
    return slot && *slot ? &**slot : nullptr;
  }

 private:
  std::optional<std::string>* Slot(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return nullptr;
    return &folders_[static_cast<std::size_t>(letter - 'A')];
  }
  std::array<std::optional<std::string>, 26> folders_;
};

}  // namespace platform
