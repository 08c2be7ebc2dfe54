// The JSON, CSV and HTML exports of the report, from the numbers of a run.
#include <gtest/gtest.h>

#include "core/version.h"
#include "report/csv_export.h"
#include "report/export_text.h"
#include "report/html_export.h"
#include "report/html_month_chart.h"
#include "report/json_export.h"

namespace {

using report::ReportNumbers;

// A worked run: a name with a comma, a double quote and a U umlaut (byte
// 154 in code page 437), a hostile name, a user with no messages, a free
// position (2) left out.
ReportNumbers WorkedNumbers() {
  ReportNumbers numbers;
  numbers.period = {"01-20-1990", "03-05-1990", 44};
  numbers.written = "1990-03-05T04:15:02+01:00";
  numbers.users = {
      {1, "JOHN DOE", {{"FIDONET", 2}, {"MAIN BOARD", 2}, {"INTELEC", 1}}, 5},
      {3, "DOE, \"BIG\" J\x9aRGEN", {{"RIME", 4}}, 4},
      {4, "<script>alert(1)</script>", {{"A&B", 1}}, 1},
      {5, "CY DEE", {}, 0},
  };
  numbers.conferences = {{"RIME", 4}, {"FIDONET", 2}, {"MAIN BOARD", 2}, {"INTELEC", 1}, {"A&B", 1}};
  numbers.total = 10;
  // A month without messages between two with; a user deleted from the list.
  numbers.history = {
      {202610, "JOHN DOE", "FIDONET", 2}, {202612, "<OLD>", "A&B", 1}, {202612, "DOE, \"BIG\" J\x9aRGEN", "RIME", 4}};
  return numbers;
}

store::ConferenceTable TableOf(const std::vector<std::pair<std::string, core::Number>>& entries) {
  store::ConferenceTable table(10);
  for (const auto& [label, count] : entries) table.Append({label, count, std::nullopt});
  return table;
}

// What the worked run added, from the counts before it: JOHN DOE had
// FIDONET 1 and MAIN BOARD 2 (so this run added one to FIDONET and met
// INTELEC), the second user had nothing (all 4 are new), the others had
// what they have now.
report::ExportContext WorkedContext() {
  report::CountsBefore before;
  before.KeepUser(1, TableOf({{"FIDONET", 1}, {"MAIN BOARD", 2}}));
  before.KeepUser(3, TableOf({}));
  before.KeepUser(4, TableOf({{"A&B", 1}}));
  before.KeepUser(5, TableOf({}));
  before.KeepConferences(TableOf({{"FIDONET", 1}, {"MAIN BOARD", 2}, {"A&B", 1}}));
  return {"Board <1> & \"Friends\" 'n' \\ J\xc3\x9crgen", before.AddedTo(WorkedNumbers())};
}

TEST(ExportText, EveryByteAsItsScreenGlyphInUtf8) {
  struct Case {
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {"JOHN DOE", "JOHN DOE"},
      {"J\x9aRGEN", "J\xc3\x9cRGEN"},  // U umlaut
      {std::string("\x01\x0a\x1b\x7f", 4), "\xe2\x98\xba\xe2\x97\x99\xe2\x86\x90\xe2\x8c\x82"},
      {std::string("A\0B", 3), "A B"},           // byte 0 shows as a blank
      {"\xb0\xdb", "\xe2\x96\x91\xe2\x96\x88"},  // shades and blocks
  };
  for (const auto& c : cases) EXPECT_EQ(report::ExportText(c.cp437), c.utf8) << c.cp437;
}

TEST(ExportText, ATitleIsValidUtf8WithoutControlCharacters) {
  struct Case {
    std::string typed;
    std::string exported;
  } cases[] = {
      {"Bob's <BBS> & \"Co\"", "Bob's <BBS> & \"Co\""},  // escaping is each form's own
      {"J\xc3\x9crgen \xe2\x98\xba \xf0\x9f\x93\xa0", "J\xc3\x9crgen \xe2\x98\xba \xf0\x9f\x93\xa0"},
      {"LINE\r\nEND\t\x7f", "LINE  END  "},
      {"CP437 \x9a", "CP437 \xef\xbf\xbd"},  // a lone byte that is no UTF-8
      {"\xc3", "\xef\xbf\xbd"},              // a sequence cut short
      {"\xc0\xaf \xed\xa0\x80",
       "\xef\xbf\xbd\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // overlong, surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(report::ExportTitle(c.typed), c.exported) << c.typed;
}

TEST(ExportText, DatesInIsoFormOnlyWhenValid) {
  struct Case {
    const char* stored;
    const char* exported;
  } cases[] = {
      {"01-20-1990", "1990-01-20"},   {"12-31-2026", "2026-12-31"}, {"02-29-2024", "2024-02-29"},
      {"02-29-1990", "02-29-1990"},   {"02-29-1900", "02-29-1900"}, {"13-01-1990", "13-01-1990"},
      {"00-10-1990", "00-10-1990"},   {"04-31-1990", "04-31-1990"}, {"1-20-1990", "1-20-1990"},
      {"01/20/1990", "01/20/1990"},   {"01-20-90", "01-20-90"},     {"", ""},
      {"TODAY\x81", "TODAY\xc3\xbc"},
  };
  for (const auto& c : cases) EXPECT_EQ(report::ExportDate(c.stored), c.exported) << c.stored;
}

TEST(ExportText, EscapingOfEachForm) {
  struct Case {
    std::string text;
    std::string json;
    std::string csv;
    std::string html;
  } cases[] = {
      {"PLAIN", "\"PLAIN\"", "PLAIN", "PLAIN"},
      {"DOE, JOHN", "\"DOE, JOHN\"", "\"DOE, JOHN\"", "DOE, JOHN"},
      {"\"BIG\" JOE", "\"\\\"BIG\\\" JOE\"", "\"\"\"BIG\"\" JOE\"", "&quot;BIG&quot; JOE"},
      {"A\\B", "\"A\\\\B\"", "A\\B", "A\\B"},
      {"LINE\r\nEND\t", "\"LINE\\u000d\\u000aEND\\u0009\"", "\"LINE\r\nEND\t\"", "LINE\r\nEND\t"},
      {"<script>alert(1)</script>", "\"<script>alert(1)</script>\"", "<script>alert(1)</script>",
       "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"O'HARA & CO", "\"O'HARA & CO\"", "O'HARA & CO", "O&#39;HARA &amp; CO"},
      {"J\xc3\x9cRGEN", "\"J\xc3\x9cRGEN\"", "J\xc3\x9cRGEN",
       "J\xc3\x9cRGEN"},  // A cell a spreadsheet would run as a formula is text in the CSV only.
      {"=1+1", "\"=1+1\"", "'=1+1", "=1+1"},
      {"+SUM(1)", "\"+SUM(1)\"", "'+SUM(1)", "+SUM(1)"},
      {"-2+3", "\"-2+3\"", "'-2+3", "-2+3"},
      {"@CMD", "\"@CMD\"", "'@CMD", "@CMD"},
      {"\tTAB", "\"\\u0009TAB\"", "'\tTAB", "\tTAB"},
      {"\rCR", "\"\\u000dCR\"", "\"'\rCR\"", "\rCR"},
      {"=A,B", "\"=A,B\"", "\"'=A,B\"", "=A,B"},
      {"A=B-C", "\"A=B-C\"", "A=B-C", "A=B-C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(report::JsonString(c.text), c.json) << c.text;
    EXPECT_EQ(report::CsvField(c.text), c.csv) << c.text;
    EXPECT_EQ(report::HtmlText(c.text), c.html) << c.text;
  }
}

TEST(JsonExport, TheWorkedRunInReportOrder) {
  EXPECT_EQ(report::JsonReport(WorkedNumbers(), WorkedContext()),
            "{\n"
            "  \"program\": \"peltrano\",\n"
            "  \"version\": \"" PELTRANO_VERSION
            "\",\n"
            "  \"format\": 2,\n"
            "  \"title\": \"Board <1> & \\\"Friends\\\" 'n' \\\\ J\xc3\x9crgen\",\n"
            "  \"written\": \"1990-03-05T04:15:02+01:00\",\n"
            "  \"from\": \"1990-01-20\",\n"
            "  \"to\": \"1990-03-05\",\n"
            "  \"days\": 44,\n"
            "  \"users\": [\n"
            "    {\"number\": \"001\", \"name\": \"JOHN DOE\", \"messages\": 5, \"added\": 2, \"conferences\": [\n"
            "      {\"name\": \"FIDONET\", \"messages\": 2, \"added\": 1},\n"
            "      {\"name\": \"MAIN BOARD\", \"messages\": 2, \"added\": 0},\n"
            "      {\"name\": \"INTELEC\", \"messages\": 1, \"added\": 1}\n"
            "    ]},\n"
            "    {\"number\": \"003\", \"name\": \"DOE, \\\"BIG\\\" J\xc3\x9cRGEN\", \"messages\": 4, "
            "\"added\": 4, \"conferences\": [\n"
            "      {\"name\": \"RIME\", \"messages\": 4, \"added\": 4}\n"
            "    ]},\n"
            "    {\"number\": \"004\", \"name\": \"<script>alert(1)</script>\", \"messages\": 1, "
            "\"added\": 0, \"conferences\": [\n"
            "      {\"name\": \"A&B\", \"messages\": 1, \"added\": 0}\n"
            "    ]},\n"
            "    {\"number\": \"005\", \"name\": \"CY DEE\", \"messages\": 0, \"added\": 0, \"conferences\": []}\n"
            "  ],\n"
            "  \"conferences\": [\n"
            "    {\"name\": \"RIME\", \"messages\": 4, \"added\": 4},\n"
            "    {\"name\": \"FIDONET\", \"messages\": 2, \"added\": 1},\n"
            "    {\"name\": \"MAIN BOARD\", \"messages\": 2, \"added\": 0},\n"
            "    {\"name\": \"INTELEC\", \"messages\": 1, \"added\": 1},\n"
            "    {\"name\": \"A&B\", \"messages\": 1, \"added\": 0}\n"
            "  ],\n"
            "  \"messages\": 10,\n"
            "  \"added\": 6,\n"
            "  \"history\": [\n"
            "    {\"month\": \"2026-10\", \"user\": \"JOHN DOE\", \"conference\": \"FIDONET\", \"messages\": 2},\n"
            "    {\"month\": \"2026-12\", \"user\": \"<OLD>\", \"conference\": \"A&B\", \"messages\": 1},\n"
            "    {\"month\": \"2026-12\", \"user\": \"DOE, \\\"BIG\\\" J\xc3\x9cRGEN\", \"conference\": \"RIME\", "
            "\"messages\": 4}\n"
            "  ]\n"
            "}\n");
}

TEST(JsonExport, AStartDateThatIsNoDateIsGivenAsStoredAndEmptyListsStayLists) {
  ReportNumbers numbers;
  numbers.period = {"13-45-1990", "12-22-2026", 1};
  std::string json = report::JsonReport(numbers, {});
  EXPECT_NE(
      json.find("\"from\": \"13-45-1990\",\n  \"to\": \"2026-12-22\",\n  \"days\": 1,\n"
                "  \"users\": [],\n  \"conferences\": [],\n  \"messages\": 0,\n  \"added\": 0,\n  \"history\": []\n}"),
      std::string::npos)
      << json;
}

TEST(CsvExport, OneRowPerUserAndConferenceInReportOrder) {
  EXPECT_EQ(report::CsvReport(WorkedNumbers(), WorkedContext().added),
            "number,user,conference,messages,added,from,to,days\r\n"
            "001,JOHN DOE,FIDONET,2,1,1990-01-20,1990-03-05,44\r\n"
            "001,JOHN DOE,MAIN BOARD,2,0,1990-01-20,1990-03-05,44\r\n"
            "001,JOHN DOE,INTELEC,1,1,1990-01-20,1990-03-05,44\r\n"
            "003,\"DOE, \"\"BIG\"\" J\xc3\x9cRGEN\",RIME,4,4,1990-01-20,1990-03-05,44\r\n"
            "004,<script>alert(1)</script>,A&B,1,0,1990-01-20,1990-03-05,44\r\n"
            "005,CY DEE,,0,0,1990-01-20,1990-03-05,44\r\n");
}

TEST(CsvExport, AStartDateThatIsNoDateIsGivenAsStoredOnEveryRow) {
  ReportNumbers numbers = WorkedNumbers();
  numbers.period = {"13-45,1990", "12-22-2026", 1};
  EXPECT_NE(report::CsvReport(numbers, {}).find("\r\n005,CY DEE,,0,0,\"13-45,1990\",2026-12-22,1\r\n"),
            std::string::npos);
}

// Each bar's length against the largest of its chart; one message beside
// ten thousand still shows, and nothing draws no bar at all.
TEST(HtmlExport, ASmallCountBesideAHugeOneKeepsAVisibleBar) {
  ReportNumbers numbers;
  numbers.period = {"01-20-1990", "03-05-1990", 44};
  numbers.conferences = {{"BUSY", 10000}, {"HALF", 5000}, {"ONE", 1}, {"NONE", 0}};
  std::string html = report::HtmlReport(numbers, {});
  auto barOf = [&](const std::string& label) {
    std::size_t row = html.find("<th scope=\"row\">" + label + "</th>");
    std::size_t width = html.find("<rect width=\"", row) + 13;
    return html.substr(width, html.find('"', width) - width);
  };
  EXPECT_EQ(barOf("BUSY"), "100.0");
  EXPECT_EQ(barOf("HALF"), "50.0");
  EXPECT_EQ(barOf("ONE"), "2.0");  // 0.01 % would be no bar at all
  EXPECT_EQ(barOf("NONE"), "0.0");
}

TEST(CsvExport, TheHistoryOneRowPerMonthUserAndConferenceSorted) {
  EXPECT_EQ(report::CsvHistoryReport(WorkedNumbers()),
            "month,user,conference,messages\r\n"
            "2026-10,JOHN DOE,FIDONET,2\r\n"
            "2026-12,<OLD>,A&B,1\r\n"
            "2026-12,\"DOE, \"\"BIG\"\" J\xc3\x9cRGEN\",RIME,4\r\n");
  EXPECT_EQ(report::CsvHistoryReport(ReportNumbers{}), "month,user,conference,messages\r\n");
}

// Names and labels come from callers: one that starts like a formula is
// text in both CSV files, and the counts beside it stay numbers.
TEST(CsvExport, ANameOrLabelThatStartsLikeAFormulaIsWrittenAsText) {
  ReportNumbers numbers;
  numbers.period = {"01-20-1990", "03-05-1990", 44};
  numbers.users = {{2, "-DASH", {{"=HYPERLINK(1)", 3}}, 3}};
  numbers.history = {{199002, "@ME", "+ONE", 3}};
  EXPECT_EQ(report::CsvReport(numbers, {}),
            "number,user,conference,messages,added,from,to,days\r\n"
            "002,'-DASH,'=HYPERLINK(1),3,0,1990-01-20,1990-03-05,44\r\n");
  EXPECT_EQ(report::CsvHistoryReport(numbers),
            "month,user,conference,messages\r\n"
            "1990-02,'@ME,'+ONE,3\r\n");
}

// Texts of `html` from `from` on, each found after the one before it.
void ExpectInOrder(const std::string& html, const std::vector<std::string>& texts) {
  std::size_t at = 0;
  for (const std::string& text : texts) {
    std::size_t found = html.find(text, at);
    EXPECT_NE(found, std::string::npos) << text;
    if (found != std::string::npos) at = found + text.size();
  }
}

TEST(HtmlExport, OverTimeChartsEveryMonthToTodaysEachWithValuesItsScaleAndATable) {
  ReportNumbers numbers = WorkedNumbers();
  numbers.period.today = "12-22-2026";
  std::string html = report::HtmlReport(numbers, WorkedContext());
  std::size_t section = html.find("<h2 id=\"over-time\">Over time</h2>");
  ASSERT_NE(section, std::string::npos);
  std::string over = html.substr(section);
  ExpectInOrder(
      over,
      {
          // Who was most active this month.
          "<h3>This month, most active first</h3>",
          "<caption>2026-12, 22 days so far</caption>",
          "<th scope=\"row\">DOE, &quot;BIG&quot; J\xc3\x9cRGEN</th><td class=\"number\">4</td>",
          "<th scope=\"row\">&lt;OLD&gt;</th><td class=\"number\">1</td>",
          // All users: October, November without messages, December going on.
          "<h3>All monitored users together</h3>",
          "Scale: 0 to 5 messages",
          "<span class=\"column\" style=\"height:40.0%\"><span class=\"value\">2</span>",
          "<span class=\"column empty\"><span class=\"value\">0</span>",
          "<span class=\"column partial\" style=\"height:100.0%\"><span class=\"value\">5</span>",
          "<tr class=\"axis wide each\"><td colspan=\"1\"><span class=\"label\"><span>Oct</span><span>2026</span>",
          "<span>Nov</span><span>&#160;</span>",
          "2026-12 so far: 22 of 31 days",
          "<time datetime=\"2026-12\">2026-12</time> <small>(22 days so far)</small></th><td class=\"number\">5</td>",
          "<tfoot><tr><th scope=\"row\">Total</th><td class=\"number\">7</td>",
          // Users in list order, each on a scale of its own; then the deleted.
          "<h3>Per user</h3>",
          "<h4>JOHN DOE</h4>",
          "Scale: 0 to 2 messages",
          "<span class=\"column\" style=\"height:100.0%\"><span class=\"value\">2</span>",
          "<h4>DOE, &quot;BIG&quot; J\xc3\x9cRGEN</h4>",
          "Scale: 0 to 4 messages",
          "<h4>&lt;OLD&gt; <small>(no longer monitored)</small></h4>",
          "Scale: 0 to 1 message ",
          // Conferences in the order of the totals.
          "<h3>Per conference, all monitored users together</h3>",
          "<h4>RIME</h4>",
          "<h4>FIDONET</h4>",
          "<h4>A&amp;B</h4>",
      });
  EXPECT_NE(report::HtmlReport(ReportNumbers{}, {}).find("<p class=\"note\">No history yet.</p>"), std::string::npos);
}

// Labels every month, every second or every third as the columns' width
// allows; with more months still, columns keep room for their values and
// a label every third month, and the chart scrolls.
TEST(HtmlExport, TheMonthAxisLabelsAsManyMonthsAsFit) {
  struct Case {
    std::size_t months;
    int digits;
    double width;
    int step;
    double smallestColumn;
  } cases[] = {
      {7, 3, 280, 1, 27.6},  {12, 2, 280, 2, 20.4},  {24, 1, 280, 3, 13.2},  {7, 3, 500, 1, 27.6},
      {24, 2, 500, 2, 20.4}, {240, 1, 500, 3, 13.2}, {240, 4, 280, 2, 34.8}, {1, 6, 280, 1, 49.2},
  };
  for (const Case& c : cases) {
    report::AxisLayout layout = report::LayOutAxis(c.months, c.digits, c.width);
    EXPECT_EQ(layout.step, c.step) << c.months << " months at " << c.width;
    EXPECT_NEAR(layout.smallestColumnPx, c.smallestColumn, 0.01) << c.months << " months at " << c.width;
  }
}

TEST(HtmlExport, NumbersAsTextNamesEscapedNothingFetched) {
  std::string html = report::HtmlReport(WorkedNumbers(), WorkedContext());
  const char* expected[] = {
      "<!DOCTYPE html>",
      "<meta charset=\"utf-8\">",
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
      "prefers-color-scheme: dark",
      "@media print",
      "From <time datetime=\"1990-01-20\">1990-01-20</time> to <time datetime=\"1990-03-05\">1990-03-05</time>"
      ": statistics over <strong>44 days</strong>.",
      "<title>Board &lt;1&gt; &amp; &quot;Friends&quot; &#39;n&#39; \\ J\xc3\x9crgen</title>",
      "<h1>Board &lt;1&gt; &amp; &quot;Friends&quot; &#39;n&#39; \\ J\xc3\x9crgen</h1>",
      "<p class=\"added-line\">This run added <strong>6 messages</strong> (<time "
      "datetime=\"1990-03-05T04:15:02+01:00\">1990-03-05 04:15:02</time>).</p>",
      "<th scope=\"col\" class=\"number\">Messages</th><th scope=\"col\" class=\"number\">This run</th>",
      "<th scope=\"row\">RIME</th><td class=\"number\">4</td><td class=\"number added\">+4</td><td class=\"bar\">",
      "<th scope=\"row\">MAIN BOARD</th><td class=\"number\">2</td><td class=\"number added none\">0</td>",
      "<rect width=\"100.0\" height=\"1\"/>",
      "<rect width=\"25.0\" height=\"1\"/>",
      "<th scope=\"row\">All 5 conferences</th><td class=\"number\">10</td><td class=\"number added\">+6</td>",
      "<th scope=\"row\">Total</th><td class=\"number\">5</td><td class=\"number added\">+2</td>",
      "<h3 id=\"user-003-name\">3) DOE, &quot;BIG&quot; J\xc3\x9cRGEN</h3>",
      "&lt;script&gt;alert(1)&lt;/script&gt;",
      "<th scope=\"row\">A&amp;B</th>",
      "<p>Active in 0 conferences, 0 messages in all.</p>",
  };
  for (const char* fragment : expected) EXPECT_NE(html.find(fragment), std::string::npos) << fragment;
  for (const char* outside : {"<script", "http:", "https:", "//", "src=", "@import", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  // The period, the conference chart, the user chart and the user blocks
  // follow the report's order.
  std::size_t rime = html.find(">RIME<"), fidonet = html.find(">FIDONET<");
  std::size_t john = html.find(">JOHN DOE<"), cy = html.find(">CY DEE<");
  EXPECT_LT(rime, fidonet);
  EXPECT_LT(fidonet, john);
  EXPECT_LT(john, cy);
}

TEST(HtmlExport, NoUsersAndNoMessagesSaySo) {
  ReportNumbers numbers;
  numbers.period = {"xx", "12-22-2026", 1};
  std::string html = report::HtmlReport(numbers, {});
  EXPECT_NE(html.find("From xx to <time"), std::string::npos);
  EXPECT_NE(html.find("No messages counted yet."), std::string::npos);
  EXPECT_NE(html.find("No monitored users."), std::string::npos);
  EXPECT_EQ(html.find("<table"), std::string::npos);
}

}  // namespace
