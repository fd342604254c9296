#include <cstdio>

int main() {
  std::puts("Hallmoor: the Kestrimo Renju lobby client.");
  return 0;
}
