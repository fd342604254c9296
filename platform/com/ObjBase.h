#pragma once
// Class objects registered by the process and the objects made from them,
// and memory streams, byte arrays and storages on global memory.
//
// NOTE: there is no registry of servers: a class is known while its class
// object is registered, whatever context it was registered for, so a
// CLSCTX_LOCAL_SERVER registration also serves in-process creation.

#include "platform/com/ILockBytes.h"
#include "platform/com/IStorage.h"
#include "platform/com/IStream.h"
#include "platform/win32/WinClipboard.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;

constexpr DWORD REGCLS_SINGLEUSE = 0;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;

constexpr DWORD STGM_READWRITE = 0x00000002;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr DWORD STGM_CREATE = 0x00001000;

using HGLOBAL = HANDLE;

// The registration keeps a reference to the class object until revoked.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD flags, DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

// A stream over the block (a new growing one when null); the block is
// freed with the stream when deleteOnRelease is set.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream);
HRESULT CreateILockBytesOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, ILockBytes** bytes);
// A new, empty storage; the mode must create it read-write and exclusive.
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD reserved, IStorage** storage);
