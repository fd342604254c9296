#pragma once
// Obtains an interface object from a module that is loaded by name at run
// time: the module is loaded, its creation function looked up by name and
// called with (interface id, version). The module stays loaded while the
// interface is held; the interface is released before the module is freed.

#include <algorithm>

#include "platform/mfc/CString.h"
#include "platform/win32/IUnknownEx.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinModule.h"

template <class T>
class CTempldateHelper {
public:
  using CreateFunction = void* (*)(const GUID* guid, DWORD version);

  CTempldateHelper(const GUID& guid, DWORD version, LPCSTR createProc, LPCTSTR moduleName)
      : m_pGuid(&guid), m_dwVersion(version) {
    CopyText(m_szCreateProc, createProc);
    CopyText(m_szModuleDllName, moduleName);
  }
  virtual ~CTempldateHelper() {
    CloseComponent();
    m_szDescribe[0] = 0;
  }
  CTempldateHelper(const CTempldateHelper&) = delete;
  CTempldateHelper& operator=(const CTempldateHelper&) = delete;

  // True when the interface is now held; false with the error text set.
  // Never throws.
  bool CreateComponent() {
    m_szDescribe[0] = 0;
    CloseComponent();
    try {
      m_hDllInstance = LoadLibraryW(m_szModuleDllName);
      if (m_hDllInstance == nullptr) {
        SetDescribe(u"“%s”模块加载失败", m_szModuleDllName);
        return false;
      }
      auto create = reinterpret_cast<CreateFunction>(GetProcAddress(m_hDllInstance, m_szCreateProc));
      if (create == nullptr) {
        SetDescribe(u"找不到组件创建函数“%s”", CreateProcName());
        return false;
      }
      m_pIInterface = static_cast<T*>(create(m_pGuid, m_dwVersion));
      if (m_pIInterface == nullptr) {
        SetDescribe(u"调用函数“%s”生成对象失败", CreateProcName());
        return false;
      }
    } catch (const char16_t* text) {
      SetDescribe(u"由于“%s”，组件创建失败", text);
      return false;
    } catch (...) {
      SetDescribe(u"组件创建函数“%s”产生未知异常错误，组件创建失败", CreateProcName());
      return false;
    }
    return true;
  }

  T* GetInterface() const { return m_pIInterface; }
  T* operator->() const { return m_pIInterface; }
  LPCTSTR GetErrorDescribe() const { return m_szDescribe; }

protected:
  // The id and version go to the creation function as they stand here.
  const GUID* m_pGuid;
  DWORD m_dwVersion;
  char m_szCreateProc[32] = {};
  WCHAR m_szModuleDllName[260] = {};
  HMODULE m_hDllInstance = nullptr;
  T* m_pIInterface = nullptr;
  WCHAR m_szDescribe[128] = {};

private:
  void CloseComponent() {
    if (m_pIInterface != nullptr) {
      m_pIInterface->Release();
      m_pIInterface = nullptr;
    }
    if (m_hDllInstance != nullptr) {
      FreeLibrary(m_hDllInstance);
      m_hDllInstance = nullptr;
    }
  }

  CString CreateProcName() const { return CString(Utf16FromUtf8(m_szCreateProc).c_str()); }

  void SetDescribe(LPCTSTR format, LPCTSTR argument) {
    CString text;
    text.Format(format, argument);
    CopyText(m_szDescribe, text.GetString());
  }

  // Copies and cuts at the buffer's end, always NUL-terminated.
  template <class Char, std::size_t N>
  static void CopyText(Char (&buffer)[N], const Char* text) {
    std::size_t length = 0;
    while (text != nullptr && length + 1 < N && text[length] != 0) {
      buffer[length] = text[length];
      ++length;
    }
    std::fill(buffer + length, buffer + N, Char(0));
  }
};
