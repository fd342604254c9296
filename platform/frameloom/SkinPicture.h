#pragma once
// Loading the pictures skinned controls are given: a PNG resource (type
// "PNG") by name, or a bitmap resource by id, from a module.

#include "platform/atl/CImage.h"

namespace SkinPicture {

// False, with the image left empty, when the resource is missing or bad.
bool LoadPng(CImage& image, HINSTANCE module, LPCWSTR name);
bool LoadBitmap(CImage& image, HINSTANCE module, UINT id);

}  // namespace SkinPicture
