#pragma once
// A vertical bar of picture buttons beside a set of pages, one button per
// page: a click on a button shows its page in the pages' rectangle and hides
// the page shown before. Pages belong to the bar's owner; they are created
// from their templates (as children of the bar's parent) on their first
// selection. A bar class gives its pictures and decides, through the hooks
// of SelectItem, whether a page may be left or entered.
//
// The button picture holds three columns of faces (normal, hover, current)
// and one row per picture set; the icon picture holds 20 x 20 page icons
// side by side.

#include "containers/CDArray.h"
#include "image/CPngImage.h"
#include "platform/mfc/CDialog.h"

class CPageItemBar : public CWnd {
public:
  static constexpr WORD INVALID_ITEM = 0xFFFF;
  static constexpr COLORREF BAR_BACK_COLOR = RGB(229, 214, 183);
  static constexpr COLORREF TITLE_HOVER_COLOR = RGB(3, 112, 218);
  static constexpr int ICON_SIZE = 20;
  // The program's hand cursor.
  static constexpr UINT HAND_CURSOR_ID = 130;

  enum class ButtonState { Normal, Hover, Current };

  ~CPageItemBar() override;

  // Keeps the pages' rectangle (in the parent's client coordinates) and
  // moves every page that has a window into it.
  bool SetItemRect(const CRect& rect);
  const CRect& GetItemRect() const { return m_rcItemRect; }
  // The button under a client point, INVALID_ITEM when none.
  WORD HitTestItem(CPoint point) const;
  // The rectangle of button i in client coordinates.
  CRect GetButtonRect(int index) const;

  int GetItemCount() const { return m_PageArray.m_nElementCount; }
  WORD GetActiveIndex() const { return m_wActiveItem; }
  WORD GetHoverIndex() const { return m_wHoverItem; }
  WORD GetPressedIndex() const { return m_wPressedItem; }
  int GetButtonWidth() const { return m_nButtonWidth; }
  int GetButtonHeight() const { return m_nButtonHeight; }

  BOOL PreTranslateMessage(MSG* msg) override;
  // Answers the control probe: "item L,T,R,B CURRENT" per button, in order.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  // Picture names of the program's resources; iconImage may be null. The
  // button picture is buttonRows faces high.
  CPageItemBar(LPCTSTR buttonImage, LPCTSTR logoImage, LPCTSTR iconImage, int buttonRows, bool escapeClosesParent);

  bool InsertPage(CDialog* page);
  bool SelectPage(CDialog* page);
  CDialog* GetPageAt(int index) const { return m_PageArray.GetAt(index); }
  CDialog* GetActivePage() const;

  // Hooks of SelectPage, in the order it calls them.
  // The page shown now is about to be left; false keeps it.
  virtual bool CanLeavePage(CDialog*) { return true; }
  // Makes the page's window (a child of parent); false when that fails.
  virtual bool CreatePage(CDialog* page, CWnd* parent) = 0;
  // The page's window has just been made and placed.
  virtual void OnPageCreated(CDialog*) {}
  // The page is about to be shown; false refuses the switch.
  virtual bool CanEnterPage(CDialog*) { return true; }

  // Draws button index in rect, on the off-screen picture.
  virtual void DrawItemButton(CDC* dc, int index, const CRect& rect, ButtonState state) = 0;
  // The usual face: the state's column, the page icon at (32, 2), the title
  // centred right of x + 25.
  void DrawTitledButton(CDC* dc, const CRect& rect, ButtonState state, LPCTSTR title, BYTE iconIndex);
  // One face of the button picture.
  void DrawButtonFace(CDC* dc, const CRect& rect, int column, int row);

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
  int FindPage(const CDialog* page) const;
  void RedrawBar();

  BYTE m_cbMouseTracking = 0;
  WORD m_wPressedItem = INVALID_ITEM;
  WORD m_wHoverItem = INVALID_ITEM;
  WORD m_wActiveItem = INVALID_ITEM;
  int m_nButtonWidth = 0;
  int m_nButtonHeight = 0;
  CRect m_rcItemRect;
  CDArray<CDialog*> m_PageArray;
  CPngImage m_ImageButton;
  CPngImage m_ImageLogo;
  CPngImage m_ImageIcon;
  const bool m_bEscapeClosesParent;
};

// The bar of one page type. TPage has GetTemplateID().
template <class TPage>
class CPageItemBarOf : public CPageItemBar {
public:
  bool InsertItem(TPage* page) { return InsertPage(page); }
  bool SelectItem(TPage* page) { return SelectPage(page); }
  TPage* GetItem(int index) const { return static_cast<TPage*>(GetPageAt(index)); }
  TPage* GetActiveItem() const { return static_cast<TPage*>(GetActivePage()); }

protected:
  using CPageItemBar::CPageItemBar;

  static TPage* PageOf(CDialog* page) { return static_cast<TPage*>(page); }

  bool CreatePage(CDialog* page, CWnd* parent) override {
    return page->Create(PageOf(page)->GetTemplateID(), parent) != FALSE;
  }
};

// A bar whose buttons show their page's title and icon. TPage also has
// GetItemTitle() and GetIconIndex().
template <class TPage>
class CTitledPageItemBar : public CPageItemBarOf<TPage> {
protected:
  using CPageItemBarOf<TPage>::CPageItemBarOf;

  void DrawItemButton(CDC* dc, int index, const CRect& rect, CPageItemBar::ButtonState state) override {
    TPage* page = this->GetItem(index);
    this->DrawTitledButton(dc, rect, state, page->GetItemTitle(), page->GetIconIndex());
  }
};
