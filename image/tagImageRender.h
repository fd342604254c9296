#pragma once
// The visible part of a draw: source origin, destination origin, size.

struct tagImageRender {
  int xSource;
  int ySource;
  int xDest;
  int yDest;
  int cx;
  int cy;
};
