#pragma once
// The settings dialog ("系统设置"): the notify, system and custom pages
// beside the settings bar. "确 定" copies every page's values into the
// global parameters, "默 认" puts the opened pages back to their defaults,
// "取 消" changes nothing. "确 定" also registers the two hot keys again.

#include "lobby/shell/CCollocateBar.h"
#include "lobby/shell/CCollocatePages.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

class CDlgCollocate : public CSkinDialog {
public:
  static constexpr UINT IDD_COLLOCATE = 181;
  static constexpr int IDC_DEFAULT = 3;
  static constexpr UINT IDC_COLLOCATE_BAR = 100;
  static constexpr int COLLOCATE_CX = 531;
  static constexpr int COLLOCATE_CY = 407;
  static constexpr int BAR_CX = 150;
  static constexpr int PAGE_CY = 330;

  explicit CDlgCollocate(CWnd* parent = nullptr);
  ~CDlgCollocate() override;

  BOOL OnInitDialog() override;
  void OnBnClickedDefault();

  CCollocateBar& GetCollocateBar() { return m_CollocateBar; }
  CCollocateSystem& GetSystemPage() { return m_CollocateSystem; }
  CCollocateCustom& GetCustomPage() { return m_CollocateCustom; }
  CCollocateNotify& GetNotifyPage() { return m_CollocateNotify; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  CCollocateItem* Pages(int index);
  // Hot keys 256 and 512 of the main window again, from the pages' keys; a
  // key another program holds is reported and stays unregistered.
  void RegisterHotKeysAgain();

  CSkinButton m_btOK;
  CSkinButton m_btDefault;
  CSkinButton m_btCancel;
  CCollocateBar m_CollocateBar;
  CCollocateSystem m_CollocateSystem;
  CCollocateCustom m_CollocateCustom;
  CCollocateNotify m_CollocateNotify;
};
