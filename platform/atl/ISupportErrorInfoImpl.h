#pragma once
// ISupportErrorInfo in the ATL manner: only the class's own interface
// reports its failures as error objects.

#include "platform/com/ISupportErrorInfo.h"

namespace ATL {

template <const IID* piid>
class ISupportErrorInfoImpl : public ISupportErrorInfo {
public:
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override { return iid == *piid ? S_OK : S_FALSE; }

protected:
  ~ISupportErrorInfoImpl() = default;
};

} // namespace ATL
