// What a run added, for the exports, is told a user at a time from the
// user's table before the run: the file on the disk for a table the run
// gave back (kept in memory, or written early past the budget), none for
// one that a reset of the same invocation deleted, and 0 for a table the
// run did not give back.
#include <gtest/gtest.h>

#include "report/report_numbers.h"
#include "stats/counts_before.h"
#include "store/stats_tables.h"
#include "support/results.h"
#include "support/store_fixture.h"
#include "support/unheld_change.h"

namespace {

TEST(AddedByTheRun, EachTableBeforeIsItsFileOnTheDiskOrNoneAfterAReset) {
  for (std::size_t budget : {store::StatsTables::kMemoryBudget, std::size_t{0}}) {
    SCOPED_TRACE(budget ? "kept in memory" : "written early");
    testsupport::StoreHost host;
    for (const char* name : {"ANN", "BOB", "CY"}) (void)host.run.users.Add(name);
    for (const char* file : {"PELTRANO.001", "PELTRANO.002", "PELTRANO.003"})
      host.WriteFile(file, "\"RIME\",\" 4\"\r\n\"FIDONET\",\" 1\"\r\n");
    platform::FileSystem& files = host.machine.files();
    store::FolderChange change(files, testsupport::UnheldKey());
    store::StatsTables tables(change, budget);
    change.Delete(store::HostNameOf(files, "PELTRANO.002"), 0);  // BOB's counts, reset with the run
    stats::AddedByTheRun added(host.run.users, host.run.conferenceTotals, host.run.startDateFile.maxUserConferences,
                               tables);
    // ANN and BOB call, one message in RIME each; CY does not call.
    for (const char* file : {"PELTRANO.001", "PELTRANO.002"}) {
      store::ConferenceTable table(40);
      testsupport::ExpectOk(tables.Take(file, table));
      table.CountMessage("RIME");
      testsupport::ExpectOk(tables.Give(file, std::move(table)));
    }
    EXPECT_EQ(host.Exists("PELTRANO.001.NEW"), budget == 0);
    // As the report lists them.
    for (int index = 0; index < 3; ++index) {
      store::ConferenceTable table(40);
      testsupport::ExpectOk(tables.Read(host.run.users.StatsFileName(index), table));
      table.SortByCount();
      added.AddUser(index, report::UserNumbers(index + 1, host.run.users[index].name, table));
    }
    report::RunAdditions run = added.AddedTo(report::ReportNumbers{});
    EXPECT_EQ(run.OfUser(0), 1);               // RIME 4 became 5
    EXPECT_EQ(run.OfUserConference(0, 0), 1);  // RIME, listed first
    EXPECT_EQ(run.OfUserConference(0, 1), 0);
    EXPECT_EQ(run.OfUser(1), 1);  // RIME 1, from none
    EXPECT_EQ(run.OfUser(2), 0);
    EXPECT_EQ(run.OfUserConference(2, 0), 0);
  }
}

}  // namespace
