/*
 * Keeps text-mode windows as a stack over the screen. OpenWindow copies the cells the new window
 * and its shadow will cover into saveBuffer, then draws the box and the shadow; CloseWindow puts
 * those cells back, so windows come off in reverse order of opening. The drawing and printing
 * routines for an open window take position and attribute from the top record and leave the stack
 * unchanged. CreateWindowStack must have run first, since it supplies the host and the buffer.
 */
#include "textui/window_stack.h"

#include <algorithm>
#include <array>

#include "core/error_trap.h"
#include "core/locations.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "textui/attributes.h"
#include "textui/direct_video.h"
#include "textui/window_state.h"

namespace textui {
namespace {

constexpr int kBlank = 32;
constexpr int kShadowAttr = 0;
// Last index of the windows array. OpenWindow stops one short of it, because opening slot n also
// writes the save start of slot n + 1.
constexpr int kHighestSlot = 30;

// Code page 437 characters of each frame style, in drawing positions.
struct FrameStyle {
  unsigned char topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};
// Style number f sits at index f - 1, and each row follows the member order of FrameStyle.
constexpr std::array<FrameStyle, 5> kFrameStyles{{
    {218, 196, 191, 179, 179, 192, 196, 217},  // 1 single line
    {201, 205, 187, 186, 186, 200, 205, 188},  // 2 double line
    {214, 196, 183, 186, 186, 211, 196, 189},  // 3 double sides, single top and bottom
    {213, 205, 184, 179, 179, 212, 205, 190},  // 4 single sides, double top and bottom
    {17, 205, 187, 186, 186, 200, 205, 188},   // 5 double line, left-pointing triangle top left
}};

// The rectangle a window saves: the window, widened and deepened to take
// in its shadow.
struct SavedRectangle {
  int top, left, height, width;
};

// Opening and closing both take the rectangle from here, so what is restored matches what was
// saved. A window at row 5, column 10, 4 high and 20 wide, with a left shadow gives row 5, column
// 8, 5 by 22.
SavedRectangle SavedRectangleOf(const WindowRecord& w) {
  if (w.shadow == Shadow::kLeft) return {w.top, w.left - 2, w.height + 1, w.width + 2};
  if (w.shadow == Shadow::kRight) return {w.top, w.left, w.height + 1, w.width + 2};
  return {w.top, w.left, w.height, w.width};
}

// With no window open this yields slot 0, which OpenWindow never fills because its first window
// goes to slot 1.
const WindowRecord& TopWindow(const WindowStack& stack) { return stack.windows[stack.depth]; }

void DrawFrame(platform::Host& host, int t, int l, int h, int w, int a, const FrameStyle& f) {
  quiet::Print(host, t, l, std::string_view(reinterpret_cast<const char*>(&f.topLeft), 1), a);
  quiet::Fill(host, t, l + 1, 1, w - 2, f.top, a);
  quiet::Print(host, t, l + w - 1, std::string_view(reinterpret_cast<const char*>(&f.topRight), 1), a);
  quiet::Fill(host, t + 1, l, h - 2, 1, f.left, a);
  quiet::Fill(host, t + 1, l + w - 1, h - 2, 1, f.right, a);
  quiet::Print(host, t + h - 1, l, std::string_view(reinterpret_cast<const char*>(&f.bottomLeft), 1), a);
  quiet::Fill(host, t + h - 1, l + 1, 1, w - 2, f.bottom, a);
  quiet::Print(host, t + h - 1, l + w - 1, std::string_view(reinterpret_cast<const char*>(&f.bottomRight), 1), a);
  // A box of height or width 3 has no interior: a count of 0 fills nothing.
  quiet::Fill(host, t + 1, l + 1, h - 2, w - 2, kBlank, a);
}

// Each frame is a complete box over the earlier ones, one row taller at top
// and bottom and s columns wider at each side, until it is the window.
void GrowBox(platform::Host& host, int T, int L, int H, int W, int A, int frame) {
  // b and r lie one past the last row and column. For an even H, t and b start equal; for an odd H
  // they start one row apart.
  int t = T + H / 2, b = T + H - H / 2;
  int l = L + W / 2, r = L + W - W / 2;
  // Wide windows widen faster, by at most 4 columns a side. With H = 5 and W = 20, s is 4 and the
  // frames are 3 by 8, 5 by 16 and 5 by 20.
  int s = std::min(W / H + 1, 4);
  do {
    // Each edge stops at its final place, so the loop ends even when height and width finish at
    // different frames.
    if (t > T) --t;
    if (b < T + H) ++b;
    if (l > L) l = std::max(l - s, L);
    if (r < L + W) r = std::min(r + s, L + W);
    DrawBox(host, t, l, b - t, r - l, A, frame);
  } while (!(t == T && b == T + H && l == L && r == L + W));
}

// Both strips must stay inside SavedRectangleOf, or CloseWindow would leave shadow cells behind.
// They start one row down and are shifted two columns sideways, which makes the box look raised.
void DrawShadow(platform::Host& host, const WindowRecord& w) {
  if (w.shadow == Shadow::kLeft) {
    FillArea(host, w.top + 1, w.left - 2, w.height - 1, 2, kBlank, kShadowAttr);
    FillArea(host, w.top + w.height, w.left - 2, 1, w.width, kBlank, kShadowAttr);
  } else if (w.shadow == Shadow::kRight) {
    FillArea(host, w.top + 1, w.left + w.width, w.height - 1, 2, kBlank, kShadowAttr);
    FillArea(host, w.top + w.height, w.left + 2, 1, w.width, kBlank, kShadowAttr);
  }
}

}  // namespace

int ColourAttribute(Colours colours) { return ColourAttribute(colours.foreground, colours.background); }

int ColourAttribute(int foreground, int background) {
  int attribute = foreground + 16 * background;
  // A foreground above 15 has already carried 16 into the background bits; 112 more makes 128, the
  // blink bit. Foreground 20 on background 1 gives 20 + 16 + 112 = 148, which is blink, background
  // 1, foreground 4.
  if (foreground > 15) attribute += 112;
  return attribute;
}

void DrawBox(platform::Host& host, int top, int left, int height, int width, int attr, int frame) {
  // GrowBox relies on this: with an even height its first frame is only two rows high and is
  // passed over.
  if (height <= 2 || width <= 2) return;
  if (frame >= 1 && frame <= 5)
    DrawFrame(host, top, left, height, width, attr, kFrameStyles[frame - 1]);
  else
    quiet::Fill(host, top, left, height, width, kBlank, attr);
  host.display().Changed();
}

void OpenWindow(WindowStack& s, const WindowOptions& options) {
  const auto& [top, left, height, width, attr, frame, shadow, grow] = options;
  platform::Host& host = *s.host;
  WindowRecord window{options};
  SavedRectangle saved = SavedRectangleOf(window);
  int n = s.depth + 1;
  // The slot above the top already holds its save start, left there when the window below was
  // opened, or 0 for the first. The min keeps this read inside the array before n is checked.
  int start = s.windows[std::min(n, kHighestSlot)].saveStart;
  int next = start + 2 * saved.height * saved.width + 1;
  // Callers keep within 29 windows and the 16001 saved cells; a slip is a
  // failure of the program, never a write beyond the tables.
  if (n >= kHighestSlot || saved.height < 1 || saved.width < 1 ||
      start + saved.height * saved.width > static_cast<int>(s.saveBuffer.size())) {
    throw core::ProgramFault{{platform::err::kOutOfMemory, core::loc::kWindowStack}};
  }
  // Nothing in the stack changes until the checks have passed, so a throw leaves the open windows
  // as they were.
  s.depth = n;
  s.windows[n + 1].saveStart = next;
  window.saveStart = start;
  s.windows[n] = window;
  // This must come before any drawing, or the buffer would hold the new box instead of what lay
  // beneath it.
  SaveArea(host, saved.top, saved.left, saved.height, saved.width, s.saveBuffer.data() + start);
  if (grow)
    GrowBox(host, top, left, height, width, attr, frame);
  else
    DrawBox(host, top, left, height, width, attr, frame);
  DrawShadow(host, window);
}

void CloseWindow(WindowStack& s) {
  if (s.depth == 0) {
    s.host->console().WriteLine("NO WINDOW TO REMOVE");
    s.host->display().Changed();
    return;
  }
  const WindowRecord& w = TopWindow(s);
  SavedRectangle saved = SavedRectangleOf(w);
  RestoreArea(*s.host, saved.top, saved.left, saved.height, saved.width, s.saveBuffer.data() + w.saveStart);
  // The slot keeps its saveStart, so the next window opened at this depth saves from the same
  // cell.
  --s.depth;
}

// Positions 1 to 3 are left, centre and right on the top border, 4 to 6 the same on the bottom;
// other values print nothing. Left and right titles keep the corner and one border cell clear: 6
// characters in a window at column 10, 40 wide, start at 10 + 40 - 6 - 2 = 42 and end at 47, with
// the corner at 49.
void DrawTitle(const WindowStack& stack, int position, std::string_view text) {
  const WindowRecord& w = TopWindow(stack);
  platform::Host& host = *stack.host;
  int n = static_cast<int>(text.size());
  int bottom = w.top + w.height - 1;
  int right = w.left + w.width - 1;
  switch (position) {
    case 1: PrintAt(host, w.top, w.left + 2, text, w.attr); break;
    case 2: PrintCentredAt(host, w.top, w.left, right, text, w.attr); break;
    case 3: PrintAt(host, w.top, w.left + w.width - n - 2, text, w.attr); break;
    case 4: PrintAt(host, bottom, w.left + 2, text, w.attr); break;
    case 5: PrintCentredAt(host, bottom, w.left, right, text, w.attr); break;
    case 6: PrintAt(host, bottom, w.left + w.width - n - 2, text, w.attr); break;
    default: break;
  }
}

void ClearWindow(const WindowStack& stack) {
  const WindowRecord& w = TopWindow(stack);
  platform::Host& host = *stack.host;
  // Only the interior is blanked, so the border and its titles stay.
  FillArea(host, w.top + 1, w.left + 1, w.height - 2, w.width - 2, kBlank, w.attr);
}

void PrintInWindow(const WindowStack& stack, int rowOffset, int columnOffset, std::string_view text) {
  const WindowRecord& w = TopWindow(stack);
  platform::Host& host = *stack.host;
  PrintAt(host, w.top + rowOffset, w.left + columnOffset, text, w.attr);
}

void PrintCentredInWindow(const WindowStack& stack, int rowOffset, std::string_view text) {
  const WindowRecord& w = TopWindow(stack);
  platform::Host& host = *stack.host;
  PrintCentredAt(host, w.top + rowOffset, w.left, w.left + w.width, text, w.attr);
}

void RedrawBottomBorder(const WindowStack& stack) {
  const WindowRecord& w = TopWindow(stack);
  platform::Host& host = *stack.host;
  // Other frame values have no border characters and would index outside kFrameStyles; at width 2
  // or less DrawBox drew no border either.
  if (w.frame < 1 || w.frame > 5 || w.width <= 2) return;
  const FrameStyle& f = kFrameStyles[static_cast<std::size_t>(w.frame - 1)];
  int bottom = w.top + w.height - 1;
  PrintAt(host, bottom, w.left, std::string_view(reinterpret_cast<const char*>(&f.bottomLeft), 1), w.attr);
  FillArea(host, bottom, w.left + 1, 1, w.width - 2, f.bottom, w.attr);
  PrintAt(host, bottom, w.left + w.width - 1, std::string_view(reinterpret_cast<const char*>(&f.bottomRight), 1),
          w.attr);
}

void LocateInWindow(const WindowStack& stack, int rowOffset, int columnOffset) {
  const WindowRecord& w = TopWindow(stack);
  // Offsets become screen coordinates here, so 1, 1 is the first cell inside the border.
  stack.host->console().Locate(w.top + rowOffset, w.left + columnOffset);
  stack.host->display().Changed();
}

}  // namespace textui
