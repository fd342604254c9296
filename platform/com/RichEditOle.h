#pragma once
// The embedded objects of a "RichEdit20W" control, on the control's
// inline-object seam (EM_INSERTOBJECTSPAN): each object is one U+FFFC
// character, sized by its extent and drawn by its view. The character holds
// the object's references; removing it from the text releases them.
//
// NOTE: objects are matched to the U+FFFC characters of the text in order,
// so a U+FFFC typed or streamed in as text would shift the match.

#include <memory>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/com/IRichEditOle.h"
#include "platform/com/IViewObject.h"

class RichEditOle : public ComObject<IRichEditOle> {
public:
  // The interface of a rich edit window, with one reference.
  static IRichEditOle* Create(HWND richEdit);

  HRESULT GetClientSite(IOleClientSite** site) override;
  LONG GetObjectCount() override;
  HRESULT GetObject(LONG index, REOBJECT* object, DWORD flags) override;
  HRESULT InsertObject(REOBJECT* object) override;

private:
  // One inserted object and the references its character holds.
  struct Embedded {
    Embedded(const REOBJECT& description, IViewObject* view);
    ~Embedded();
    Embedded(const Embedded&) = delete;
    Embedded& operator=(const Embedded&) = delete;

    REOBJECT description;
    IViewObject* view;
  };

  explicit RichEditOle(HWND richEdit) : ComObject(IID_IRichEditOle), m_hwnd(richEdit) {}
  // The live objects in text order, the gone ones dropped.
  void Prune();
  // The positions of the object characters, in order.
  std::vector<LONG> ObjectPositions() const;

  HWND m_hwnd;
  std::vector<std::weak_ptr<Embedded>> m_objects;
};
