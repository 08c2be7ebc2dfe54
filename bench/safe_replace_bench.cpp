// The cost of one safe replacement of a small file: write a temporary file
// in the same folder, then rename it over the old one (what every statistics
// file save does, and the floor for the time a monitored call costs). With
// --keep-mode the replacement also does all a save may do to keep the old
// file's owner and mode (a save of another user's file, or the first save
// of a file in a run): the old file's status and write access asked, the
// temporary file created private, then given the old owner and mode.
//
//   safe_replace_bench [--keep-mode] FOLDER BYTES [REPLACEMENTS]
//
// Prints the mean time of one replacement in microseconds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  bool keepMode = argc > 1 && std::strcmp(argv[1], "--keep-mode") == 0;
  if (keepMode) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s [--keep-mode] FOLDER BYTES [REPLACEMENTS]\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  std::size_t bytes = std::strtoul(argv[2], nullptr, 10);
  long replacements = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 20000;
  std::string content(bytes, 'x');
  std::string target = folder + "/SAFE.REP";
  std::string temporary = folder + "/.SAFE.REP.tmp";

  auto fail = [](const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
  };
  auto writeFile = [&](const std::string& path) {
    struct stat old {};
    if (keepMode && (stat(target.c_str(), &old) != 0 || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
      fail(target);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, keepMode ? 0600 : 0644);
    if (fd < 0) fail(path);
    if (keepMode && (fchown(fd, old.st_uid, old.st_gid) != 0 || fchmod(fd, old.st_mode & 0777) != 0)) fail(path);
    if (write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) || close(fd) != 0)
      fail(path);
  };
  {
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || close(fd) != 0) fail(target);
  }
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < replacements; ++i) {
    writeFile(temporary);
    if (rename(temporary.c_str(), target.c_str()) != 0) fail("rename");
  }
  std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  unlink(target.c_str());
  std::printf("%.2f\n", elapsed.count() / static_cast<double>(replacements));
  return 0;
}
