/*
 * Constructs the application object before AfxWinMain, which looks it up and runs it.
 */
#include "lobby/shell/CGamePlazaApp.h"

int main() {
  CGamePlazaApp app;
  return AfxWinMain();
}
