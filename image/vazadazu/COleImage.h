#pragma once
// A windowless control that plays an animated picture (GIF, or any
// picture GDI+ reads) frame by frame: every frame is rendered once into a
// memory bitmap at load, and the frame of the current 40 ms tick is drawn.

#include <memory>

#include "image/vazadazu/IOleImage.h"
#include "platform/atl/CComCoClass.h"
#include "platform/atl/CComControl.h"
#include "platform/atl/CComObjectRootEx.h"
#include "platform/atl/IConnectionPointContainerImpl.h"
#include "platform/atl/IDataObjectImpl.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/atl/IOleControlImpl.h"
#include "platform/atl/IOleInPlaceActiveObjectImpl.h"
#include "platform/atl/IOleInPlaceObjectWindowlessImpl.h"
#include "platform/atl/IOleObjectImpl.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/IQuickActivateImpl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"
#include "platform/atl/IViewObjectExImpl.h"
#include "platform/com/OleAuto.h"
#include "platform/gdiplus/Image.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CRect.h"

class CRichEditCtrlEx;

class COleImage : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                  public ATL::CComCoClass<COleImage, &CLSID_OleImage>,
                  public ATL::CComControl<COleImage>,
                  public ATL::IDispatchImpl<IOleImage>,
                  public ATL::IOleControlImpl<COleImage>,
                  public ATL::IOleObjectImpl<COleImage>,
                  public ATL::IOleInPlaceActiveObjectImpl<COleImage>,
                  public ATL::IViewObjectExImpl<COleImage>,
                  public ATL::IOleInPlaceObjectWindowlessImpl<COleImage>,
                  public ATL::ISupportErrorInfoImpl<&IID_IOleImage>,
                  public ATL::IConnectionPointContainerImpl<COleImage, &DIID__IOleImageEvents>,
                  public ATL::IQuickActivateImpl<COleImage>,
                  public ATL::IDataObjectImpl<COleImage>,
                  public ATL::IProvideClassInfo2Impl<&DIID__IOleImageEvents> {
public:
  // Wider pictures are rendered at this width, their height scaled with it.
  static constexpr int kMaxWidth = 400;
  static constexpr int kTickMs = 40;

  BEGIN_COM_MAP(COleImage)
  COM_INTERFACE_ENTRY(IOleImage)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IOleControl)
  COM_INTERFACE_ENTRY(IOleObject)
  COM_INTERFACE_ENTRY(IOleInPlaceActiveObject)
  COM_INTERFACE_ENTRY(IViewObjectEx)
  COM_INTERFACE_ENTRY2(IViewObject2, IViewObjectEx)
  COM_INTERFACE_ENTRY2(IViewObject, IViewObjectEx)
  COM_INTERFACE_ENTRY(IOleInPlaceObjectWindowless)
  COM_INTERFACE_ENTRY2(IOleInPlaceObject, IOleInPlaceObjectWindowless)
  COM_INTERFACE_ENTRY2(IOleWindow, IOleInPlaceObjectWindowless)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  COM_INTERFACE_ENTRY(IQuickActivate)
  COM_INTERFACE_ENTRY(IDataObject)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  COM_INTERFACE_ENTRY2(IProvideClassInfo, IProvideClassInfo2)
  END_COM_MAP()

  HRESULT FinalConstruct();
  // Leaves the picture queue and frees the frames.
  void FinalRelease();

  // S_OK; E_FAIL for a picture that does not load; S_FALSE when the frames
  // could not be made (nothing is kept then).
  HRESULT LoadAnimation(BSTR path, CRichEditCtrlEx* owner);
  // Frees the frames for good; the object then draws nothing.
  void UnloadFrames();
  // One tick: the owner repaints the object when its frame changes.
  void OnAnimationTick();
  HRESULT OnDraw(ATL::ATL_DRAWINFO& info);

  int GetFrameCount() const { return m_nFrameCount; }
  int GetTotalTicks() const { return m_nTotalTicks; }
  int GetCurrentTick() const { return m_nCurrentTick; }
  bool IsReleased() const { return m_bReleased; }

private:
  // Frees whatever frame storage exists and zeroes the fields.
  void FreeFrames();
  // The tick table from the frames' delays (hundredths of a second).
  void MakeTicks(const LONG* delays, int count);
  bool RenderFrames(Gdiplus::Image& picture, int width, int height);

  std::unique_ptr<CDC[]> m_pFrameDCs;
  std::unique_ptr<CBitmap[]> m_pFrameBitmaps;
  std::unique_ptr<CBitmap*[]> m_ppOldBitmaps;
  std::unique_ptr<int[]> m_pTickFrames;
  int m_nFrameCount = 0;
  int m_nTotalTicks = 0;
  int m_nLastFrame = 0;
  int m_nCurrentTick = 0;
  CRichEditCtrlEx* m_pOwner = nullptr;
  bool m_bReleased = false;
};
