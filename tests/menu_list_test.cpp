// Viewing the list page by page and printing it.
#include <gtest/gtest.h>

#include "core/text.h"
#include "menu/menu_actions.h"
#include "menu_fixture.h"
#include "textui/window_state.h"

namespace {

using menutest::kWaiting;
using menutest::MenuSession;
using menutest::NumberedNames;

constexpr unsigned char kViewAttr = 15 + 16 * 6;

std::string Name(int i) { return "USER " + std::to_string(i); }
std::string Number(int i) { return core::ThreeDigits(i); }

void ExpectEntry(const MenuSession& menu, int row, int i) {
  EXPECT_EQ(menu.Text(row, 17, 3), Number(i)) << row;
  EXPECT_EQ(menu.Text(row, 33, static_cast<int>(Name(i).size()) + 1), Name(i) + " ") << row;
  EXPECT_EQ(menu.host.AttrAt(row, 17), kViewAttr) << row;
}

// The bottom border with the closing title and nothing else in it.
const std::string kClosedBottomBorder = "\xC0\xC4[ Return = Exit ]" + std::string(40, '\xC4') + "\xD9";

TEST(ListView, FirstPageOfSixteenShowsFifteenAndThePagePrompt) {
  MenuSession menu(NumberedNames(16));
  menu.Choose(2);
  ASSERT_EQ(menu.Run(), kWaiting);
  const auto& host = menu.host;
  EXPECT_EQ(host.CharAt(2, 3), 218);
  EXPECT_EQ(host.CharAt(2, 62), 191);
  EXPECT_EQ(host.AttrAt(2, 3), kViewAttr);
  EXPECT_EQ(menu.Text(2, 5, 22), "[ User Names in list ]");
  EXPECT_EQ(menu.Text(3, 16, 34), "File #                Account Name");
  for (int i = 1; i <= 15; ++i) ExpectEntry(menu, 3 + i, i);
  EXPECT_EQ(menu.Text(19, 11, 45), " [Return] = Next Page    [ESC] = Exit Window ");
  EXPECT_EQ(host.CharAt(19, 3), 192);
  EXPECT_EQ(host.AttrAt(19, 63), 112);  // no shadow: the stipple shows
  EXPECT_EQ(menu.invocation.windows.depth, 2);
}

TEST(ListView, PageTurnsOnAnyKeyButEsc) {
  for (int scanOrKey : {13, 32, -menutest::kDown, -menutest::kF1}) {
    MenuSession menu(NumberedNames(16));
    menu.Choose(2);
    if (scanOrKey > 0)
      menu.Key(platform::Key::Plain(static_cast<unsigned char>(scanOrKey)));
    else
      menu.Extended(-scanOrKey);
    ASSERT_EQ(menu.Run(), kWaiting) << scanOrKey;
    EXPECT_EQ(menu.Text(3, 16, 34), "File #                Account Name") << scanOrKey;
    ExpectEntry(menu, 4, 16);
    for (int row = 5; row <= 18; ++row) EXPECT_EQ(menu.Text(row, 4, 58), std::string(58, ' ')) << row;
    // The bottom border drawn afresh under the closing title: no piece of
    // the page prompt beside it.
    EXPECT_EQ(menu.Text(19, 3, 60), kClosedBottomBorder) << scanOrKey;
  }
}

TEST(ListView, ExactlyFifteenGiveAnEmptySecondPage) {
  MenuSession menu(NumberedNames(15));
  menu.Choose(2);
  menu.Type("\r");
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.Text(3, 16, 34), "File #                Account Name");
  for (int row = 4; row <= 18; ++row) EXPECT_EQ(menu.Text(row, 4, 58), std::string(58, ' ')) << row;
  EXPECT_EQ(menu.Text(19, 5, 17), "[ Return = Exit ]");
}

TEST(ListView, EscStopsTheListingAndOneMoreKeyClosesTheWindow) {
  MenuSession before(NumberedNames(20));
  ASSERT_EQ(before.Run(), kWaiting);
  auto menuScreen = before.host.machine.video().Cells();

  MenuSession stopped(NumberedNames(20));
  stopped.Choose(2);
  stopped.Key(menutest::kEsc);
  ASSERT_EQ(stopped.Run(), kWaiting);
  ExpectEntry(stopped, 18, 15);  // the page stays
  EXPECT_EQ(stopped.Text(19, 3, 60), kClosedBottomBorder);
  EXPECT_EQ(stopped.invocation.windows.depth, 2);

  MenuSession closed(NumberedNames(20));
  closed.Choose(2);
  closed.Key(menutest::kEsc);
  closed.Extended(menutest::kLeft);
  ASSERT_EQ(closed.Run(), kWaiting);
  EXPECT_EQ(closed.invocation.windows.depth, 1);
  auto screen = closed.host.machine.video().Cells();
  for (int i = 0; i < 80 * 25; ++i) {
    int row = i / 80 + 1;
    if (row >= 5 && row <= 12) continue;  // the bar moved to item 2
    ASSERT_EQ(screen[i], menuScreen[i]) << row << "," << i % 80 + 1;
  }
  EXPECT_EQ(closed.BarRow(), 6);
}

TEST(ListView, FreePositionsShowAndLongNamesStopAtTheBorder) {
  std::string longName(40, 'L');
  MenuSession menu({"**", longName});
  menu.Choose(2);
  ASSERT_EQ(menu.Run(), kWaiting);
  EXPECT_EQ(menu.Text(4, 17, 3), "001");
  EXPECT_EQ(menu.Text(4, 33, 3), "** ");
  EXPECT_EQ(menu.Text(5, 33, 29), std::string(28, 'L') + "\xAF");
  EXPECT_EQ(menu.host.CharAt(5, 62), 179);  // the border stays
  EXPECT_EQ(menu.host.CharAt(6, 4), ' ');
  EXPECT_EQ(menu.Text(2, 5, 22), "[ User Names in list ]");
}

// The printout as the page layout gives it, written out independently.
std::string ExpectedHeader(int page) {
  std::string rule = page == 1 ? std::string(23, '-') : std::string(23, '\xCD');
  return std::string(28, ' ') + "Peltrano v1.0 User List\r\n" + std::string(28, ' ') + rule + "\r\n\r\n" +
         "               File #               Account Name              Page " + std::to_string(page) + " \r\n" +
         "          " + std::string(60, '-') + "\r\n\r\n";
}
std::string ExpectedEntry(int i) { return "               " + Number(i) + ".................." + Name(i) + "\r\n"; }

TEST(ListPrint, FiftySixPositionsPrintAsTwoPages) {
  MenuSession menu(NumberedNames(56), 60);
  menu.Choose(3);
  menu.Type("x");
  ASSERT_EQ(menu.Run(), kWaiting);
  std::string expected = ExpectedHeader(1);
  for (int i = 1; i <= 55; ++i) expected += ExpectedEntry(i);
  expected += "\f\r\n" + ExpectedHeader(2) + ExpectedEntry(56) + "\f\r\n";
  ASSERT_EQ(menu.host.printer->jobs.size(), 1u);
  EXPECT_EQ(menu.host.printer->jobs[0], expected);
  EXPECT_EQ(menu.BarRow(), 7);
  EXPECT_EQ(menu.Text(23, 2, 13), "| PCBOARD.DAT");  // the status line drawn again
}

TEST(ListPrint, ExactlyFiftyFiveGiveASecondPageOfOnlyItsHeader) {
  MenuSession menu(NumberedNames(55), 60);
  std::string expected = ExpectedHeader(1);
  for (int i = 1; i <= 55; ++i) expected += ExpectedEntry(i);
  expected += "\f\r\n" + ExpectedHeader(2) + "\f\r\n";
  menu.Choose(3);
  menu.Extended(menutest::kF1);  // any key, extended ones too
  ASSERT_EQ(menu.Run(), kWaiting);
  ASSERT_EQ(menu.host.printer->jobs.size(), 1u);
  EXPECT_EQ(menu.host.printer->jobs[0], expected);
}

TEST(ListPrint, FreePositionsAndTheFirstHeaderColumns) {
  MenuSession menu({"ALICE", "**"});
  ASSERT_EQ(menu.Run(), kWaiting);
  std::string out = menu::ListPrintout(menu.SavedList());
  std::string line4 = out.substr(out.find("File #") - 15, 66);
  EXPECT_EQ(line4.find("File #"), 15u);
  EXPECT_EQ(line4.find("Account Name"), 36u);
  EXPECT_NE(out.find("               002..................**\r\n"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
}

TEST(ListPrint, ReadyPrinterPromptThenPrintingMessage) {
  MenuSession prompt({"ALICE"});
  prompt.Choose(3);
  ASSERT_EQ(prompt.Run(), kWaiting);
  EXPECT_EQ(prompt.Text(23, 2, 32), "Ready Printer and Press Any Key ");
  EXPECT_EQ(prompt.host.AttrAt(23, 2), 14 + 16);

  MenuSession cancelled({"ALICE"});
  cancelled.Choose(3);
  cancelled.Key(menutest::kEsc);
  ASSERT_EQ(cancelled.Run(), kWaiting);
  EXPECT_TRUE(cancelled.host.printer->jobs.empty());
  EXPECT_EQ(cancelled.BarRow(), 7);
}

// No spooler (24) or a refused job (57): the entry in PELTRANO.ERR, why on
// the status line for three seconds, and back in the menu with the list as
// it was, names placed but not yet saved included.
TEST(ListPrint, AFailedPrintIsLoggedShownAndTheMenuGoesOn) {
  struct Case {
    int error;
    const char* shown;
  } cases[] = {{24, "Printing failed: device time-out (error 24); see PELTRANO.ERR"},
               {57, "Printing failed: device I/O error (error 57); see PELTRANO.ERR"}};
  for (const Case& c : cases) {
    MenuSession menu({"ALICE"});
    auto* pauses = menu.WatchPauses();
    menu.host.printer->result = c.error;
    menu.Choose(1);
    menu.Type("bob\rYYcarol\r");  // BOB placed and saved; Esc at CAROL
    menu.Key(menutest::kEsc);
    menu.host.keys->Extended(menutest::kDown);
    menu.host.keys->Extended(menutest::kDown);
    menu.Type("\r\r");  // print, and a key at "Ready Printer"
    EXPECT_EQ(menu.Run(), kWaiting) << c.error;
    const auto* pause = pauses->With("Printing failed");
    ASSERT_NE(pause, nullptr) << c.error;
    EXPECT_EQ(pause->seconds, 3);
    EXPECT_EQ(pause->statusLine.substr(1, std::string(c.shown).size()), c.shown);
    std::string log = menu.host.ReadFile("PELTRANO.ERR");
    EXPECT_NE(log.find("Peltrano Error " + std::to_string(c.error) + " at Program Line 510 "), std::string::npos)
        << log;
    EXPECT_EQ(menu.BarRow(), 7);  // back in the menu, on the print item
    EXPECT_EQ(menu.SavedList().size(), 2);
    EXPECT_EQ(menu.SavedList()[1].name, "BOB");
    EXPECT_EQ(menu.host.ReadFile("PELTRANO.LST"), menutest::ListFile({"ALICE", "BOB"}));
    EXPECT_EQ(menu.Text(23, 70, 6), "|  2  ");
  }
}

}  // namespace
