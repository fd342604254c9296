#pragma once
// The site's forum topics that the client links to: the user terms that
// the logon window's "同意用户条款" opens.

#include <optional>
#include <string>

class CForumPages {
public:
  static constexpr const char* TOPIC_PATH = "/forum/viewtopic.php";

  // The topic of a forum and a topic number as the query names them;
  // nothing for a topic the site does not have.
  static std::optional<std::string> Topic(const std::string& forum, const std::string& topic);

private:
  static std::string UserTerms();
};
