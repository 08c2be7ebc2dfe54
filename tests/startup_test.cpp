#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_line.h"

namespace {

using Arguments = std::vector<std::string>;

// Why the command line is refused; empty when it is not.
std::string RefusalOf(const core::ParsedCommandLine& parsed) { return parsed.refusal ? parsed.refusal->reason : ""; }

TEST(CommandLine, EachArgumentIsOneSwitchInAnyCase) {
  struct Case {
    Arguments arguments;
    bool help, menu, reset, incremental;
    const char* path;  // nullptr: no /F=
  } cases[] = {
      {{"/F=C:\\PCB\\PCBOARD.DAT"}, false, false, false, false, "C:\\PCB\\PCBOARD.DAT"},
      {{"/f=c:\\pcb\\pcboard.dat"}, false, false, false, false, "c:\\pcb\\pcboard.dat"},
      {{"/M", "/F=C:\\PCB\\PCBOARD.DAT", "/s"}, false, true, true, false, "C:\\PCB\\PCBOARD.DAT"},
      {{"/F=/srv/bbs/My Board/PCBOARD.DAT"}, false, false, false, false, "/srv/bbs/My Board/PCBOARD.DAT"},
      {{"/F=/home/bbs/PCBOARD.DAT/M"}, false, false, false, false, "/home/bbs/PCBOARD.DAT/M"},
      {{"/m/s", "/F=X"}, false, true, true, false, "X"},
      {{"/I/M", "/F=X"}, false, true, false, true, "X"},
      {{"/HELP", "/F=X"}, true, false, false, false, "X"},
      {{"/Help"}, true, false, false, false, nullptr},
      {{"/h"}, true, false, false, false, nullptr},
      {{"/F=A", "/F=B"}, false, false, false, false, "A"},
      {{}, false, false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    core::ParsedCommandLine parsed = core::ParseCommandLine(c.arguments);
    std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(RefusalOf(parsed), "") << what;
    EXPECT_EQ(parsed.options.help, c.help) << what;
    EXPECT_EQ(parsed.options.menu, c.menu) << what;
    EXPECT_EQ(parsed.options.reset, c.reset) << what;
    EXPECT_EQ(parsed.options.incremental, c.incremental) << what;
    EXPECT_EQ(parsed.options.pcbDatPath.has_value(), c.path != nullptr) << what;
    if (c.path) {
      EXPECT_EQ(*parsed.options.pcbDatPath, c.path) << what;
    }
  }
}

TEST(CommandLine, GnuHelpIsApartFromTheDosHelpScreen) {
  for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"-h"}, Arguments{"/F=X", "/M", "--help"}}) {
    core::ParsedCommandLine parsed = core::ParseCommandLine(arguments);
    EXPECT_EQ(RefusalOf(parsed), "") << arguments.back();
    EXPECT_TRUE(parsed.options.gnuHelp) << arguments.back();
    EXPECT_FALSE(parsed.options.help) << arguments.back();
  }
  EXPECT_FALSE(core::ParseCommandLine({"/H"}).options.gnuHelp);
  EXPECT_TRUE(core::ParseCommandLine({"/M/H"}).options.help);
}

TEST(CommandLine, OptionValuesAreNeverSearchedForSwitches) {
  core::ParsedCommandLine parsed =
      core::ParseCommandLine({"/F=/srv/PCBOARD.DAT", "--html=/srv/www/stats.html", "--json", "/home/bbs/m.json",
                              "--csv=-", "-C", "/srv/bbs/data", "--version"});
  ASSERT_EQ(RefusalOf(parsed), "");
  const core::CommandLineOptions& o = parsed.options;
  EXPECT_FALSE(o.reset || o.help || o.menu);
  EXPECT_TRUE(o.version);
  EXPECT_EQ(o.htmlPath.value_or(""), "/srv/www/stats.html");
  EXPECT_EQ(o.jsonPath.value_or(""), "/home/bbs/m.json");
  EXPECT_EQ(o.csvPath.value_or(""), "-");
  EXPECT_EQ(o.directory.value_or(""), "/srv/bbs/data");
  EXPECT_EQ(core::ParseCommandLine({"-C/srv/x", "-V"}).options.directory.value_or(""), "/srv/x");
}

TEST(CommandLine, AnythingElseIsRefusedNamingIt) {
  struct Case {
    Arguments arguments;
    const char* refusal;
  } cases[] = {
      {{"/F=X", "/srv/bbs/c/PCB/CALLER"}, "unexpected argument '/srv/bbs/c/PCB/CALLER'"},
      {{"/F=X", "/home/bbs"}, "unexpected argument '/home/bbs'"},
      {{"/F=X", "/X"}, "unknown switch '/X'"},
      {{"/F=X", "/MS"}, "unknown switch '/MS'"},
      // The longest a DOS switch is taken to be: six characters with its slash.
      {{"/F=X", "/ABCDE"}, "unknown switch '/ABCDE'"},
      {{"/F=X", "/ABCDEF"}, "unexpected argument '/ABCDEF'"},
      {{"/F="}, "/F= needs the path of PCBOARD.DAT"},
      {{"/M", "/F=", "/F=X"}, "/F= needs the path of PCBOARD.DAT"},
      {{"/F=X", "/M/X"}, "unknown switch '/M/X'"},
      {{"--verbose", "/F=X"}, "unknown switch '--verbose'"},
      {{"/F=X", "CALLER"}, "unexpected argument 'CALLER'"},
      {{"/F=X", ""}, "unexpected argument ''"},
      {{"/F=X", "-C"}, "-C needs a value"},
      {{"/F=X", "--json="}, "--json needs a file name"},
      {{"/F=X", "--html"}, "--html needs a value"},
      {{"/F=X", "--json=a.json", "--json=b.json"}, "--json is given twice"},
      {{"/F=X", "--csv", "a.csv", "--csv=a.csv"}, "--csv is given twice"},
      {{"/F=X", "--html=-", "--json=x", "--html", "y"}, "--html is given twice"},
      {{"/F=X", "--title=A", "--title", "B"}, "--title is given twice"},
      {{"/F=X", "--title="}, "--title needs a text"},
      {{"/F=X", "--json=-", "--csv", "-"}, "only one export can go to standard output ('-')"},
      {{"/F=X", "/M", "--html=-"}, "--html=- cannot be used with /M: standard output shows the menu"},
      {{"/F=X", "--drive"}, "--drive needs a value"},
      {{"/F=X", "--drive=D"}, "--drive 'D' is not LETTER=FOLDER (for instance --drive=D=/srv/bbs/d)"},
      {{"/F=X", "--drive=D="}, "--drive 'D=' is not LETTER=FOLDER (for instance --drive=D=/srv/bbs/d)"},
      {{"/F=X", "--drive", "DE=/x"}, "--drive 'DE=/x' is not LETTER=FOLDER (for instance --drive=D=/srv/bbs/d)"},
      {{"/F=X", "--drive=1=/x"}, "--drive '1=/x' is not LETTER=FOLDER (for instance --drive=D=/srv/bbs/d)"},
      {{"/F=X", "--drive=D=/a", "--drive", "d=/b"}, "--drive gives drive D: twice"},
      {{"/F=X", "--report-only", "/S"},
       "--report-only cannot be used with /S: it writes the report from the stored counts and changes nothing else"},
      {{"/F=X", "/e", "--report-only"},
       "--report-only cannot be used with /E: it writes the report from the stored counts and changes nothing else"},
      {{"/F=X", "--report-only", "/I"},
       "--report-only cannot be used with /I: it writes the report from the stored counts and changes nothing else"},
      {{"/F=X", "/M/I", "--report-only"},
       "--report-only cannot be used with /I: it writes the report from the stored counts and changes nothing else"},
      {{"/F=X", "--report-only", "/m"},
       "--report-only cannot be used with /M: it writes the report from the stored counts and changes nothing else"},
      {{"/F=X", "--report-only", "--strict"}, "--strict cannot be used with --report-only, which counts nothing"},
      {{"/F=X", "--report"}, "unknown switch '--report'"},
  };
  for (const Case& c : cases) {
    core::ParsedCommandLine parsed = core::ParseCommandLine(c.arguments);
    EXPECT_EQ(RefusalOf(parsed), c.refusal) << c.arguments.back();
  }
}

TEST(CommandLine, TheHistorysEraseSwitchAndItsExport) {
  core::ParsedCommandLine parsed = core::ParseCommandLine({"/e/S", "/F=X", "--csv-history=/srv/www/h.csv"});
  ASSERT_EQ(RefusalOf(parsed), "");
  EXPECT_TRUE(parsed.options.eraseHistory);
  EXPECT_TRUE(parsed.options.reset);
  EXPECT_EQ(parsed.options.csvHistoryPath.value_or(""), "/srv/www/h.csv");
  EXPECT_FALSE(parsed.options.csvPath) << "--csv is another option";
  EXPECT_FALSE(core::ParseCommandLine({"/F=X", "/S"}).options.eraseHistory) << "/S leaves the history";
  EXPECT_EQ(RefusalOf(core::ParseCommandLine({"/F=X", "--csv-history"})), "--csv-history needs a value");
  EXPECT_EQ(RefusalOf(core::ParseCommandLine({"/F=X", "--csv=-", "--csv-history=-"})),
            "only one export can go to standard output ('-')");
}

TEST(CommandLine, TheTitleIsTakenAsTypedAndIsNoFile) {
  // "-" is a title like any other, beside an export to standard output.
  core::ParsedCommandLine parsed = core::ParseCommandLine({"/F=X", "--title", "-", "--json=-"});
  ASSERT_EQ(RefusalOf(parsed), "");
  EXPECT_EQ(parsed.options.title.value_or(""), "-");
  EXPECT_EQ(core::ParseCommandLine({"/F=X", "--title=/S <Bob's> BBS"}).options.title.value_or(""), "/S <Bob's> BBS");
  EXPECT_FALSE(core::ParseCommandLine({"/F=X", "--title=/S"}).options.reset);
}

TEST(CommandLine, DrivesReportOnlyAndStrict) {
  core::ParsedCommandLine parsed = core::ParseCommandLine(
      {"/F=D:\\PCB\\PCBOARD.DAT", "--drive=d=/srv/bbs/d", "--drive", "C=/srv/bbs/My Board=c", "--strict"});
  ASSERT_EQ(RefusalOf(parsed), "");
  const core::CommandLineOptions& o = parsed.options;
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0].letter, 'D');
  EXPECT_EQ(o.drives[0].folder, "/srv/bbs/d");
  EXPECT_EQ(o.drives[1].letter, 'C');
  EXPECT_EQ(o.drives[1].folder, "/srv/bbs/My Board=c");
  EXPECT_TRUE(o.strict);
  EXPECT_FALSE(o.reportOnly);
  core::ParsedCommandLine report = core::ParseCommandLine({"/F=X", "--report-only", "--csv=-"});
  ASSERT_EQ(RefusalOf(report), "");
  EXPECT_TRUE(report.options.reportOnly);
  EXPECT_FALSE(report.options.strict);
  EXPECT_TRUE(core::ParseCommandLine({"/F=X"}).options.drives.empty());
}

}  // namespace
