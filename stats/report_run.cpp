#include "stats/report_run.h"

#include <memory>

#include "core/files.h"
#include "core/locations.h"
#include "platform/host.h"
#include "report/conference_report.h"
#include "report/elapsed_days.h"
#include "report/export_text.h"
#include "report/report_lines.h"
#include "report/user_report.h"
#include "stats/committed_user_conferences.h"
#include "stats/report_exports.h"
#include "stats/start_date_bound.h"
#include "store/stats_tables.h"
#include "store/user_list.h"

namespace stats {
namespace {

constexpr const char* kDoneLine = "Done!  See PELTRANO.RPT for statistics.";

// PELTRANO.RPT goes to its new file a piece at a time, as it is made: at
// the program's limits (999 users of 3,000 conferences) it is 170 MB,
// which is never held. A failure to write it is the commit's (the stream
// keeps it).
class ReportFile {
 public:
  explicit ReportFile(std::unique_ptr<platform::OutputStream> stream) : stream_(std::move(stream)) {}
  void operator+=(const std::string& text) { (void)stream_->Write(text.data(), text.size()); }
  void Commit() { (void)stream_->Commit(); }

 private:
  std::unique_ptr<platform::OutputStream> stream_;
};

// Each block is written from the numbers it adds to `numbers`, so the
// exports made from them later show what the report shows.
core::Status WriteUserReport(ReportFile& rpt, const store::FolderTables& folder, store::RunNotes& notes,
                             store::StatsTables& tables, report::ReportNumbers& numbers, RunProgress& progress,
                             AddedByTheRun* reported) {
  rpt += report::ReportHeader(report::kUserReportTitle, numbers.period);
  store::ConferenceTable counts(folder.startDateFile.maxUserConferences);
  for (int index = 0; index < folder.users.size(); ++index) {
    const store::UserEntry& user = folder.users[index];
    if (user.name == store::kFreeName) continue;
    // A copy of the user's table as the run leaves it: the sort below
    // changes nothing the change writes.
    progress.UserFileOpened();
    const std::string fileName = folder.users.StatsFileName(index);
    counts.Clear();
    if (store::IsStatsFileName(fileName))
      if (core::Status read = tables.Read(fileName, counts); !read.ok()) return read;
    notes.NoteBeyondLimit(fileName, counts.beyondCount(), counts.capacity(), 3);
    progress.UserReported(user.name);
    counts.SortByCount();
    numbers.users.push_back(report::UserNumbers(index + 1, user.name, counts));
    rpt += report::UserBlock(numbers.users.back());
    if (reported) reported->AddUser(index, numbers.users.back());
    // The exports read them again from the committed file: 999 users of
    // 3,000 conferences are never held at once.
    numbers.users.back().conferences = std::vector<report::ConferenceMessages>();
  }
  rpt += report::kFormFeedLine;
  return {};
}

void WriteConferenceReport(ReportFile& rpt, store::ConferenceTable& totals, report::ReportNumbers& numbers,
                           RunProgress& progress) {
  progress.ConferenceReportBegins();
  rpt += report::ReportHeader(report::kConferenceReportTitle, numbers.period);
  progress.ConferencesSorted();
  totals.SortByCount();
  numbers.conferences = report::ConferencesOf(totals);
  numbers.total = report::TotalOf(numbers.conferences);
  rpt += report::ConferenceReportBody(numbers);
}

}  // namespace

core::Result<report::ReportNumbers> WriteReports(platform::Clock& clock, store::FolderTables& folder,
                                                 store::RunNotes& notes, store::FolderChange& change,
                                                 store::StatsTables& tables, RunProgress& progress,
                                                 AddedByTheRun* added) {
  progress.UserReportBegins();
  std::string today = clock.Today();
  report::ReportNumbers numbers;
  numbers.period = {folder.startDateFile.startDate, today,
                    report::CountElapsedDays(folder.startDateFile.startDate, today)};
  if (std::optional<std::string> backwards = BackwardsPeriodNote(folder.startDateFile.startDate, today))
    notes.NoteOnce(*backwards);
  numbers.written = report::IsoDate(today).value_or(today) + "T" + clock.TimeOfDay() + clock.UtcOffset();

  ReportFile rpt(change.StreamEarly(store::HostNameOf(change.files(), kReportFile), core::loc::kUserReportWrite));
  if (core::Status written = WriteUserReport(rpt, folder, notes, tables, numbers, progress, added); !written.ok())
    return written;
  WriteConferenceReport(rpt, folder.conferenceTotals, numbers, progress);
  rpt.Commit();
  return numbers;
}

core::Result<core::RunOutcome> FinishReports(platform::FileSystem& files, const store::FolderTables& folder,
                                             report::ReportNumbers& numbers, const report::ExportContext& context,
                                             const stats::ExportTargets& exports, RunProgress& progress) {
  core::RunOutcome outcome;
  CommittedUserConferences conferences(files, folder.users, folder.startDateFile.maxUserConferences);
  numbers.conferencesOf = &conferences;
  core::Status written = WriteExports(files, numbers, context, exports, outcome);
  numbers.conferencesOf = nullptr;
  if (!written.ok()) return written;
  outcome.AddShownLine(kDoneLine);
  progress.RunDone(kDoneLine);
  return outcome;
}

}  // namespace stats
