#include "lobby/shell/CGamePlazaApp.h"

#include <cstdlib>
#include <ctime>

#include "lobby/room/CChatHistoryManager.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinKernel.h"
#include "sound/Tonevale.h"

namespace {

constexpr LPCTSTR kAppClass = u"Hallmoor";
constexpr LPCTSTR kCaption = u"Kestrimo";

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
    start = end + 1;
  }
  return true;
}

} // namespace

CGamePlazaApp::CGamePlazaApp() : CWinApp(kAppClass) {}

CGamePlazaApp::~CGamePlazaApp() {
  if (m_hLockFile != nullptr)
    CloseHandle(m_hLockFile);
}

CString CGamePlazaApp::ReadWorkDirectory() {
  constexpr WORD kPathLength = 260;
  TCHAR folder[kPathLength] = {};
  CCommonService::GetWorkDirectory(folder, kPathLength);
  return CString(folder);
}

void CGamePlazaApp::ShowSystemMessage(LPCTSTR text) { MessageBox(nullptr, text, kCaption, MB_ICONINFORMATION); }

bool CGamePlazaApp::SecureLockFile(const CString& workDirectory) {
  CString lockFile;
  lockFile.Format(u"%s\\Animation\\ui\\bgsn.bgsn", workDirectory.GetString());
  if (GetFileAttributesW(lockFile) == INVALID_FILE_ATTRIBUTES) {
    CString folder;
    folder.Format(u"%s\\Animation", workDirectory.GetString());
    CreateDirectoryW(folder, nullptr);
    folder += u"\\ui";
    CreateDirectoryW(folder, nullptr);
    HANDLE file = CreateFileW(lockFile, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      m_hLockFile = file;
    if (GetFileAttributesW(lockFile) == INVALID_FILE_ATTRIBUTES) {
      ShowSystemMessage(u"请以管理员身份运行本程序!");
      return false;
    }
    return m_hLockFile != nullptr;
  }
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
  if (std::u16string_view(workDirectory.GetString()).find(u"Temp") != std::u16string_view::npos) {
    ShowSystemMessage(u"请解压以后再使用本程序!");
    return FALSE;
  }

  HANDLE mutex = CreateMutexW(nullptr, FALSE, kAppClass);
  const bool mutexFailed = mutex == nullptr || WaitForSingleObject(mutex, 0) != WAIT_OBJECT_0;
  struct MutexCloser {
    HANDLE handle;
    ~MutexCloser() {
      if (handle != nullptr) {
        ReleaseMutex(handle);
        CloseHandle(handle);
      }
    }
  } closer{mutex};

  if (HWND running = FindWindow(kAppClass, nullptr)) {
    if (IsIconic(running))
      ShowWindow(running, SW_RESTORE);
    SetActiveWindow(running);
    BringWindowToTop(running);
    SetForegroundWindow(running);
    return FALSE;
  }
  if (mutexFailed)
    return FALSE;
  // The installed sounds, table layouts and phrases that the work
  // directory lacks.
  CCommonService::PrepareWorkDirectory();
  if (!SecureLockFile(workDirectory))
    return FALSE;

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  m_ParameterGlobal.LoadParameter();
  m_bParameterLoaded = true;
  m_GlobalUserInfo.InitGlobalUserInfo();
  SetCurrentDirectoryW(workDirectory);
  CSkinResourceManager::GetInstance()->SetSkinResource(m_ParameterGlobal.m_SkinRenderInfo);
  LoadChatFilterWords(workDirectory);
  m_ExpressionManager.LoadExpression(workDirectory);

  WNDCLASS windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.hInstance = m_hInstance;
  windowClass.lpszClassName = kAppClass;
  if (!RegisterClass(&windowClass))
    return FALSE;

  m_pPlatformFrame = new CPlatformFrame();
  m_pPlatformFrame->CreateEx(0, kAppClass, kCaption,
                             WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                             CRect(0, 0, 0, 0), nullptr, 0);
  m_pMainWnd = m_pPlatformFrame;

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
    DeleteFileW(path);
  }
  if (IsPlainPathInside(workDirectory, u"Animation\\flash")) {
    CString folder;
    folder.Format(u"%s\\Animation\\flash", workDirectory.GetString());
    RemoveDirectoryW(folder);
  }
}

int CGamePlazaApp::ExitInstance() {
  Tonevale::Release();
  delete m_pPlatformFrame;
  m_pPlatformFrame = nullptr;
  m_pMainWnd = nullptr;
  // Every room is gone with the main window.
  CChatHistoryManager::DeleteFreePools();
  if (m_bParameterLoaded)
    m_ParameterGlobal.SaveParameter();
  UnregisterClass(kAppClass, m_hInstance);
  return CWinApp::ExitInstance();
}
