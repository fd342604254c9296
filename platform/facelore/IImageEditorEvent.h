#pragma once
// Told by a picture editor (custom face or logo) when its picture changed.

class IImageEditorEvent {
public:
  virtual void OnEventImageChanged() = 0;  // 0

protected:
  ~IImageEditorEvent() = default;
};
