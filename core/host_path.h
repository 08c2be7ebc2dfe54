#pragma once
#include <string>

#include "platform/file_system.h"

namespace core {

// A file named for the sysop as the host knows it: a host path from the
// root; a name with a drive letter that was not found, as named; none at
// all, the data folder.
std::string HostPathForMessage(platform::FileSystem& files, const std::string& path);

// "peltrano: /srv/bbs/c/PCB/CALLER: No such file or directory": the line
// on standard error after one of the program's DOS messages, naming the
// file and the reason of the failure (error number).
std::string HostPathLine(platform::FileSystem& files, const std::string& path, int errorNumber);

}  // namespace core
