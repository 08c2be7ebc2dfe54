// Item 3: the list on the printer, 55 positions a page under a page header.
// The whole printout is built first and handed to the printer as one job.
#include "core/error_trap.h"
#include "core/interaction.h"
#include "core/locations.h"
#include "core/text.h"
#include "menu/menu_actions.h"
#include "menu/status_dialog.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/status_row.h"

namespace menu {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kPageEnd = "\f\r\n";
constexpr int kLinesPerPage = 55;
constexpr char kFirstPageRule = '-';
constexpr char kLaterPageRule = '\xCD';  // double horizontal line

void AddLine(std::string& out, const std::string& text) { out += text + kLineEnd; }

// The printed list keeps "v1.0" as it has always shown it, whatever the
// release; --version gives the package's version.
void AddPageHeader(std::string& out, int page) {
  AddLine(out, std::string(28, ' ') + "Peltrano v1.0 User List");
  AddLine(out, std::string(28, ' ') + std::string(23, page == 1 ? kFirstPageRule : kLaterPageRule));
  AddLine(out, "");
  AddLine(out,
          std::string(15, ' ') + "File #               Account Name              Page" + core::PrintedNumber(page));
  AddLine(out, std::string(10, ' ') + std::string(60, '-'));
  AddLine(out, "");
}

}  // namespace

std::string ListPrintout(const store::UserList& users) {
  std::string out;
  int page = 1;
  AddPageHeader(out, page);
  int linesOnPage = 0;
  for (const store::UserEntry& user : users) {
    ++linesOnPage;
    AddLine(out, std::string(15, ' ') + user.fileNumber + std::string(18, '.') + user.name);
    if (linesOnPage == kLinesPerPage) {
      out += kPageEnd;
      ++page;
      AddPageHeader(out, page);
      linesOnPage = 0;
    }
  }
  out += kPageEnd;
  return out;
}

core::Status PrintUserNames(platform::Host& host, const store::UserList& users, const stats::RunSettings& settings) {
  if (users.empty()) return {};
  ShowStatusMessage(host, "Ready Printer and Press Any Key");
  core::Result<platform::Key> key = core::WaitKey(host);
  if (!key.ok()) return key.status();
  if (*key == platform::Key::kEsc) return {};
  host.console().Locate(textui::kStatusRow, 40);
  textui::UseColours(host.console(), textui::Attr::kStatusMessage);
  host.console().Write("| Printing Peltrano.Lst ..");
  host.display().Flush();
  // No spooler gives the printer's time-out (24), a refused job its I/O
  // error (57). A printer is no reason to end the menu and lose names placed
  // but not yet saved: the failure is logged, shown for three seconds, and
  // the menu goes on with the list as it was.
  if (int result = host.printer().PrintJob(ListPrintout(users))) {
    core::LogError(host, {result, core::loc::kPrint}, {settings.callerLogPath});
    if (core::Status paused = RefuseOnStatusLine(host,
                                                 "Printing failed: " + std::string(platform::ErrorText(result)) +
                                                     " (error " + std::to_string(result) + "); see PELTRANO.ERR",
                                                 3);
        !paused.ok())
      return paused;
  }
  ShowStatusInfo(host.console(), settings.pcbDatPath, settings.callerLogPath, users);
  return {};
}

}  // namespace menu
