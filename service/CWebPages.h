#pragma once
// The web pages the service's HTTP server answers beside the server
// information file. Pages are asked for from the server's own thread.

#include <map>
#include <optional>
#include <string>

class CWebPages {
public:
  // The query's names and values, decoded.
  using Query = std::map<std::string, std::string>;

  virtual ~CWebPages() = default;
  // The page's HTML, or nothing when there is no page at that path.
  virtual std::optional<std::string> Page(const std::string& path, const Query& query) const = 0;
};
