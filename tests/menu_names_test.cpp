// Adding and deleting names from the menu: the status-line dialogues, what
// they leave in UserList and in the files.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu_fixture.h"
#include "support/faulty_file_system.h"
#include "textui/window_state.h"

namespace {

using menutest::kWaiting;
using menutest::ListFile;
using menutest::MenuSession;

constexpr unsigned char kPromptAttr = 14 + 16 * 1;

TEST(AddNames, ALowerCaseNameIsConfirmedStoredAndSavedInUpperCase) {
  MenuSession confirm;
  confirm.Choose(1);
  confirm.Type("alice\r");
  ASSERT_EQ(confirm.Run(), kWaiting);
  EXPECT_EQ(confirm.Text(23, 2, 31), "Is this correct [Y/n] ? ALICE  ");
  EXPECT_EQ(confirm.host.AttrAt(23, 2), kPromptAttr);

  MenuSession more;
  more.Choose(1);
  more.Type("alice\rq\ry");  // other keys, Enter included, are ignored
  ASSERT_EQ(more.Run(), kWaiting);
  EXPECT_EQ(more.Text(23, 2, 26), "ALICE assigned number 001 ");
  EXPECT_EQ(more.Text(23, 50, 19), "| Enter more? [Y/N]");
  EXPECT_EQ(more.host.AttrAt(23, 50), kPromptAttr);
  // In the list as soon as it is shown as assigned: a terminal that goes
  // away at "Enter more?" loses nothing.
  EXPECT_EQ(more.host.ReadFile("PELTRANO.LST"), ListFile({"ALICE"}));

  MenuSession add;
  add.Choose(1);
  add.Type("alice\ry");
  add.Key(menutest::kEsc);        // ignored at "Enter more?"
  add.Extended(menutest::kDown);  // ignored too
  add.Type("n");
  ASSERT_EQ(add.Run(), kWaiting);
  EXPECT_EQ(add.host.ReadFile("PELTRANO.LST"), ListFile({"ALICE"}));
  EXPECT_EQ(add.BarRow(), 5);
  EXPECT_EQ(add.Text(23, 70, 6), "|  1  ");
}

TEST(AddNames, OutcomesOnTheStatusLine) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::string typed;
    std::string message;
    bool refused;  // beep, the message for 2 seconds, then the name prompt again
  } cases[] = {
      {"appended", {"ALICE"}, "bob", "BOB assigned number 002", false},
      {"takes the free position", {"ALICE", "**", "CAROL"}, "Bob", "Number 002 reassigned to BOB", false},
      {"empty line", {}, "", " assigned number 001", false},
      {"listed already, any case", {"ALICE"}, "aLiCe", "Name already in list!", true},
      {"** while a position is free", {"**"}, "**", "Name already in list!", true},
      {"a double quote inside", {}, "AB\"C", "Name may not hold a double quote (\")!", true},
  };
  for (const auto& c : cases) {
    MenuSession menu(c.list);
    auto* pauses = menu.WatchPauses();
    menu.Choose(1);
    menu.Type(c.typed + "\rY");
    ASSERT_EQ(menu.Run(), kWaiting) << c.what;
    EXPECT_EQ(menu.host.bell->beeps, c.refused ? 1 : 0) << c.what;
    if (c.refused) {
      const auto* pause = pauses->With(c.message);
      ASSERT_NE(pause, nullptr) << c.what;
      EXPECT_EQ(pause->seconds, 2) << c.what;
      EXPECT_EQ(pause->statusLine.substr(1, c.message.size() + 1), c.message + " ") << c.what;
      EXPECT_EQ(menu.Text(23, 2, 18), "Enter User Name ? ") << c.what;
    } else {
      EXPECT_EQ(menu.Text(23, 2, static_cast<int>(c.message.size()) + 1), c.message + " ") << c.what;
      EXPECT_EQ(menu.Text(23, 50, 19), "| Enter more? [Y/N]") << c.what;
    }
  }
}

TEST(AddNames, EscAtTheConfirmationAddsNothingAndTheEarlierNamesAreSavedAlready) {
  MenuSession menu({"ALICE"});
  menu.host.WriteFile("PELTRANO.LST", ListFile({"ALICE"}));
  menu.Choose(1);
  menu.Type("bob\rYy");  // BOB placed, "Enter more?" Y
  menu.Type("carol\r");
  menu.Key(menutest::kEsc);  // Esc at "Is this correct"
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile({"ALICE", "BOB"}));
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.BAK"), ListFile({"ALICE"}));
  EXPECT_EQ(menu.SavedList().size(), 2);
  EXPECT_EQ(menu.BarRow(), 5);
  EXPECT_EQ(menu.Text(23, 70, 6), "|  2  ");
}

// Each name is saved as it is placed, yet the dialogue leaves PELTRANO.BAK
// as its one save at the end always did: the list from before it.
TEST(AddNames, NamesSavedOneByOneLeaveTheBackupOfTheListBeforeTheDialogue) {
  MenuSession menu({"ALICE"});
  menu.host.WriteFile("PELTRANO.LST", ListFile({"ALICE"}));
  menu.Choose(1);
  menu.Type("bob\rYycarol\rYydave\rYn");
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile({"ALICE", "BOB", "CAROL", "DAVE"}));
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.BAK"), ListFile({"ALICE"}));
}

// Each name is one commit of the list; the dialogue's end shows the save's
// progress as it always did, with no second commit of the same list.
TEST(AddNames, EachNameIsOneCommitAndTheEndShowsTheSavesProgress) {
  MenuSession menu({"ALICE"}, 20);  // with PELTRANO.DAT: start-up commits nothing
  auto* pauses = menu.WatchPauses();
  auto* files = testsupport::FaultyFileSystem::Install(menu.host);
  menu.Choose(1);
  menu.Type("bob\rYycarol\rYn");
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(std::count(files->operations.begin(), files->operations.end(), "write PELTRANO.JNL"), 2);
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile({"ALICE", "BOB", "CAROL"}));
  const auto* pause = pauses->With("Writing new Peltrano.Lst file ..Done!");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->seconds, 1);
  EXPECT_EQ(pause->statusLine.substr(1, 40), " Writing new Peltrano.Lst file ..Done!  ");
}

TEST(AddNames, NAtTheConfirmationAsksAgainAndExtendedKeysAreIgnored) {
  MenuSession menu;
  menu.Choose(1);
  menu.Type("bob\r");
  menu.Extended(menutest::kF1);
  menu.Extended(45);  // Alt+X
  menu.Type("n");
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.Text(23, 2, 18), "Enter User Name ? ");
  EXPECT_EQ(menu.SavedList().size(), 0);
}

// A list longer than the limit: "List full!" saves the list, and the
// names beyond the limit are written back after it, as they were; the
// backup holds the list as it was too. (A save of only the names within
// the limit would lose the rest, and the next save lose them from
// PELTRANO.BAK too.)
TEST(AddNames, NamesBeyondTheLimitSurviveEverySave) {
  std::vector<std::string> names = menutest::NumberedNames(25);
  names[3] = "**";  // a free position within the limit
  MenuSession menu(names, 20);
  const std::string before = menu.host.ReadFile("PELTRANO.LST");
  menu.Choose(1);
  menu.Type("bob\rYy");   // takes the free position
  menu.Type("carol\rY");  // no room
  ASSERT_EQ(menu.Run(), kWaiting);
  std::vector<std::string> saved = names;
  saved[3] = "BOB";
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile(saved));
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.BAK"), before);
  EXPECT_EQ(menu.SavedList(20).size(), 20);
  EXPECT_EQ(menu.SavedList(20).beyondCount(), 5);
}

TEST(AddNames, AFullListIsRefusedTheEarlierNamesSavedAndTheDialogueEnds) {
  MenuSession menu({"ALICE"});
  menu.host.WriteFile("PELTRANO.DAT", "01-01-2026\r\n 2 \r\n 40 \r\n 40 \r\n");
  auto* pauses = menu.WatchPauses();
  menu.Choose(1);
  menu.Type("bob\rYy");   // fills the list
  menu.Type("carol\rY");  // no room
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.host.bell->beeps, 1);
  const auto* pause = pauses->With("List full!");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->seconds, 3);
  EXPECT_EQ(pause->statusLine.substr(1, 57), "List full!  Raise the user limit (line 2) in PELTRANO.DAT");
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile({"ALICE", "BOB"}));
  EXPECT_EQ(menu.BarRow(), 5);  // back in the menu
  EXPECT_EQ(menu.SavedList().size(), 2);
  EXPECT_EQ(menu.Text(23, 70, 6), "|  2  ");
}

TEST(AddNames, AFullListStillTakesAFreePosition) {
  MenuSession menu({"ALICE", "**"});
  menu.host.WriteFile("PELTRANO.DAT", "01-01-2026\r\n 2 \r\n 40 \r\n 40 \r\n");
  menu.Choose(1);
  menu.Type("bob\rYn");
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile({"ALICE", "BOB"}));
}

TEST(AddNames, CodePage437LettersAreUpperCased) {
  MenuSession menu;
  menu.Choose(1);
  menu.Type("m\x84ller \x87\x81\rYn");  // müller çü as the keyboard delivers them
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.SavedList()[0].name, "M\x8ELLER \x80\x9A");
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile({"M\x8ELLER \x80\x9A"}));
}

TEST(AddNames, A255CharacterNameIsKeptWholeAndTheMenuScreenComesThroughIntact) {
  MenuSession before;
  ASSERT_EQ(before.Run(), kWaiting);
  auto menuScreen = before.host.machine.video().Cells();

  MenuSession menu;
  menu.Choose(1);
  std::string typed(300, 'a');
  std::string stored(255, 'A');
  menu.Type(typed + "\rYn");
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.SavedList()[0].name, stored);
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile({stored}));
  auto screen = menu.host.machine.video().Cells();
  for (int i = 0; i < 80 * 25; ++i) {
    int row = i / 80 + 1, column = i % 80 + 1;
    if (row == 23 && column >= 70) continue;  // the count
    ASSERT_EQ(screen[i], menuScreen[i]) << row << "," << column;
  }
  EXPECT_EQ(menu.Text(23, 70, 6), "|  1  ");
}

TEST(DeleteName, DeletesFreesThePositionRemovesTheStatisticsAndRewritesTheList) {
  MenuSession menu({"ALICE", "BOB"});
  menu.host.WriteFile("PELTRANO.002", "\"A\",\" 3\"\r\n");
  menu.Choose(5);
  menu.Type("bob\rY");
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_FALSE(menu.host.Exists("PELTRANO.002"));
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile({"ALICE", "**"}));
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.BAK"), ListFile({"ALICE", "BOB"}));
  EXPECT_EQ(menu.host.bell->beeps, 0);
  EXPECT_EQ(menu.BarRow(), 9);
  EXPECT_EQ(menu.Text(23, 70, 6), "|  2  ");
}

TEST(DeleteName, DoneAndNotFoundFollowDeletingUserOnOneRow) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::string typed;
    std::string row;
    int beeps;
    int pause;
  } cases[] = {
      {"never had statistics", {"ALICE"}, "alice", "Deleting User ..Done!", 0, 1},
      {"not in the list", {"ALICE"}, "bob", "Deleting User ..Name not found in list!", 1, 4},
      {"the free position's name", {"**"}, "ALICE", "Deleting User ..Name not found in list!", 1, 4},
      {"an empty list", {}, "alice", "Deleting User ..Name not found in list!", 1, 4},
  };
  for (const auto& c : cases) {
    MenuSession menu(c.list);
    auto* pauses = menu.WatchPauses();
    menu.Choose(5);
    menu.Type(c.typed + "\rY");
    ASSERT_EQ(menu.Run(), kWaiting) << c.what;
    EXPECT_EQ(menu.host.bell->beeps, c.beeps) << c.what;
    const auto* pause = pauses->With("Deleting User ..");
    ASSERT_NE(pause, nullptr) << c.what;
    EXPECT_EQ(pause->seconds, c.pause) << c.what;
    EXPECT_EQ(pause->statusLine.substr(1, c.row.size() + 1), c.row + " ") << c.what;
    EXPECT_EQ(menu.BarRow(), 9) << c.what;
  }
}

TEST(DeleteName, NotFoundLeavesTheListFileAlone) {
  MenuSession menu({"ALICE"});
  menu.Choose(5);
  menu.Type("bob\rY");
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), ListFile({"ALICE"}));
  EXPECT_FALSE(menu.host.Exists("PELTRANO.BAK"));
}

TEST(DeleteName, EscAtTheConfirmationManyTimesNeverStacksWindows) {
  MenuSession menu({"ALICE"});
  for (int i = 0; i < 40; ++i) {
    menu.Choose(5);
    menu.Type("alice\r");
    menu.Key(menutest::kEsc);
    menu.Extended(menutest::kUp);  // the bar, back on item 5, to item 1
    menu.Extended(menutest::kUp);
    menu.Extended(menutest::kUp);
    menu.Extended(menutest::kUp);
  }
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.invocation.windows.depth, 1);
  EXPECT_EQ(menu.BarRow(), 5);
  EXPECT_EQ(menu.SavedList()[0].name, "ALICE");
}

TEST(DosShell, SuspendsRunsTheShellAndRebuildsTheMenu) {
  MenuSession menu({"ALICE"});
  menu.Choose(4);
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.host.shell->runs, 1);
  EXPECT_EQ(menu.host.display->suspends, 1);
  EXPECT_EQ(menu.BarRow(), 5);
  EXPECT_EQ(menu.invocation.windows.depth, 1);
  EXPECT_EQ(menu.Text(4, 12, 17), "[ Peltrano v1.0 ]");
  EXPECT_EQ(menu.Text(23, 70, 6), "|  1  ");
  // The blue screen of the shell is gone under the stipple, except row 25.
  EXPECT_EQ(menu.host.CharAt(2, 22), 177);
  EXPECT_EQ(menu.host.AttrAt(25, 1), 31);
}

TEST(DosShell, TheShellScreenSaysHowToComeBack) {
  MenuSession menu;
  menu.host.shell->result = 53;  // cannot be started: the error trap ends the program
  menu.Choose(4);
  EXPECT_EQ(menu.Run(), 1);
  EXPECT_EQ(menu.Text(2, 22, 23), "Peltrano v1.0 DOS Shell");
  EXPECT_EQ(menu.host.AttrAt(2, 22), 14 + 16);
  EXPECT_EQ(menu.Text(4, 20, 40), "Type EXIT and press <Return> to go back.");
  EXPECT_EQ(menu.host.AttrAt(1, 1), 31);
  EXPECT_NE(menu.host.ReadFile("PELTRANO.ERR").find("Peltrano Error 53 at Program Line 520 "), std::string::npos);
}

}  // namespace
