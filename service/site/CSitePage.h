#pragma once
// One page of the service's web site: a title, then headings, paragraphs,
// link lists and tables, framed by the site's style and its navigation.
// Every text handed in is plain text and is escaped here, so nothing a
// user chose (a nickname, a society's name) can become markup.

#include <string>
#include <string_view>
#include <vector>

class CSitePage {
public:
  // A table cell or a list entry: its text, and the address it leads to
  // when there is one.
  struct tagItem {
    tagItem(std::string text) : text(std::move(text)) {}
    tagItem(const char* text) : text(text) {}
    tagItem(std::string text, std::string link) : text(std::move(text)), link(std::move(link)) {}
    std::string text;
    std::string link;
  };

  explicit CSitePage(std::string_view title);

  // Text made safe inside an element or a quoted attribute.
  static std::string Escape(std::string_view text);
  // The page that answers an address the site does not have.
  static std::string NotFound();

  void Heading(std::string_view text);
  void Paragraph(std::string_view text);
  // A paragraph of lesser weight (an empty list, a footnote).
  void Note(std::string_view text);
  void List(const std::vector<tagItem>& items);
  // A table with its header; with no rows the note stands in its place.
  void Table(const std::vector<std::string>& header, const std::vector<std::vector<tagItem>>& rows,
             std::string_view whenEmpty);

  std::string Render() const;

private:
  static std::string Item(const tagItem& item);

  std::string m_strTitle;
  std::string m_strBody;
};
