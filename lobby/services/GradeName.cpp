/*
 * 级 names count down and 段 names count up: 3 gives 8级, 12 gives 2段.
 */
#include "lobby/services/GradeName.h"

CString GetGradeName(BYTE cbGrade) {
  CString name;
  if (cbGrade >= 2 && cbGrade <= 10) {
    name.Format(TEXT("%d级"), 11 - cbGrade);
  } else if (cbGrade >= 11 && cbGrade <= 19) {
    name.Format(TEXT("%d段"), cbGrade - 10);
  } else if (cbGrade == 20) {
    name = TEXT("棋圣");
  }
  return name;
}
