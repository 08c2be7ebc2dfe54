// The cost of one safe replacement of a small file: write a temporary file
// in the same folder, then rename it over the old one (what every statistics
// file save does, and the floor for the time a monitored call costs).
//
//   safe_replace_bench FOLDER BYTES [REPLACEMENTS]
//
// Prints the mean time of one replacement in microseconds.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER BYTES [REPLACEMENTS]\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  std::size_t bytes = std::strtoul(argv[2], nullptr, 10);
  long replacements = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 20000;
  std::string content(bytes, 'x');
  std::string target = folder + "/SAFE.REP";
  std::string temporary = folder + "/.SAFE.REP.tmp";

  auto writeFile = [&](const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
        close(fd) != 0) {
      std::perror(path.c_str());
      std::exit(1);
    }
  };
  writeFile(target);
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < replacements; ++i) {
    writeFile(temporary);
    if (rename(temporary.c_str(), target.c_str()) != 0) {
      std::perror("rename");
      return 1;
    }
  }
  std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  unlink(target.c_str());
  std::printf("%.2f\n", elapsed.count() / static_cast<double>(replacements));
  return 0;
}
