#pragma once
#include <array>
#include <cstddef>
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
    std::optional<std::size_t> index = IndexOf(letter);
    if (!index || folders_[*index]) return false;
    folders_[*index] = std::move(folder);
    return true;
  }
  // The host folder of the drive `letter` (either case); null when it was
  // not placed.
  const std::string* FolderOf(char letter) const {
    std::optional<std::size_t> index = IndexOf(letter);
    return index && folders_[*index] ? &*folders_[*index] : nullptr;
  }

 private:
  static std::optional<std::size_t> IndexOf(char letter) {
    if (letter >= 'a' && letter <= 'z') return static_cast<std::size_t>(letter - 'a');
    if (letter >= 'A' && letter <= 'Z') return static_cast<std::size_t>(letter - 'A');
    return std::nullopt;
  }
  std::array<std::optional<std::string>, 26> folders_;
};

}  // namespace platform
