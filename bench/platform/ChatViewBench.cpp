// Time to append one chat line to a rich edit that already holds many: the
// line goes in as the chat view writes it (a name link, plain runs in their
// colours, a web address), then the view scrolls to the end. The time per
// line must not grow with the lines already there.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/RichEdit.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinUser.h"

namespace {

void AppendRun(HWND view, const std::u16string& text, COLORREF color, bool link) {
  const LRESULT end = SendMessage(view, WM_GETTEXTLENGTH, 0, 0);
  SendMessage(view, EM_SETSEL, WPARAM(end), LPARAM(end));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR | CFM_BOLD | CFM_LINK;
  format.dwEffects = link ? CFE_LINK : 0;
  format.crTextColor = color;
  SendMessage(view, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  SendMessage(view, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void AppendLine(HWND view, int number) {
  if (SendMessage(view, WM_GETTEXTLENGTH, 0, 0) != 0) AppendRun(view, u"\n", RGB(60, 60, 60), false);
  AppendRun(view, u"棋手" + std::u16string(1, char16_t(u'A' + number % 26)), RGB(0, 70, 160), true);
  AppendRun(view, u" 说：", RGB(60, 60, 60), false);
  AppendRun(view, u"这一手下得真好，看看 http://example.org/game/" + std::u16string(1, char16_t(u'0' + number % 10)) +
                      u" 上的棋谱吧，还有一些别的话让这一行折成两行或者三行显示出来。",
            RGB(0, 0, 0), false);
  SendMessage(view, WM_VSCROLL, SB_BOTTOM, 0);
}

void BM_ChatViewAppendLine(benchmark::State& state) {
  InitViewControls();
  HWND view = CreateWindowEx(0, RICHEDIT_CLASS, u"", WS_POPUP | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                             0, 0, 320, 400, nullptr, nullptr, nullptr, nullptr);
  SendMessage(view, EM_SETEVENTMASK, 0, ENM_LINK);
  SendMessage(view, EM_AUTOURLDETECT, TRUE, 0);
  const int lines = int(state.range(0));
  for (int i = 0; i < lines; ++i) AppendLine(view, i);
  PumpPendingMessages();
  int number = lines;
  for (auto _ : state) {
    const LRESULT before = SendMessage(view, WM_GETTEXTLENGTH, 0, 0);
    AppendLine(view, number++);
    // Painted as the loop would paint it.
    PumpPendingMessages();
    state.PauseTiming();
    // The next line is appended to as many lines as this one.
    SendMessage(view, EM_SETSEL, WPARAM(before), LPARAM(-1));
    SendMessage(view, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u""));
    PumpPendingMessages();
    state.ResumeTiming();
  }
  state.counters["lines"] = double(lines);
  DestroyWindow(view);
  PumpPendingMessages();
}
BENCHMARK(BM_ChatViewAppendLine)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
