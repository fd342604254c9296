/*
 * Starts and ends the lobby. InitInstance first settles whether this copy may run: the path, the
 * mutex, a running copy, the work directory and the lock file. Only then does it load settings,
 * create the components, build the main window and start the download worker. Faults leave through
 * StopStartup, while a second copy leaves silently. ExitInstance takes things down in an order
 * that keeps each object alive until its users are gone, and flags record which steps were
 * reached.
 */
#include "lobby/shell/CGamePlazaApp.h"
#include "platform/win32/WinResource.h"
#include "lobby/shell/AccountUserInformation.h"
#include "lobby/base/DeploymentSettings.h"
#include "lobby/shell/DownloadHttpFile.h"
#include "lobby/shell/CCustomOccManager.h"
#include "lobby/shell/CImpIDispatch.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "lobby/room/CChatHistoryManager.h"
#include "image/vazadazu/Vazadazu.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/quilstone/CRegeditKey.h"
#include "platform/win32/RunningCopy.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinKernel.h"
#include "platform/win32/WinProfile.h"
#include "sound/Tonevale.h"

namespace {

constexpr LPCTSTR kAppClass = u"Hallmoor";
constexpr LPCTSTR kCaption = u"Kestrimo";
// The program's name on its own message boxes.
constexpr LPCTSTR kBoxCaption = u"系统提示";
constexpr LPCTSTR kCompanyKey = u"Brightwold";
constexpr int kStartupFailureStatus = 1;

CString FolderProblem(LPCTSTR format, const std::string& folder) {
  CString text;
  text.Format(format, Utf16FromUtf8(folder).c_str());
  return text;
}

// The folder of the lock file, where the running copy listens for later ones.
CString LockFolder(const CString& workDirectory) {
  CString folder;
  folder.Format(u"%s\\Animation\\ui", workDirectory.GetString());
  return folder;
}

// Checks the path piece by piece: for "Stonewick\TableResource.INI" first the folder Stonewick,
// then the file in it. A missing piece also gives false, so callers simply skip files that are not
// there.
bool IsPlainPathInside(const CString& workDirectory, std::u16string_view relative) {
  // Every folder on the way and the target itself must not be a link.
  std::u16string path(workDirectory.GetString());
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find(u'\\', start);
    if (end == std::u16string_view::npos)
      end = relative.size();
    path += u'\\';
    path += relative.substr(start, end - start);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      return false;
    // Steps over the backslash. After the last piece, start is one past the size, which ends the
    // loop.
    start = end + 1;
  }
  return true;
}

} // namespace

CGamePlazaApp::CGamePlazaApp() : CWinApp(kBoxCaption) {}

CGamePlazaApp::~CGamePlazaApp() {
  // The worker uses this object, and destroying a std::thread that is still joinable would
  // terminate the program. A second join after ExitInstance does nothing.
  JoinStartupWorker();
  if (m_hLockFile != nullptr)
    CloseHandle(m_hLockFile);
}

CString CGamePlazaApp::ReadWorkDirectory() {
  constexpr WORD kPathLength = 260;
  TCHAR folder[kPathLength] = {};
  CCommonService::GetWorkDirectory(folder, kPathLength);
  return CString(folder);
}

void CGamePlazaApp::ShowSystemMessage(LPCTSTR text, UINT icon) { MessageBox(nullptr, text, kCaption, icon); }

// Returns FALSE in every case, so InitInstance can return the call directly.
BOOL CGamePlazaApp::StopStartup(LPCTSTR text, UINT icon) {
  std::fprintf(stderr, "hallmoor: %s\n", Utf8FromUtf16(text).c_str());
  ShowSystemMessage(text, icon);
  m_exitCode = kStartupFailureStatus;
  return FALSE;
}

bool CGamePlazaApp::ActivateRunningCopy(const CString& workDirectory) {
  // The running copy comes forward by itself, also while its main window
  // waits hidden for the logon.
  if (AskRunningCopyForward(LockFolder(workDirectory)))
    return true;
  // Falls back on the window class that InitInstance registers under the same name.
  HWND running = FindWindow(kAppClass, nullptr);
  if (running == nullptr)
    return false;
  // A minimized window is restored first, as bringing it to the front would not open it.
  if (IsIconic(running))
    ShowWindow(running, SW_RESTORE);
  SetActiveWindow(running);
  BringWindowToTop(running);
  SetForegroundWindow(running);
  return true;
}

bool CGamePlazaApp::PrepareWorkDirectory(const CString& workDirectory) {
  const std::string folder = Utf8FromUtf16(workDirectory.GetString());
  std::string uncopied;
  switch (CCommonService::PrepareWorkDirectory(uncopied)) {
  case WorkDirectoryState::Ready:
    return true;
  case WorkDirectoryState::NotWritable:
    StopStartup(FolderProblem(u"无法在工作文件夹“%s”中建立文件，请检查该文件夹是否存在、是否可写!", folder));
    return false;
  case WorkDirectoryState::NoInstalledData:
    StopStartup(FolderProblem(u"找不到程序的安装数据“%s”，请重新安装本程序!",
                              CCommonService::GetInstalledDataDirectory()));
    return false;
  case WorkDirectoryState::DataNotCopied: {
    CString text;
    text.Format(u"无法把程序数据“%s”复制到工作文件夹“%s”，请检查磁盘空间和该文件夹的内容!", Utf16FromUtf8(uncopied).c_str(),
                workDirectory.GetString());
    StopStartup(text);
    return false;
  }
  }
  // Reached only by a state outside the four cases, which counts as a failure without a message.
  return false;
}

// Takes the lock file and keeps its handle for the whole run. A missing file is created and an
// existing one is opened without sharing. False without a message means that the file exists but
// could not be opened.
bool CGamePlazaApp::SecureLockFile(const CString& workDirectory) {
  CString lockFile;
  lockFile.Format(u"%s\\bgsn.bgsn", LockFolder(workDirectory).GetString());
  if (GetFileAttributesW(lockFile) == INVALID_FILE_ATTRIBUTES) {
    CString folder;
    folder.Format(u"%s\\Animation", workDirectory.GetString());
    // CreateDirectoryW makes one level at a time, so Animation has to come before its ui folder.
    // Failures show up in the file check below.
    CreateDirectoryW(folder, nullptr);
    CreateDirectoryW(LockFolder(workDirectory), nullptr);
    HANDLE file = CreateFileW(lockFile, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      m_hLockFile = file;
    // Still no file means that it could not be created here, which the user is told. If the file
    // exists after all, only the handle decides.
    if (GetFileAttributesW(lockFile) == INVALID_FILE_ATTRIBUTES) {
      StopStartup(u"请以管理员身份运行本程序!", MB_ICONINFORMATION);
      return false;
    }
    return m_hLockFile != nullptr;
  }
  // Share mode 0 makes the open fail while another handle to the file is in use, for instance that
  // of a running copy.
  HANDLE file = CreateFileW(lockFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  m_hLockFile = file;
  return true;
}

BOOL CGamePlazaApp::InitInstance() {
  if (!CWinApp::InitInstance())
    return FALSE;
  const CString workDirectory = ReadWorkDirectory();
  // Looks for a folder such as the one an archive program unpacks to. The search is case-sensitive
  // and matches anywhere in the path, so "D:\Temp\Lobby" is refused and "D:\temp\Lobby" is not.
  if (std::u16string_view(workDirectory.GetString()).find(u"Temp") != std::u16string_view::npos)
    return StopStartup(u"请解压以后再使用本程序!", MB_ICONINFORMATION);

  HANDLE mutex = CreateMutexW(nullptr, FALSE, kAppClass);
  // Lets go of the mutex on every way out of InitInstance. It therefore guards the start-up only;
  // afterwards the lock file and the listener stand for the running copy.
  struct MutexCloser {
    HANDLE handle;
    ~MutexCloser() {
      if (handle != nullptr) {
        ReleaseMutex(handle);
        CloseHandle(handle);
      }
    }
  } closer{mutex};
  // The mutex lives in the settings folder: without it no start is safe.
  if (mutex == nullptr)
    return StopStartup(FolderProblem(u"无法在设置文件夹“%s”中建立文件，请检查该文件夹是否可写!", GetSettingsFolder()));
  // A wait of 0 ms only asks. If another copy is in the middle of its own start-up, this one does
  // not wait for it.
  const bool mutexHeldElsewhere = WaitForSingleObject(mutex, 0) != WAIT_OBJECT_0;

  // A second copy hands over to the first and ends without a word.
  if (ActivateRunningCopy(workDirectory) || mutexHeldElsewhere)
    return FALSE;
  // The work directory must be ready before the lock file is created inside it.
  if (!PrepareWorkDirectory(workDirectory) || !SecureLockFile(workDirectory))
    return FALSE;

  m_bAtlModuleRegistered = RegisterAtlModule() == S_OK;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // Sets the program's main key before the first registry key is opened below.
  CRegeditKey::SetMainKeyName(kCompanyKey, kAppClass);
  if (CRegeditKey installKey; installKey.OpenRegKey(u"", true))
    installKey.WriteValue(u"InstallPath", workDirectory);
  m_ParameterGlobal.LoadParameter();
  // Lets ExitInstance save the settings. Without this flag, a start refused earlier would
  // overwrite the stored settings with values that were never loaded.
  m_bParameterLoaded = true;
  m_GlobalUserInfo.InitGlobalUserInfo();
  SetCurrentDirectoryW(workDirectory);
  // The skin settings come from LoadParameter, so the skin cannot be set earlier.
  CSkinResourceManager::GetInstance()->SetSkinResource(m_ParameterGlobal.m_SkinRenderInfo);
  m_pIDispatch = new CImpIDispatch();
  m_pCustomOccManager = new CCustomOccManager();
  AfxEnableControlContainer(m_pCustomOccManager);
  LoadChatFilterWords(workDirectory);
  m_ExpressionManager.LoadExpression(workDirectory);
  // The components are created before the main window, which receives their interfaces below. A
  // failure ends the start with the helper's own description.
  if (!m_FaceItemControlModule.CreateComponent())
    return StopStartup(m_FaceItemControlModule.GetErrorDescribe());
  if (!m_LogoItemControlModule.CreateComponent())
    return StopStartup(m_LogoItemControlModule.GetErrorDescribe());
  if (!m_UserOrderParserModule.CreateComponent())
    return StopStartup(m_UserOrderParserModule.GetErrorDescribe());

  WNDCLASS windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.hInstance = m_hInstance;
  windowClass.hIcon = LoadIcon(m_hInstance, MAKEINTRESOURCE(IDI_TRAY_PLATFORM));
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // ActivateRunningCopy searches for this class name, so the two must stay the same.
  windowClass.lpszClassName = kAppClass;
  if (!RegisterClass(&windowClass))
    return StopStartup(u"无法注册主窗口，程序启动失败!");

  m_pPlatformFrame = new CPlatformFrame();
  m_pPlatformFrame->CreateEx(0, kAppClass, kCaption,
                             WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                             CRect(0, 0, 0, 0), nullptr, 0);
  m_pMainWnd = m_pPlatformFrame;
  if (m_pPlatformFrame->GetSafeHwnd() == nullptr)
    return StopStartup(u"无法建立主窗口，程序启动失败!");
  m_pPlatformFrame->GetWndUserInfoCtrl().SetFaceItemControl(GetFaceItemControl());
  m_pPlatformFrame->SetUserOrderParser(GetUserOrderParser());
  m_pPlatformFrame->SetLogoItemControl(GetLogoItemControl());
  // The listener needs a finished window handle, so it starts only after the window has been
  // checked.
  ListenForLaterCopies(LockFolder(workDirectory), m_pPlatformFrame->m_hWnd);
  // Set before the thread starts, because the worker reads it without a lock. It must not change
  // until the worker has been joined.
  m_strWorkDirectory = workDirectory;
  m_StartupWorker = std::thread(&CGamePlazaApp::StartupWorkerThread, this);

  DeleteObsoleteFiles(workDirectory);
  return TRUE;
}

bool CGamePlazaApp::LoadChatFilterWords(const CString& workDirectory) {
  const std::string path = Utf8FromUtf16(workDirectory.GetString()) + "/ChatFilter.txt";
  return CRichEditMessage::LoadFilterWords(path.c_str());
}

void CGamePlazaApp::DeleteObsoleteFiles(const CString& workDirectory) {
  for (std::u16string_view file : {std::u16string_view(u"Kestrimo客户端.exe"),
                                   std::u16string_view(u"Stonewick\\TableResource.INI"),
                                   std::u16string_view(u"Glintmere.dll")}) {
    if (!IsPlainPathInside(workDirectory, file))
      continue;
    CString path;
    path.Format(u"%s\\%s", workDirectory.GetString(), std::u16string(file).c_str());
    // The result is ignored: a file that cannot be deleted does not stop the start.
    DeleteFileW(path);
  }
  if (IsPlainPathInside(workDirectory, u"Animation\\flash")) {
    CString folder;
    folder.Format(u"%s\\Animation\\flash", workDirectory.GetString());
    // RemoveDirectoryW removes empty folders only, so a folder with content stays.
    RemoveDirectoryW(folder);
  }
}

int CGamePlazaApp::StartupWorkerThread(CGamePlazaApp* application) {
  // Nothing reads the file yet; a failed download is not reported.
  CString url;
  url.Format(u"%s/server/serverinfo.ini", GetServerListHost().GetString());
  const std::string path = Utf8FromUtf16(application->m_strWorkDirectory.GetString()) + "/serverinfo.ini";
  DownloadHttpFile(url, CString(path.c_str()));
  return 0;
}

IDispatch* CGamePlazaApp::GetExternalDispatch() const { return m_pIDispatch; }

void CGamePlazaApp::JoinStartupWorker() {
  // False when no worker was started or it has been joined already, so repeated calls do no harm.
  if (m_StartupWorker.joinable())
    m_StartupWorker.join();
}

int CGamePlazaApp::ExitInstance() {
  JoinStartupWorker();
  // The listener was given the main window's handle, so it stops before that window is deleted.
  StopListeningForLaterCopies();
  Tonevale::Release();
  delete m_pPlatformFrame;
  m_pPlatformFrame = nullptr;
  m_pMainWnd = nullptr;
  // Every room is gone with the main window.
  CChatHistoryManager::DeleteFreePools();
  CloseAccountUserInformation();
  if (m_bAtlModuleRegistered)
    RevokeAtlModule();
  m_bAtlModuleRegistered = false;
  if (m_bParameterLoaded)
    m_ParameterGlobal.SaveParameter();
  // The control container is detached before its manager is deleted, so no pointer to a deleted
  // object stays registered.
  AfxEnableControlContainer(nullptr);
  delete m_pIDispatch;
  m_pIDispatch = nullptr;
  delete m_pCustomOccManager;
  m_pCustomOccManager = nullptr;
  // Comes after the main window is deleted, since a class cannot be unregistered while a window of
  // it exists.
  UnregisterClass(kAppClass, m_hInstance);
  return CWinApp::ExitInstance();
}
