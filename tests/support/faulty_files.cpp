#include "support/faulty_files.h"

#include "core/text.h"
#include "platform/host.h"
#include "platform/signals.h"

namespace testsupport {

std::string FaultyFileSystem::BaseName(const std::string& path) {
  auto slash = path.rfind('/');
  return core::UpperCase(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool FaultyFileSystem::Matches(const std::set<std::string>& names, const std::string& path) const {
  return names.count("*") || names.count(BaseName(path));
}

namespace {

class FaultyInput : public platform::InputStream {
 public:
  FaultyInput(std::unique_ptr<platform::InputStream> real, std::size_t failAfter)
      : real_(std::move(real)), left_(failAfter) {}
  int Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (left_ == 0) return platform::err::kDeviceIO;
    int result = real_->Read(buffer, std::min(size, left_), got);
    left_ -= got;
    return result;
  }

 private:
  std::unique_ptr<platform::InputStream> real_;
  std::size_t left_;
};

}  // namespace

class FaultyOutput : public platform::OutputStream {
 public:
  FaultyOutput(FaultyFileSystem& owner, std::unique_ptr<platform::OutputStream> real,
               std::string name, bool signals)
      : owner_(owner), real_(std::move(real)), name_(std::move(name)), signals_(signals) {}
  ~FaultyOutput() override {
    if (!committed_ && owner_.freeBytes >= 0) owner_.freeBytes += static_cast<long>(written_);
  }
  int Write(const char* data, std::size_t size) override {
    if (owner_.Matches(owner_.diskFullOn, name_) && written_ + size > owner_.diskFullAfterBytes)
      return platform::err::kDiskFull;
    if (owner_.freeBytes >= 0) {
      if (static_cast<long>(size) > owner_.freeBytes) return platform::err::kDiskFull;
      owner_.freeBytes -= static_cast<long>(size);
    }
    written_ += size;
    if (signals_ && written_ >= owner_.signalAfterBytes && !signalled_) {
      signalled_ = true;
      platform::RaiseSignalForTest(owner_.signalNumber);
    }
    return real_->Write(data, size);
  }
  int Commit() override {
    committed_ = true;
    owner_.calls.push_back("commit " + name_);
    return real_->Commit();
  }

 private:
  FaultyFileSystem& owner_;
  std::unique_ptr<platform::OutputStream> real_;
  std::string name_;
  bool signals_;
  std::size_t written_ = 0;
  bool committed_ = false;
  bool signalled_ = false;
};

int FaultyFileSystem::OpenInput(const std::string& path,
                                std::unique_ptr<platform::InputStream>& stream) {
  calls.push_back("read " + BaseName(path));
  int result = real_.OpenInput(path, stream);
  auto fails = readFailsAfter.find(BaseName(path));
  if (fails == readFailsAfter.end()) fails = readFailsAfter.find("*");
  if (result == platform::err::kNone && fails != readFailsAfter.end())
    stream = std::make_unique<FaultyInput>(std::move(stream), fails->second);
  return result;
}

int FaultyFileSystem::WriteNew(const std::string& path,
                               std::unique_ptr<platform::OutputStream>& stream) {
  std::string name = BaseName(path);
  calls.push_back("write " + name);
  if (Matches(readOnly, path)) return platform::err::kPermissionDenied;
  std::unique_ptr<platform::OutputStream> real;
  if (int result = real_.WriteNew(path, real)) return result;
  bool signals = signalNumber != 0 && name == signalOnWrite;
  if (signals && signalAfterBytes == 0) platform::RaiseSignalForTest(signalNumber);
  stream = std::make_unique<FaultyOutput>(*this, std::move(real), name, signals);
  return platform::err::kNone;
}

int FaultyFileSystem::OpenAppend(const std::string& path,
                                 std::unique_ptr<platform::OutputStream>& stream) {
  std::string name = BaseName(path);
  calls.push_back("append " + name);
  if (Matches(readOnly, path)) return platform::err::kPermissionDenied;
  std::unique_ptr<platform::OutputStream> real;
  if (int result = real_.OpenAppend(path, real)) return result;
  stream = std::make_unique<FaultyOutput>(*this, std::move(real), name, false);
  return platform::err::kNone;
}

int FaultyFileSystem::Remove(const std::string& path) {
  calls.push_back("delete " + BaseName(path));
  if (Matches(readOnly, path)) return platform::err::kPermissionDenied;
  return real_.Remove(path);
}

int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  calls.push_back("rename " + BaseName(from) + " " + BaseName(to));
  if (Matches(readOnly, from) || Matches(readOnly, to)) return platform::err::kPermissionDenied;
  return real_.Rename(from, to);
}

FaultyFileSystem& InstallFaultyFiles() {
  auto files = std::make_unique<FaultyFileSystem>();
  FaultyFileSystem& installed = *files;
  platform::TheHost().services().files = std::move(files);
  return installed;
}

}  // namespace testsupport
