#pragma once
// The loopback service's web site: each path's page, built from the
// service's live data at the moment it is asked for.

#include "service/CWebPages.h"
#include "service/site/CForumPages.h"
#include "service/site/CIntroductionPages.h"
#include "service/site/CPlazaPages.h"

class CSiteData;

class CServiceSite : public CWebPages {
public:
  explicit CServiceSite(const CSiteData& data) : m_Plaza(data), m_Introduction(data) {}

  std::optional<std::string> Page(const std::string& path, const Query& query) const override;

private:
  CPlazaPages m_Plaza;
  CIntroductionPages m_Introduction;
};
