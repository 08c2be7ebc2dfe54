#include "stats/report_exports.h"

#include <optional>
#include <string>

#include "core/status.h"
#include "core/files.h"
#include "core/locations.h"
#include "platform/file_system.h"
#include "report/csv_export.h"
#include "report/html_export.h"
#include "report/json_export.h"

namespace stats {
namespace {

constexpr const char* kStandardOutput = "-";

using ExportWriter = std::string (*)(const report::ReportNumbers&, const report::ExportContext&);

std::string Csv(const report::ReportNumbers& numbers, const report::ExportContext& context) {
  return report::CsvReport(numbers, context.added);
}
std::string CsvHistory(const report::ReportNumbers& numbers, const report::ExportContext&) {
  return report::CsvHistoryReport(numbers);
}

struct Export {
  const std::optional<std::string>& target;
  ExportWriter write;
  int location;
};

core::FileResult WriteExportFile(platform::FileSystem& files, const std::string& name, const std::string& text,
                                 int location) {
  // What a run killed while it wrote this export left beside it.
  if (auto path = core::ResolveForWriting(files, name)) files.RemoveAbandonedTemporariesOf(*path);
  core::OutputFile file;
  if (core::FileResult created = file.Create(files, name, location); created.failed()) return created;
  if (core::FileResult written = file.Write(text); written.failed()) return written;
  return file.Close();
}

}  // namespace

core::Status WriteExports(platform::FileSystem& files, const report::ReportNumbers& numbers,
                          const report::ExportContext& context, const store::ExportTargets& targets,
                          core::RunOutcome& outcome) {
  const Export exports[] = {
      {targets.json, report::JsonReport, core::loc::kJsonExport},
      {targets.csv, Csv, core::loc::kCsvExport},
      {targets.html, report::HtmlReport, core::loc::kHtmlExport},
      {targets.csvHistory, CsvHistory, core::loc::kCsvHistoryExport},
  };
  for (const Export& e : exports) {
    if (!e.target) continue;
    if (*e.target == kStandardOutput)
      outcome.standardOutput = core::StandardOutputExport{e.write(numbers, context), e.location};
    else if (core::FileResult written = WriteExportFile(files, *e.target, e.write(numbers, context), e.location);
             written.failed())
      return written;
  }
  return {};
}

}  // namespace stats
