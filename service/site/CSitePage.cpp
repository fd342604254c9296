/*
 * Builds an HTML page in two stages. The block methods append finished markup to m_strBody in the
 * order they are called, and Render frames that body with the head, style, navigation and title.
 * Plain text goes through Escape once, as it is put into markup, so the body must not be escaped
 * again. Render changes nothing in the object, so a page can be rendered repeatedly and added to
 * in between.
 */
#include "service/site/CSitePage.h"

namespace {

// Narrow panes (the logon window's is 350 pixels) show the same pages, so
// the layout flows and tables wrap their cells.
constexpr const char* kStyle =
    "body{margin:0;background:#f6f1e7;color:#3b2f22;"
    "font:14px/1.6 'Noto Sans CJK SC','WenQuanYi Micro Hei','Droid Sans Fallback',sans-serif}"
    "nav{background:#8c7662;padding:4px 8px}"
    "nav a{color:#fff;text-decoration:none;margin-right:10px;white-space:nowrap;display:inline-block}"
    "main{padding:6px 10px 12px}"
    "h1{font-size:18px;margin:6px 0;color:#6b4a2b}"
    "h2{font-size:15px;margin:12px 0 4px;border-bottom:1px solid #c9b79f;color:#6b4a2b}"
    "p{margin:4px 0}"
    "p.note{color:#8a7c6c}"
    "ul{margin:4px 0;padding-left:20px}"
    "a{color:#7a3e12}"
    "table{border-collapse:collapse;width:100%;margin:4px 0}"
    "th,td{border:1px solid #d6c8b4;padding:2px 5px;text-align:left;overflow-wrap:anywhere}"
    "th{background:#eadfcd;white-space:nowrap}";

struct tagNavLink {
  const char* path;
  const char* text;
};
// Render writes these paths and texts without escaping, so an entry must already be valid HTML.
// The links appear in this order.
constexpr tagNavLink kNavigation[] = {
    {"/", "首页"},           {"/plaza", "广场"}, {"/notice", "公告"}, {"/news", "新闻"},
    {"/introduction/rule", "规则"}, {"/introduction/society", "社团"}, {"/introduction/match", "赛事"},
};

}  // namespace

CSitePage::CSitePage(std::string_view title) : m_strTitle(title) {}

// Works byte by byte on UTF-8: the five replaced characters are ASCII, and no byte of a multi-byte
// character has such a value, so Chinese text passes unchanged. The input is read once, so the
// ampersand of a replacement is not replaced again.
std::string CSitePage::Escape(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': safe += "&amp;"; break;
      case '<': safe += "&lt;"; break;
      case '>': safe += "&gt;"; break;
      case '"': safe += "&quot;"; break;
      case '\'': safe += "&#39;"; break;
      default: safe += c; break;
    }
  }
  return safe;
}

std::string CSitePage::NotFound() {
  CSitePage page("页面不存在");
  page.Paragraph("您要找的页面不存在，或者已经被删除。");
  // The inner braces make one item, its text first and its address second.
  page.List({{"返回首页", "/"}});
  return page.Render();
}

void CSitePage::Heading(std::string_view text) { m_strBody += "<h2>" + Escape(text) + "</h2>\n"; }

void CSitePage::Paragraph(std::string_view text) { m_strBody += "<p>" + Escape(text) + "</p>\n"; }

void CSitePage::Note(std::string_view text) { m_strBody += "<p class=\"note\">" + Escape(text) + "</p>\n"; }

void CSitePage::List(const std::vector<tagItem>& items) {
  m_strBody += "<ul>";
  for (const tagItem& item : items) m_strBody += "<li>" + Item(item) + "</li>";
  m_strBody += "</ul>\n";
}

// Rows are written as given and their cells are not counted against the header, so the caller
// keeps the columns aligned.
void CSitePage::Table(const std::vector<std::string>& header, const std::vector<std::vector<tagItem>>& rows,
                      std::string_view whenEmpty) {
  if (rows.empty()) {
    Note(whenEmpty);
    return;
  }
  m_strBody += "<table><tr>";
  for (const std::string& cell : header) m_strBody += "<th>" + Escape(cell) + "</th>";
  m_strBody += "</tr>\n";
  for (const std::vector<tagItem>& row : rows) {
    m_strBody += "<tr>";
    for (const tagItem& cell : row) m_strBody += "<td>" + Item(cell) + "</td>";
    m_strBody += "</tr>\n";
  }
  m_strBody += "</table>\n";
}

std::string CSitePage::Render() const {
  std::string html = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                     "<meta name=\"viewport\" content=\"width=device-width\"><title>" +
                     Escape(m_strTitle) + "</title><style>" + kStyle + "</style></head>\n<body><nav>";
  for (const tagNavLink& link : kNavigation)
    html += std::string("<a href=\"") + link.path + "\">" + link.text + "</a>";
  html += "</nav>\n<main><h1>" + Escape(m_strTitle) + "</h1>\n" + m_strBody + "</main></body></html>\n";
  return html;
}

// The address is escaped as well, so a quote in it cannot end the attribute. Without an address
// the text stands alone, not as a link.
std::string CSitePage::Item(const tagItem& item) {
  if (item.link.empty()) return Escape(item.text);
  return "<a href=\"" + Escape(item.link) + "\">" + Escape(item.text) + "</a>";
}
