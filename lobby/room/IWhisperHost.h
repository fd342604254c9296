#pragma once
// The main window's queue of hidden whisper windows that received a
// message; the rooms and the whisper windows reach it through IRoomHost.

class CDlgWhisper;

class IWhisperHost {
public:
  // False for a window that is null, not made, visible or already waiting.
  virtual bool InsertWhisperItem(CDlgWhisper* window) = 0;
  // False when the window does not wait.
  virtual bool RemoveWhisperItem(CDlgWhisper* window) = 0;

protected:
  ~IWhisperHost() = default;
};
