/*
 * Clamps the grade to 2 through 20; rating 1250 gives 4.
 */
#include "service/RatingGrade.h"

BYTE GradeOfRating(std::int64_t rating) {
  const std::int64_t grade = 2 + (rating - 1000) / 100;
  return BYTE(grade < 2 ? 2 : grade > 20 ? 20 : grade);
}
