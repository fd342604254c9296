/*
 * Puts animated pictures into the text as OLE objects and plays those in view. InsertImage creates
 * and loads the control, inserts it at the selection and adds it to the queue, first unloading the
 * oldest pictures if the queue is over its limit. On each animation timer tick
 * AnimateVisibleObjects turns the visible rectangle into a range of characters with CharFromPos,
 * finds the first object in it with FindFirstObject and steps the pictures up to the range's end.
 * The queue is shared by all controls, and COleImage::FinalRelease takes the same lock to leave
 * it.
 */
#include "image/vazadazu/CRichEditCtrlEx.h"

#include "image/vazadazu/COleImage.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/ObjBase.h"
#include "platform/com/Ole2.h"
#include "platform/com/RichEditOle.h"
#include "platform/mfc/CDC.h"

namespace {

constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;

// Holds the queue's lock for a scope.
class QueueLock {
public:
  QueueLock() { CRichEditCtrlEx::ms_CriticalSection.Lock(); }
  ~QueueLock() { CRichEditCtrlEx::ms_CriticalSection.Unlock(); }
  QueueLock(const QueueLock&) = delete;
  QueueLock& operator=(const QueueLock&) = delete;
};

} // namespace

CDArray<COleImage*> CRichEditCtrlEx::ms_OleImageQueue;
CCriticalSection CRichEditCtrlEx::ms_CriticalSection;

CRichEditCtrlEx::~CRichEditCtrlEx() {
  if (m_pRichEditOle) m_pRichEditOle->Release();
}

BOOL CRichEditCtrlEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CRichEditCtrl::Create(style, rect, parent, id)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

void CRichEditCtrlEx::PreSubclassWindow() {
  // This can run more than once, so an interface taken earlier is released first. Setting a timer
  // with the same ID replaces the running one.
  if (m_pRichEditOle) m_pRichEditOle->Release();
  m_pRichEditOle = RichEditOle::Create(m_hWnd);
  SetTimer(kAnimationTimer, COleImage::kTickMs);
}

void CRichEditCtrlEx::SetBkgndColor(COLORREF color) {
  m_crBackground = color;
  if (m_hWnd) SetBackgroundColor(FALSE, color);
}

bool CRichEditCtrlEx::InsertImage(LPCWSTR path) {
  using ATL::CComPtr;
  if (!m_pRichEditOle) return false;
  CComPtr<ILockBytes> bytes;
  if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return false;
  CComPtr<IStorage> storage;
  if (FAILED(StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage)))
    return false;
  CComPtr<IOleClientSite> site;
  if (FAILED(m_pRichEditOle->GetClientSite(&site))) return false;
  CComPtr<IOleImage> image;
  if (FAILED(CoCreateInstance(CLSID_OleImage, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IOleImage,
                              reinterpret_cast<void**>(&image))))
    return false;
  // NOTE: only the library's own class answers CLSID_OleImage.
  auto* control = static_cast<COleImage*>(image.p);
  BSTR text = SysAllocString(path);
  const HRESULT loaded = control->LoadAnimation(text, this);
  SysFreeString(text);
  // S_FALSE would pass a FAILED test, and a picture without frames would then be inserted; hence
  // the comparison with S_OK.
  if (loaded != S_OK) return false;

  QueueLock lock;
  // The trim comes before the new picture is added: 51 queued pictures lose one, 50 lose none. An
  // unloaded picture stays in the text but draws nothing.
  while (ms_OleImageQueue.m_nElementCount > kQueueLimit) {
    ms_OleImageQueue.m_pData[0]->UnloadFrames();
    ms_OleImageQueue.RemoveAt(0);
  }
  CComPtr<IOleObject> object;
  if (FAILED(image.QueryInterface(IID_IOleObject, &object))) return false;
  CLSID clsid{};
  if (FAILED(object->GetUserClassID(&clsid))) return false;
  REOBJECT description{};
  description.cbSize = sizeof(REOBJECT);
  description.cp = REO_CP_SELECTION;
  description.clsid = clsid;
  description.poleobj = object;
  description.pstg = storage;
  description.polesite = site;
  description.sizel = SIZEL{0, 0};
  description.dvaspect = DVASPECT_CONTENT;
  description.dwFlags = REO_BELOWBASELINE;
  description.dwUser = 0;
  if (m_pRichEditOle->InsertObject(&description) != S_OK) return false;
  const bool contained = SUCCEEDED(OleSetContainedObject(object, TRUE));
  // Only an inserted picture is queued. The queue takes no reference, so FinalRelease has to
  // remove the pointer.
  ms_OleImageQueue.Add(control);
  return contained;
}

int CRichEditCtrlEx::FindFirstObject(int cp, int count) {
  if (!m_pRichEditOle) return -1;
  int low = 0;
  int high = count - 1;
  // With objects at 3, 8 and 12 and cp 5, the probes read 8, then 3, and low ends at 1, the object
  // at 8. If all objects lie before cp, the result is count.
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    REOBJECT object{};
    object.cbSize = sizeof(REOBJECT);
    if (FAILED(m_pRichEditOle->GetObject(middle, &object, REO_GETOBJ_POLEOBJ))) return -1;
    // REO_GETOBJ_POLEOBJ hands back a counted reference, which each probe must give up although
    // only cp is wanted.
    object.poleobj->Release();
    if (object.cp == cp) return middle;
    if (object.cp < cp) low = middle + 1;
    else high = middle - 1;
  }
  return low;
}

POINTL CRichEditCtrlEx::PosFromChar(int position) const {
  POINTL at{};
  SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), LPARAM(position));
  return at;
}

int CRichEditCtrlEx::CharFromPos(POINT point) const {
  // NOTE: the control answers EM_POSFROMCHAR (a line's top and a character's
  // left) but not EM_CHARFROMPOS, so the position is searched for.
  const int length = int(GetTextLength());
  if (PosFromChar(0).y > point.y) return 0;
  int low = 0;
  int high = length;
  while (low < high) {
    // Rounding up matters because low moves to middle: with 4 and 5 left, rounding down would pick
    // 4 again and the loop could run forever.
    const int middle = low + (high - low + 1) / 2;
    if (PosFromChar(middle).y <= point.y) low = middle;
    else high = middle - 1;
  }
  // Here low is the last character whose line top is not below the point, so the search by x runs
  // from that line's start up to low.
  int first = LineIndex(int(LineFromChar(low)));
  if (PosFromChar(first).x > point.x) return first;
  int last = low;
  while (first < last) {
    const int middle = first + (last - first + 1) / 2;
    if (PosFromChar(middle).x <= point.x) first = middle;
    else last = middle - 1;
  }
  return first;
}

void CRichEditCtrlEx::AnimateVisibleObjects() {
  if (!m_pRichEditOle) return;
  const int count = m_pRichEditOle->GetObjectCount();
  if (count <= 0) return;
  CRect area;
  SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  // The control does not answer EM_GETRECT: its client area is its text area.
  if (area.IsRectEmpty()) GetClientRect(&area);
  const int first = CharFromPos(area.TopLeft());
  const int last = CharFromPos(area.BottomRight());
  const int start = FindFirstObject(first, count);
  if (start < 0) return;
  for (int i = start; i < count; ++i) {
    REOBJECT object{};
    object.cbSize = sizeof(REOBJECT);
    if (FAILED(m_pRichEditOle->GetObject(i, &object, REO_GETOBJ_POLEOBJ))) continue;
    ATL::CComPtr<IOleObject> held;
    // Attach takes over the reference from GetObject without adding one, so it is released however
    // this pass of the loop ends.
    held.Attach(object.poleobj);
    if (object.cp > last) break;
    // Other kinds of object can sit in the text, so the class is checked before the cast.
    if (object.clsid == CLSID_OleImage) static_cast<COleImage*>(held.p)->OnAnimationTick();
  }
}

void CRichEditCtrlEx::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) {
    if (IsWindowVisible()) AnimateVisibleObjects();
  } else if (id == kRepaintTimer) {
    Invalidate(TRUE);
    // While the control is hidden the timer keeps running, so the last repaint request comes once
    // it is visible.
    if (IsWindowVisible()) KillTimer(kRepaintTimer);
  } else {
    CRichEditCtrl::OnTimer(id);
  }
}

void CRichEditCtrlEx::OnDestroy() {
  KillTimer(kAnimationTimer);
  // The text goes first and the undo buffer second, since undo could otherwise keep the deleted
  // pictures alive.
  SetWindowText(u"");
  SendMessage(EM_EMPTYUNDOBUFFER);
  CRichEditCtrl::OnDestroy();
}

BOOL CRichEditCtrlEx::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_crBackground);
  return BOOL(Default());
}

void CRichEditCtrlEx::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  m_nLastScrollPos = int(pos);
  CRichEditCtrl::OnVScroll(code, pos, bar);
  // Scrolling moves the pictures, and a full repaint lets OnDraw record their new rectangles for
  // later ticks.
  Invalidate(TRUE);
}

void CRichEditCtrlEx::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  CRichEditCtrl::OnHScroll(code, pos, bar);
  Invalidate(TRUE);
}

BOOL CRichEditCtrlEx::OnMouseWheel(UINT, short, CPoint) {
  Default();
  Invalidate(TRUE);
  return TRUE;
}

void CRichEditCtrlEx::OnKillFocus(CWnd*) {
  Default();
  Invalidate(TRUE);
}
