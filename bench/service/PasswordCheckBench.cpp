// What a refused password costs: a known account with a wrong password and
// an account that is not there should take the same time, so that the
// refusal's time tells nobody whether the account exists.
#include <benchmark/benchmark.h>

#include "platform/quilstone/CMD5.h"
#include "service/CAccountBook.h"

namespace {

// Checks without a source never wait, so every check runs the hash.
CAccountBook& Book() {
  static CAccountBook book;
  static const bool ready = book.SetAccount(u"player", u"right-pw", u"棋手").has_value();
  (void)ready;
  return book;
}

void RefuseCheck(benchmark::State& state, const char16_t* account) {
  CAccountBook& book = Book();
  const std::u16string digest = CMD5::PasswordDigest(u"wrong-pw");
  for (auto _ : state) benchmark::DoNotOptimize(book.Check(account, digest));
}

void BM_RefuseKnownAccount(benchmark::State& state) { RefuseCheck(state, u"player"); }
void BM_RefuseUnknownAccount(benchmark::State& state) { RefuseCheck(state, u"nobody"); }

BENCHMARK(BM_RefuseKnownAccount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseUnknownAccount)->Unit(benchmark::kMillisecond);

}  // namespace
