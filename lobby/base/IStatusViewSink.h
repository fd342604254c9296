#pragma once
// The receiver of the status window's cancel.

class IStatusViewSink {
public:
  virtual void OnStatusCancel() = 0;

protected:
  ~IStatusViewSink() = default;
};
