#pragma once
// The lobby application: start-up refusals, the single-instance rule, the
// lock file held for the run, the main window; shut-down. A refusal that
// stops a start for a fault (not a second copy) is shown in a message box
// and on standard error, and the program's exit status is then 1.

#include <thread>

#include "lobby/base/CGlobalUnits.h"
#include "lobby/base/CPlatformEvent.h"
#include "lobby/shell/CFaceItemControlHelper.h"
#include "lobby/shell/CLogoItemControlHelper.h"
#include "lobby/shell/CUserOrderParserHelper.h"
#include "platform/cordwain/CExpressionManager.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWinApp.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinHandles.h"

class CCustomOccManager;
class CImpIDispatch;
class CPlatformFrame;
class IDispatch;

class CGamePlazaApp : public CWinApp {
public:
  CGamePlazaApp();
  ~CGamePlazaApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // The work directory of the installation (CCommonService).
  static CString ReadWorkDirectory();
  // Removes files of older versions; only plain files and an empty folder
  // inside the work directory, never through a symbolic link.
  static void DeleteObsoleteFiles(const CString& workDirectory);
  // The chat filter's words from "ChatFilter.txt" in the work directory;
  // false (nothing blocked) without a readable file.
  static bool LoadChatFilterWords(const CString& workDirectory);

  CPlatformFrame* GetPlatformFrame() const { return m_pPlatformFrame; }
  bool IsHoldingLockFile() const { return m_hLockFile != nullptr; }
  // The face item component made at start-up; null before.
  IFaceItemControl* GetFaceItemControl() const { return m_FaceItemControlModule.GetInterface(); }
  // The object the web pages reach as "external", and the manager of the
  // sites their browser controls sit on; null outside the run.
  IDispatch* GetExternalDispatch() const;
  CCustomOccManager* GetCustomOccManager() const { return m_pCustomOccManager; }
  // The logo item component made at start-up; null before.
  ILogoItemControl* GetLogoItemControl() const { return m_LogoItemControlModule.GetInterface(); }
  // The user-order parser component made at start-up; null before.
  IUserOrderParser* GetUserOrderParser() const { return m_UserOrderParserModule.GetInterface(); }

  // The start-up worker's body: fetches the server information from the
  // server-list host into "serverinfo.ini" of the work directory; 0.
  static int StartupWorkerThread(CGamePlazaApp* application);
  // Waits for the start-up worker, when one runs.
  void JoinStartupWorker();

protected:
  // The system message box; tests replace it.
  virtual void ShowSystemMessage(LPCTSTR text, UINT icon);

private:
  // A start that stops for a fault: the box, standard error, exit status 1.
  // The program's own faults show the error icon; the two messages of the
  // Temp path and the lock file keep the information icon.
  BOOL StopStartup(LPCTSTR text, UINT icon = MB_ICONERROR);
  // Brings forward a copy that already runs (through the lock file's
  // folder, else its main window by class); false when none.
  static bool ActivateRunningCopy(const CString& workDirectory);
  bool PrepareWorkDirectory(const CString& workDirectory);
  bool SecureLockFile(const CString& workDirectory);

  CImpIDispatch* m_pIDispatch = nullptr;
  CCustomOccManager* m_pCustomOccManager = nullptr;
  CGlobalUnits m_GlobalUnits;
  CGlobalUserInfo m_GlobalUserInfo;
  CPlatformEvent m_PlatformEvent;
  CParameterGlobal m_ParameterGlobal;
  CExpressionManager m_ExpressionManager;
  CCustomFaceManager m_CustomFaceManager;
  CFaceItemControlHelper m_FaceItemControlModule;
  CLogoItemControlHelper m_LogoItemControlModule;
  CUserOrderParserHelper m_UserOrderParserModule;
  bool m_bParameterLoaded = false;
  bool m_bAtlModuleRegistered = false;
  CPlatformFrame* m_pPlatformFrame = nullptr;
  HANDLE m_hLockFile = nullptr;
  CString m_strWorkDirectory;
  std::thread m_StartupWorker;
};
