// Item 2: the list in a window, fifteen positions a page.
#include "core/interaction.h"
#include "menu/menu_actions.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/window_stack.h"

namespace menu {
namespace {

constexpr const char* kTitle = "[ User Names in list ]";
constexpr const char* kColumnHeader = "File #                Account Name";
constexpr const char* kPagePrompt = " [Return] = Next Page    [ESC] = Exit Window ";
constexpr const char* kClosingTitle = "[ Return = Exit ]";
constexpr int kLinesPerPage = 15;

// Names start in window column 30 (screen column 33); the interior ends in
// screen column 61. A longer name would run over the border and out of the
// window, where closing the window does not restore the screen, so it is cut
// at the border with a mark (character 175) in its last cell.
constexpr std::size_t kNameRoom = 29;
std::string NameAsViewed(const std::string& name) {
  if (name.size() <= kNameRoom) return name;
  // Built in place: GCC 12 mistakes substr() + char for an overflow once
  // the linker inlines it (-Wstringop-overflow).
  std::string viewed(name, 0, kNameRoom);
  viewed.back() = '\xAF';
  return viewed;
}

}  // namespace

core::Status ViewUserNames(textui::WindowStack& windows, const store::UserList& users) {
  platform::Host& host = *windows.host;
  if (users.empty()) return {};
  platform::Console& console = host.console();
  textui::OpenWindow(windows, {.top = 2,
                               .left = 3,
                               .height = 18,
                               .width = 60,
                               .attr = textui::ColourAttribute(textui::Attr::kListWindow),
                               .frame = 1,
                               .shadow = textui::Shadow::kNone,
                               .grow = true});
  textui::DrawTitle(windows, 1, kTitle);
  textui::PrintCentredInWindow(windows, 1, kColumnHeader);

  int rowOnPage = 0;
  bool stopped = false;
  for (const store::UserEntry& user : users) {
    ++rowOnPage;
    textui::LocateInWindow(windows, rowOnPage + 1, 14);
    textui::UseColours(console, textui::Attr::kListWindow);
    console.WriteLine(user.fileNumber);
    textui::LocateInWindow(windows, rowOnPage + 1, 30);
    textui::UseColours(console, textui::Attr::kListWindow);
    console.WriteLine(NameAsViewed(user.name));
    if (rowOnPage == kLinesPerPage) {
      textui::PrintCentredInWindow(windows, 17, kPagePrompt);
      core::Result<platform::Key> key = core::WaitKey(host);
      if (!key.ok()) return key.status();
      if (*key == platform::Key::kEsc) {
        stopped = true;
      } else {
        rowOnPage = 0;
        textui::ClearWindow(windows);
        textui::PrintCentredInWindow(windows, 1, kColumnHeader);
      }
    }
    if (stopped) break;
  }
  // The page prompt may still stand in the bottom border: without it the
  // closing title would be read together with its right part.
  textui::RedrawBottomBorder(windows);
  textui::DrawTitle(windows, 4, kClosingTitle);
  if (core::Result<platform::Key> key = core::WaitKey(host); !key.ok()) return key.status();
  textui::CloseWindow(windows);
  return {};
}

}  // namespace menu
