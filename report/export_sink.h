#pragma once
#include <string>
#include <string_view>

namespace report {

// Where an export goes as it is made: to its file a piece at a time (an
// export of 999 users of 3,000 conferences runs to hundreds of MB, which
// is never held whole), or into a text.
class ExportSink {
 public:
  virtual ~ExportSink() = default;
  virtual void Put(std::string_view text) = 0;
  ExportSink& operator+=(std::string_view text) {
    Put(text);
    return *this;
  }
};

class TextSink : public ExportSink {
 public:
  void Put(std::string_view piece) override { text += piece; }
  std::string text;
};

}  // namespace report
