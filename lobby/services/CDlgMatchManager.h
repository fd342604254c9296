#pragma once
// The match manager form: creates a match (mode 1) or edits, cancels or
// places one in the current room (mode 0). It ends with 11 create, 12
// modify, 13 cancel, 14 make the current room the match's room or 15 cancel
// that; the caller sends the matching room request with the form's record.

#include <vector>

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CRichEditCtrl.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "protocol/MatchRecords.h"

constexpr UINT IDD_MATCH_MANAGER = 1310;
constexpr UINT IDC_MANAGER_TYPE = 1323;
constexpr UINT IDC_MANAGER_STATUS = 1324;
constexpr UINT IDC_MANAGER_FORMAT = 1325;
constexpr UINT IDC_MANAGER_RULE = 1326;
constexpr UINT IDC_MANAGER_MAX_PLAYERS = 1327;
constexpr UINT IDC_MANAGER_MIN_PLAYERS = 1328;
constexpr UINT IDC_MANAGER_NAME = 1329;
constexpr UINT IDC_MANAGER_START_TIME = 1330;
constexpr UINT IDC_MANAGER_DESCRIPTION = 1331;
constexpr UINT IDC_MANAGER_FEE = 1332;
constexpr UINT IDC_MANAGER_CONDITION = 1333;
constexpr UINT IDC_MANAGER_SOCIETIES = 1334;
constexpr UINT IDC_MANAGER_LOOKUP = 1335;
constexpr UINT IDC_MANAGER_ROOM = 1336;
constexpr UINT IDC_MANAGER_SOCIETIES_LABEL = 1371;
constexpr UINT IDC_MANAGER_LOOKUP_LABEL = 1372;
constexpr UINT IDC_MANAGER_WHOLE_TIME = 1018;
constexpr UINT IDC_MANAGER_BYO_YOMI = 1019;
constexpr UINT IDC_MANAGER_ADD_TIME = 1020;
constexpr UINT IDC_MANAGER_BASE_TIME = 1014;
constexpr UINT IDC_MANAGER_BYO_MINUTES = 1011;
constexpr UINT IDC_MANAGER_BYO_MOVES = 1012;
constexpr UINT IDC_MANAGER_ADD_SECONDS = 1013;
constexpr UINT IDC_MANAGER_BASE_SPIN = 1039;
constexpr UINT IDC_MANAGER_MINUTES_SPIN = 1038;
constexpr UINT IDC_MANAGER_MOVES_SPIN = 1037;
constexpr UINT IDC_MANAGER_SECONDS_SPIN = 1036;
constexpr UINT IDC_MANAGER_NO_GUESS = 1058;
constexpr UINT IDC_MANAGER_SOFTWARE_CHECK = 1059;
constexpr UINT IDC_MANAGER_NO_BETTING = 1060;
constexpr UINT IDC_MANAGER_HIDE_MANUALS = 1061;
constexpr UINT IDC_MANAGER_NO_HALL_CHAT = 1062;
constexpr UINT IDC_MANAGER_CREATE = 1316;
constexpr UINT IDC_MANAGER_MODIFY = 1317;
constexpr UINT IDC_MANAGER_CANCEL = 1318;
constexpr UINT IDC_MANAGER_SET_ROOM = 1319;
constexpr UINT IDC_MANAGER_CLEAR_ROOM = 1320;

// A society the lookup box lists.
struct tagKnownSociety {
  DWORD dwSocietyID;
  CString strName;
};

class CDlgMatchManager : public CSkinDialog {
public:
  static constexpr BYTE MODE_EDIT = 0;
  static constexpr BYTE MODE_CREATE = 1;

  explicit CDlgMatchManager(CWnd* parent = nullptr);

  // A new match with the form's defaults.
  static tagMatchInfo NewMatchInfo();
  void SetMatchInfo(const tagMatchInfo& info, BYTE mode) {
    m_MatchInfo = info;
    m_cbMode = mode;
  }
  const tagMatchInfo& GetMatchInfo() const { return m_MatchInfo; }
  // The societies the society window has loaded: the lookup box's list,
  // which the constructor takes.
  static std::vector<tagKnownSociety> LoadedSocieties();
  void SetKnownSocieties(std::vector<tagKnownSociety> societies) { m_KnownSocieties = std::move(societies); }

  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The outside message box on the form; answers the button pressed.
  virtual int ShowFormMessage(LPCTSTR text, UINT type);

private:
  void FillCombos();
  void ShowSocieties(bool shown);
  void SelectTimeMode(UINT radio);
  // The selection of a combo box into its field of the record.
  void StoreComboValue(UINT id);
  void OnComboChanged(UINT id);
  // Reads every control into the record; false when a text is missing.
  bool ReadForm();
  void Confirm(LPCTSTR question, int result);

  tagMatchInfo m_MatchInfo{};
  BYTE m_cbMode = MODE_CREATE;
  std::vector<tagKnownSociety> m_KnownSocieties;
  CRichEditCtrl m_EditSocieties;
  CRichEditCtrl m_EditLookup;
  CSpinButtonCtrl m_SpinBase;
  CSpinButtonCtrl m_SpinMinutes;
  CSpinButtonCtrl m_SpinMoves;
  CSpinButtonCtrl m_SpinSeconds;
  CSkinButton m_btCreate;
  CSkinButton m_btModify;
  CSkinButton m_btCancel;
  CSkinButton m_btSetRoom;
  CSkinButton m_btClearRoom;
};
