#pragma once
// A drawing engine for tests: it draws nothing and records every call. The
// module exports "CreateDrawlith" and "RecordedEngineCalls".

#include <string>
#include <vector>

class CWnd;

struct EngineCall {
  std::string name;
  CWnd* owner = nullptr;
  std::string key;  // the image key handed in (UTF-8)
  std::string text; // a text, face or path handed in (UTF-8)
  std::vector<long long> values;
};

// Image sizes and the first font handle the engine answers with.
constexpr int kEngineImageWidth = 40;
constexpr int kEngineImageHeight = 30;
constexpr int kEngineFirstFont = 7;

using RecordedEngineCallsFunction = std::vector<EngineCall>* (*)();
