#pragma once
// Who lends the own user's face control: the main window's user panel,
// which the rooms reach through IRoomHost.

class IFaceItemControl;

class IFaceItemSource {
public:
  // Null until the application gave it one.
  virtual IFaceItemControl* GetFaceItemControl() const = 0;

protected:
  ~IFaceItemSource() = default;
};
