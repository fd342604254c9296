#pragma once
// An animated picture on a dialog's static control: loads a GIF file and,
// once started, shows its frames one after another at their own delays.

#include "image/CGIFImage.h"
#include "platform/mfc/CStatic.h"

class CPictureEx : public CStatic {
public:
  CPictureEx();
  ~CPictureEx() override;

  // Replaces the picture; false (and no picture) when the file does not load.
  bool Load(LPCWSTR path);
  // Starts the frames; false without a picture.
  bool Draw();
  void Stop();
  void UnLoad();
  bool IsLoaded() const { return !m_Image.IsNull(); }
  bool IsPlaying() const { return m_bPlaying; }
  int GetCurrentFrame() const { return m_Image.GetCurrentIndex(); }

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnTimer(UINT_PTR id) override;

private:
  void ScheduleNextFrame();

  CGIFImage m_Image;
  bool m_bPlaying = false;
};
