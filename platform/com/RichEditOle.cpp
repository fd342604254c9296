/*
 * Inserts OLE objects into a rich edit as inline spans and describes them again on request.
 * InsertObject wraps the object's references in a shared Embedded that the span's draw callback
 * owns, while m_objects keeps only weak pointers in text order. When the control drops the
 * callback, the references go and the entry expires. Prune therefore has to run before m_objects
 * is counted, indexed or matched with the positions read from the text.
 */
#include "platform/com/RichEditOle.h"

#include <algorithm>

#include "platform/com/Ole2.h"
#include "platform/com/RichEditClientSite.h"
#include "platform/win32/RichEdit.h"
#include "platform/win32/WinUser.h"

namespace {

void AddRefIf(IUnknown* object) {
  if (object) object->AddRef();
}

void ReleaseIf(IUnknown* object) {
  if (object) object->Release();
}

} // namespace

// Takes a reference on each pointer that is set; the destructor gives back the same ones.
RichEditOle::Embedded::Embedded(const REOBJECT& from, IViewObject* view) : description(from), view(view) {
  AddRefIf(description.poleobj);
  AddRefIf(description.pstg);
  AddRefIf(description.polesite);
  AddRefIf(view);
}

RichEditOle::Embedded::~Embedded() {
  ReleaseIf(view);
  ReleaseIf(description.polesite);
  ReleaseIf(description.pstg);
  ReleaseIf(description.poleobj);
}

IRichEditOle* RichEditOle::Create(HWND richEdit) { return ::IsWindow(richEdit) ? new RichEditOle(richEdit) : nullptr; }

HRESULT RichEditOle::GetClientSite(IOleClientSite** site) {
  if (!site) return E_INVALIDARG;
  *site = new RichEditClientSite();
  return S_OK;
}

void RichEditOle::Prune() {
  std::erase_if(m_objects, [](const std::weak_ptr<Embedded>& object) { return object.expired(); });
}

std::vector<LONG> RichEditOle::ObjectPositions() const {
  const int length = int(::SendMessage(m_hwnd, WM_GETTEXTLENGTH, 0, 0));
  // One unit more than the text, as WM_GETTEXT counts the closing NUL in its buffer size.
  std::u16string text(std::size_t(length) + 1, u'\0');
  ::SendMessage(m_hwnd, WM_GETTEXT, WPARAM(text.size()), reinterpret_cast<LPARAM>(text.data()));
  std::vector<LONG> positions;
  for (int i = 0; i < length; ++i)
    if (text[std::size_t(i)] == WCH_EMBEDDING) positions.push_back(i);
  return positions;
}

LONG RichEditOle::GetObjectCount() {
  Prune();
  return LONG(m_objects.size());
}

HRESULT RichEditOle::GetObject(LONG index, REOBJECT* object, DWORD flags) {
  if (!object) return E_INVALIDARG;
  Prune();
  if (index < 0 || index >= LONG(m_objects.size())) return E_INVALIDARG;
  const std::vector<LONG> positions = ObjectPositions();
  // With fewer object characters than live objects, an index can't be matched to a position.
  if (positions.size() < m_objects.size()) return E_FAIL;
  const std::shared_ptr<Embedded> embedded = m_objects[std::size_t(index)].lock();
  *object = embedded->description;
  object->cbSize = sizeof(REOBJECT);
  object->cp = positions[std::size_t(index)];
  // The copied description holds all three pointers. Those not asked for are nulled, so the caller
  // releases only what it was given a reference to.
  object->poleobj = (flags & REO_GETOBJ_POLEOBJ) ? embedded->description.poleobj : nullptr;
  object->pstg = (flags & REO_GETOBJ_PSTG) ? embedded->description.pstg : nullptr;
  object->polesite = (flags & REO_GETOBJ_POLESITE) ? embedded->description.polesite : nullptr;
  AddRefIf(object->poleobj);
  AddRefIf(object->pstg);
  AddRefIf(object->polesite);
  return S_OK;
}

HRESULT RichEditOle::InsertObject(REOBJECT* object) {
  if (!object || object->cbSize != sizeof(REOBJECT) || !object->poleobj) return E_INVALIDARG;
  if (!::IsWindow(m_hwnd)) return E_FAIL;
  IViewObject* view = nullptr;
  if (FAILED(object->poleobj->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)))) return E_INVALIDARG;
  REOBJECT description = *object;
  // A 0 x 0 size means the object's own extent is used; one zero side alone is kept as given.
  if (description.sizel.cx == 0 && description.sizel.cy == 0 &&
      FAILED(description.poleobj->GetExtent(description.dvaspect, &description.sizel))) {
    view->Release();
    return E_FAIL;
  }
  if (description.polesite) description.poleobj->SetClientSite(description.polesite);
  if (description.cp != REO_CP_SELECTION) {
    // An empty range sets the caret at cp without selecting text. Otherwise the current selection
    // stays, and the query below reads the place in both cases.
    CHARRANGE at{description.cp, description.cp};
    ::SendMessage(m_hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
  }
  CHARRANGE selection{};
  ::SendMessage(m_hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  auto embedded = std::make_shared<Embedded>(description, view);
  // Embedded has taken its own reference, so the one from QueryInterface is no longer needed.
  view->Release();

  Prune();
  const std::vector<LONG> positions = ObjectPositions();
  // Counts the object characters before the insertion point, which is the new entry's index. With
  // objects at 2 and 7 and cpMin 5 it is 1, between them. It must be worked out before the
  // insertion shifts the text.
  const auto before = std::lower_bound(positions.begin(), positions.end(), selection.cpMin) - positions.begin();
  const SIZE size{PixelsFromHimetric(description.sizel.cx), PixelsFromHimetric(description.sizel.cy)};
  REOBJECTSPAN span{size, [embedded](HDC dc, const RECT& box) {
                      const RECTL bounds{box.left, box.top, box.right, box.bottom};
                      embedded->view->Draw(embedded->description.dvaspect, -1, nullptr, nullptr, nullptr, dc, &bounds,
                                           nullptr, nullptr, 0);
                    }};
  // On failure the last shared pointers go with the locals, and Embedded's references with them.
  if (::SendMessage(m_hwnd, EM_INSERTOBJECTSPAN, 0, reinterpret_cast<LPARAM>(&span)) == 0) return E_FAIL;
  // The count is capped at the list's size, since the text may hold more object characters than
  // there are live objects.
  m_objects.insert(m_objects.begin() + std::min<std::ptrdiff_t>(before, std::ptrdiff_t(m_objects.size())), embedded);
  return S_OK;
}
