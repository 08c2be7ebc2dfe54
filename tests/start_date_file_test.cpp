#include "store/start_date_file.h"

#include <gtest/gtest.h>

#include "core/error_trap.h"
#include "store/folder_tables.h"
#include "support/fake_host.h"
#include "support/results.h"
#include "support/unheld_change.h"

namespace {

TEST(StartDateFile, LimitItemsReadAsBasicReadNumbers) {
  struct Case {
    const char* item;
    int value;
  } cases[] = {
      {" 20 ", 20}, {"20", 20},   {"  0 ", 0}, {"", 0},      {"abc", 0},   {"35x", 35},
      {"12.5", 12}, {"13.5", 14}, {"2.6", 3},  {"1E2", 100}, {"1D2", 100}, {"0x10", 0},
      {"inf", 0},   {"nan", 0},   {"+7", 7},   {"-0.4", 0},  {"5E", 5},    {".", 0},
  };
  testsupport::FakeHost host;
  for (const auto& c : cases) EXPECT_EQ(testsupport::Ok(store::LimitValue(c.item, 120)), c.value) << c.item;
}

TEST(StartDateFile, LimitsOutOfRangeAreFatal) {
  struct Case {
    const char* item;
    int errorNumber;
    int location;
  } cases[] = {{"32768", 6, 120}, {"1e400", 6, 120}, {"-1", 9, 130}, {"-1e400", 9, 130}};
  testsupport::FakeHost host;
  for (const auto& c : cases) {
    core::Failure failure = testsupport::FailureOf(store::LimitValue(c.item, 120));
    EXPECT_EQ(failure.errorNumber, c.errorNumber) << c.item;
    EXPECT_EQ(failure.location, c.location) << c.item;
  }
}

TEST(StartDateFile, AnAbsentFileIsCreatedWithTodayAndZeros) {
  testsupport::FakeHost host;
  store::FolderChange change(host.machine.files(), testsupport::UnheldKey());
  store::StartDateFile s = testsupport::Ok(store::LoadOrCreateStartDateFile(change, host.machine.clock()));
  // Created with the change it belongs to, not before.
  EXPECT_FALSE(host.Exists("PELTRANO.DAT"));
  testsupport::ExpectOk(testsupport::CommitUnheld(change));
  EXPECT_EQ(host.ReadFile("PELTRANO.DAT"), "12-22-2026\r\n 0 \r\n 0 \r\n 0 \r\n");
  EXPECT_EQ(s.startDate, "12-22-2026");
  EXPECT_EQ(s.maxUsers, 20);
  EXPECT_EQ(s.maxUserConferences, 40);
  EXPECT_EQ(s.maxTotalConferences, 40);
}

TEST(StartDateFile, ZeroLimitsTakeTheirDefaultsInMemoryOnlyAndSizeTheTables) {
  struct Case {
    const char* dat;
    int users, userConferences, totalConferences;
  } cases[] = {
      {"\"03-15-1990\"\r\n 0 \r\n 35 \r\n 0 \r\n", 20, 35, 40},
      {"03-15-1990\r\n 2.6 \r\n 7 \r\n 1e1 \r\n", 3, 7, 10},
      {"03-15-1990\r\n 5000 \r\n 1 \r\n 1 \r\n", 5000, 1, 1},
  };
  for (const auto& c : cases) {
    testsupport::FakeHost host;
    host.WriteFile("PELTRANO.DAT", c.dat);
    store::FolderTables run;
    store::FolderChange change(host.machine.files(), testsupport::UnheldKey());
    run.startDateFile = testsupport::Ok(store::LoadOrCreateStartDateFile(change, host.machine.clock()));
    EXPECT_TRUE(change.empty()) << c.dat;
    run.CreateTables();
    EXPECT_EQ(run.startDateFile.startDate, "03-15-1990") << c.dat;
    EXPECT_EQ(run.startDateFile.maxUsers, c.users) << c.dat;
    EXPECT_EQ(run.startDateFile.maxUserConferences, c.userConferences) << c.dat;
    EXPECT_EQ(run.startDateFile.maxTotalConferences, c.totalConferences) << c.dat;
    EXPECT_EQ(run.users.capacity(), std::min(c.users, 999)) << c.dat;
    EXPECT_EQ(run.conferenceTotals.capacity(), c.totalConferences) << c.dat;
    EXPECT_EQ(host.ReadFile("PELTRANO.DAT"), c.dat);
  }
}

TEST(StartDateFile, AFileOfTwoLinesIsFatal) {
  testsupport::FakeHost host;
  host.WriteFile("PELTRANO.DAT", "03-15-1990\r\n 20 \r\n");
  store::FolderChange change(host.machine.files(), testsupport::UnheldKey());
  core::Failure failure = testsupport::FailureOf(store::LoadOrCreateStartDateFile(change, host.machine.clock()));
  EXPECT_EQ(failure.errorNumber, 62);
  EXPECT_EQ(failure.location, 120);
}

}  // namespace
