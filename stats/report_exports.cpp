#include "stats/report_exports.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/files.h"
#include "core/locations.h"
#include "core/status.h"
#include "platform/export_spool.h"
#include "platform/file_system.h"
#include "report/csv_export.h"
#include "report/html_export.h"
#include "report/json_export.h"

namespace stats {
namespace {

constexpr const char* kStandardOutput = "-";

using ExportWriter = void (*)(const report::ReportNumbers&, const report::ExportContext&, report::ExportSink&);

void Json(const report::ReportNumbers& numbers, const report::ExportContext& context, report::ExportSink& out) {
  report::JsonReport(numbers, context, out);
}
void Csv(const report::ReportNumbers& numbers, const report::ExportContext& context, report::ExportSink& out) {
  report::CsvReport(numbers, context.added, out);
}
void Html(const report::ReportNumbers& numbers, const report::ExportContext& context, report::ExportSink& out) {
  report::HtmlReport(numbers, context, out);
}
void CsvHistory(const report::ReportNumbers& numbers, const report::ExportContext&, report::ExportSink& out) {
  report::CsvHistoryReport(numbers, out);
}

struct Export {
  const std::optional<std::string>& target;
  ExportWriter write;
  int location;
};

// An export goes to its temporary file as it is made; the first failure to
// write is kept, and what comes after it is dropped.
class ExportFileSink : public report::ExportSink {
 public:
  explicit ExportFileSink(core::OutputFile& file) : file_(file) {}
  void Put(std::string_view text) override {
    if (!failure_.failed()) failure_ = file_.Write(text);
  }
  const core::Status& failure() const { return failure_; }

 private:
  core::OutputFile& file_;
  core::Status failure_;
};

class SpoolSink : public report::ExportSink {
 public:
  explicit SpoolSink(platform::ExportSpool& spool) : spool_(spool) {}
  void Put(std::string_view text) override { spool_.Put(text); }

 private:
  platform::ExportSpool& spool_;
};

// A user's statistics file that the export could not read is its failure.
core::Status ReadFailure(const report::ReportNumbers& numbers) {
  return numbers.conferencesOf ? numbers.conferencesOf->failure() : core::Status();
}

// The temporary file is put in place only when the whole export was made.
core::Status WriteExportFile(platform::FileSystem& files, const std::string& name, const Export& e,
                             const report::ReportNumbers& numbers, const report::ExportContext& context) {
  // What a run killed while it wrote this export left beside it.
  if (auto path = core::ResolveForWriting(files, name)) files.RemoveAbandonedTemporariesOf(*path);
  core::OutputFile file;
  if (core::Status created = file.Create(files, name, e.location); created.failed()) return created;
  ExportFileSink out(file);
  e.write(numbers, context, out);
  if (out.failure().failed()) return out.failure();
  if (core::Status read = ReadFailure(numbers); !read.ok()) return read;
  return file.Close();
}

}  // namespace

core::Status WriteExports(platform::FileSystem& files, const report::ReportNumbers& numbers,
                          const report::ExportContext& context, const stats::ExportTargets& targets,
                          core::RunOutcome& outcome) {
  const Export exports[] = {
      {targets.json, Json, core::loc::kJsonExport},
      {targets.csv, Csv, core::loc::kCsvExport},
      {targets.html, Html, core::loc::kHtmlExport},
      {targets.csvHistory, CsvHistory, core::loc::kCsvHistoryExport},
  };
  for (const Export& e : exports) {
    if (!e.target) continue;
    if (*e.target == kStandardOutput) {
      // Spooled until the entry point has put the screen away.
      auto spool = std::make_shared<platform::ExportSpool>();
      SpoolSink out(*spool);
      e.write(numbers, context, out);
      if (core::Status read = ReadFailure(numbers); !read.ok()) return read;
      if (int error = spool->failure()) return core::Failure{error, e.location};
      outcome.standardOutput = core::StandardOutputExport{std::move(spool), e.location};
    } else if (core::Status written = WriteExportFile(files, *e.target, e, numbers, context); !written.ok()) {
      return written;
    }
  }
  return {};
}

}  // namespace stats
