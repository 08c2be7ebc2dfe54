// The exports read each user's conferences again from the committed
// statistics files, one user at a time: they list what the report listed,
// sorted as it was, and a file that cannot be read then fails the export,
// which is not put in place.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/run_outcome.h"
#include "stats/committed_user_conferences.h"
#include "stats/report_exports.h"
#include "support/faulty_file_system.h"
#include "support/results.h"
#include "support/store_fixture.h"

namespace {

using testsupport::FaultyFileSystem;

struct Exported {
  testsupport::StoreHost host;
  report::ReportNumbers numbers;

  Exported() {
    for (const char* name : {"ANN", "BOB"}) (void)host.run.users.Add(name);
    host.WriteFile("PELTRANO.001", "\"RIME\",\" 4\"\r\n\"FIDONET\",\" 6\"\r\n");
    host.WriteFile("PELTRANO.002", "\"A,B\",\"1\"\r\n");
    numbers.period = {"12-01-2026", "12-22-2026", 21};
    numbers.users = {{1, "ANN", {}, 10}, {2, "BOB", {}, 1}};  // without their conferences, as the run leaves them
  }
  core::Status WriteCsv(const std::string& name) {
    stats::CommittedUserConferences conferences(host.machine.files(), host.run.users,
                                                host.run.startDateFile.maxUserConferences);
    numbers.conferencesOf = &conferences;
    stats::ExportTargets targets;
    targets.csv = name;
    core::RunOutcome outcome;
    return stats::WriteExports(host.machine.files(), numbers, {}, targets, outcome);
  }
};

TEST(ExportFromCommittedFiles, EachUsersConferencesAreReadAgainSortedAsTheReportListsThem) {
  Exported run;
  testsupport::ExpectOk(run.WriteCsv("m.csv"));
  EXPECT_EQ(run.host.ReadFile("m.csv"),
            "number,user,conference,messages,added,from,to,days\r\n"
            "001,ANN,FIDONET,6,0,2026-12-01,2026-12-22,21\r\n"
            "001,ANN,RIME,4,0,2026-12-01,2026-12-22,21\r\n"
            "002,BOB,\"A,B\",1,0,2026-12-01,2026-12-22,21\r\n");
}

TEST(ExportFromCommittedFiles, AFileThatCannotBeReadFailsTheExportWhichIsNotPutInPlace) {
  Exported run;
  FaultyFileSystem::Install(run.host.machine)->Fail(FaultyFileSystem::Op::kRead, "PELTRANO.002", EIO);
  core::Status written = run.WriteCsv("m.csv");
  EXPECT_FALSE(written.ok());
  for (const auto& entry : std::filesystem::directory_iterator(run.host.dir))
    EXPECT_NE(entry.path().filename().string().rfind("m.csv", 0), 0u) << entry.path();  // nor its temporary file
}

}  // namespace
