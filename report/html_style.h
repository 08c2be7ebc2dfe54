#pragma once

namespace report {

// The style sheet of the HTML report, inline in the page so that the page
// needs nothing from anywhere. Colours follow the reader's light or dark
// preference; narrow screens get tighter spacing; print is black on white
// with the bars kept and no user block split over two pages.
inline constexpr const char* kHtmlStyle = R"css(
:root { color-scheme: light dark;
  --text: #1b1f23; --muted: #57606a; --back: #ffffff; --panel: #f4f6f8;
  --line: #d0d7de; --bar: #2f6fb3; --bar-user: #b3592f; --link: #0a58ca; }
@media (prefers-color-scheme: dark) { :root {
  --text: #e6edf3; --muted: #9aa4ae; --back: #0d1117; --panel: #161b22;
  --line: #30363d; --bar: #58a6ff; --bar-user: #f0883e; --link: #79c0ff; } }
* { box-sizing: border-box; }
body { margin: 0; background: var(--back); color: var(--text);
  font: 16px/1.5 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif; }
main { max-width: 56rem; margin: 0 auto; padding: 1rem 1.25rem 2rem; }
h1 { font-size: 1.6rem; margin: .5rem 0 .25rem; }
h2 { font-size: 1.25rem; margin: 1.75rem 0 .25rem; }
h3 { font-size: 1.05rem; margin: 0 0 .25rem; overflow-wrap: anywhere; }
p { margin: .25rem 0; }
a { color: var(--link); }
.period, .added-line, .note, caption, footer { color: var(--muted); }
.period strong, .added-line strong, .summary strong { color: var(--text); }
td.added.none { color: var(--muted); }
table { width: 100%; border-collapse: collapse; margin: .25rem 0 1rem; }
caption { text-align: left; font-size: .9rem; padding-bottom: .25rem; }
th, td { padding: .3rem .5rem; border-bottom: 1px solid var(--line); text-align: left; vertical-align: middle; }
thead th { font-size: .85rem; color: var(--muted); font-weight: 600; }
tbody th { font-weight: normal; overflow-wrap: anywhere; }
.number { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
td.bar { width: 40%; }
td.bar svg { display: block; width: 100%; height: .9rem; }
td.bar rect { fill: var(--bar); }
.users td.bar rect { fill: var(--bar-user); }
tfoot th, tfoot td { font-weight: 600; border-bottom: none; }
.user { background: var(--panel); border: 1px solid var(--line); border-radius: .5rem;
  padding: .75rem 1rem .25rem; margin: .75rem 0; }
.user table { margin-bottom: .5rem; }
.hidden-label { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); }
footer { font-size: .85rem; margin-top: 2rem; }
@media (max-width: 36rem) {
  body { font-size: 15px; }
  main { padding: .5rem .6rem 1.5rem; }
  th, td { padding: .25rem .3rem; }
  /* Room for names beside the count and what this run added to it. */
  td.bar { width: 18%; }
  thead th.number { white-space: normal; }
  .user { padding: .5rem .6rem .1rem; }
}
@media print {
  :root { color-scheme: light; --text: #000; --muted: #333; --back: #fff; --panel: #fff;
    --line: #999; --bar: #444; --bar-user: #777; --link: #000; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  main { max-width: none; padding: 0; }
  .user, table { break-inside: avoid; }
  h2 { break-after: avoid; }
}
)css";

}  // namespace report
